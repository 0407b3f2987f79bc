-- The script editor's analysis: colours for keywords, strings, comments and names, a mark on
-- the first syntax error, the word under the pointer and completion of global names. Runs in
-- the editor's own Lua state, which sets the global "editor".

M = {}

local KEYWORD, STRING, COMMENT = 14, 5, 4
local KNOWN_GLOBAL, UNKNOWN, FIELD, PLAIN = 2, 3, 11, 0
local ERROR_INDICATOR = 0

local keywords = {}
for word in ([[and break do else elseif end false for function goto if in local nil not or
               repeat return then true until while]]):gmatch("%a+") do
  keywords[word] = true
end

-- The longest token at i: its end and its style state.
local function token_at(text, i)
  local c = text:sub(i, i)
  if text:sub(i, i + 1) == "--" then
    local level = text:match("^%[(=*)%[", i + 2)
    if level then
      local _, close = text:find("]" .. level .. "]", i + 4 + #level, true)
      return close or #text, COMMENT
    end
    return (text:find("\n", i, true) or #text + 1) - 1, COMMENT
  end
  local level = text:match("^%[(=*)%[", i)
  if level then
    local _, close = text:find("]" .. level .. "]", i + 2 + #level, true)
    return close or #text, STRING
  end
  if c == '"' or c == "'" then
    local j = i + 1
    while j <= #text do
      local d = text:sub(j, j)
      if d == "\\" then
        j = j + 1
      elseif d == c or d == "\n" then
        break
      end
      j = j + 1
    end
    return math.min(j, #text), STRING
  end
  local number = text:match("^0[xX][%x%.]+", i) or text:match("^%d+%.?%d*[eE][%+%-]?%d+", i) or
                 text:match("^%d+%.?%d*", i) or text:match("^%.%d+", i)
  if number then return i + #number - 1, PLAIN end
  local word = text:match("^[%a_][%w_]*", i)
  if word then
    local before = i > 1 and text:sub(i - 1, i - 1) or ""
    local state
    if keywords[word] then
      state = KEYWORD
    elseif before == "." or before == ":" then
      state = FIELD
    elseif _G[word] ~= nil then
      state = KNOWN_GLOBAL
    else
      state = UNKNOWN
    end
    return i + #word - 1, state
  end
  return i, PLAIN
end

function M.OnStyle(ed)
  local text = ed:GetText()
  local forward, set_state = ed.Forward, ed.SetState
  ed:StartStyling(0, #text + 1)
  local i = 1
  while i <= #text do
    local last, state = token_at(text, i)
    set_state(ed, state)
    for _ = i, last do forward(ed) end
    i = last + 1
  end
  ed:EndStyling()
end

-- The line (counting from 1) and the message of the first syntax error, or nil.
function M.first_syntax_error(text)
  local _, message = load(text, "=script")
  if not message then return nil end
  local line, rest = message:match("^script:(%d+): (.*)$")
  return tonumber(line), rest or message
end

function M.list_warnings()
  editor.IndicatorCurrent = ERROR_INDICATOR
  editor:IndicatorClearRange(0, editor.Length)
  local line, message = M.first_syntax_error(editor:GetText())
  if line then editor:AnnotationSetText(line - 1, message) end
end

-- The name under a 1-based position, empty between names.
function getvariableatpos(position)
  local text = editor:GetText()
  local first, last = position, position - 1
  while first > 1 and text:sub(first - 1, first - 1):match("[%w_%.:]") do first = first - 1 end
  while last < #text and text:sub(last + 1, last + 1):match("[%w_]") do last = last + 1 end
  if last < first then return "" end
  return text:sub(first, last)
end

local function global_names(prefix)
  local names = {}
  for name in pairs(_G) do
    if type(name) == "string" and name:sub(1, #prefix) == prefix and name ~= prefix then
      names[#names + 1] = name
    end
  end
  table.sort(names)
  return names
end

function M.OnChar(character)
  if not character:match("^[%w_]$") then
    editor:AutoCShow(0, {})
    return
  end
  local caret = editor.CurrentPos
  local start = editor:WordStartPosition(caret)
  local typed = editor:textrange(start, caret)
  editor.AutoCTyped = typed
  editor:AutoCShow(#typed, global_names(typed))
end

function M.OnUpdateUI() end

function M.goto_definition() end

function cleanUp()
  editor:AutoCShow(0, {})
end
