-- The Lua libraries a game reaches: this module through require, files through io.open,
-- rex_pcre, and curl's multi handle run a step per frame. When "news_url.txt" lies beside the
-- game, the page it names is fetched and its "title: text" lines logged.

local urlFile = io.open("news_url.txt")
if not urlFile then return end
local url = (urlFile:read(500) or ""):match("^%S+")
urlFile:close()
if not url then return end

local multi, easy, body, finished = curl.new_multi(), curl.new(), {}, false
easy:setopt(curl.OPT_URL, url)
easy:setopt(curl.OPT_TIMEOUT_MS, 20000)
easy:setopt(curl.OPT_WRITEFUNCTION, function(_, bytes)
  body[#body + 1] = bytes
  return #bytes
end)
multi:add(easy)

function demoFetchNews()
  if finished or multi:perform() ~= 0 then return end
  local done, code = multi:info()
  if done == -1 then return end
  finished = true
  if code ~= 0 then
    print("news: the page could not be fetched (curl " .. code .. ")")
  else
    for title, text in rex_pcre.gmatch(table.concat(body), "(?m)^(\\w+): (.*)$") do
      print("news: " .. title .. " - " .. text)
    end
  end
  multi:close()
  easy:close()
end
registerEventHandler("mainLoop", "demoFetchNews")
