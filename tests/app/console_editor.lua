-- An editor that drives the player's text console, with Debian's lua-socket: listens on
-- 127.0.0.1, lets the game start, and once it is loaded sends each "CONS" payload of a step when
-- the test asks for that step (a file "<work>/step-N" appears), printing "sent N" after it. It
-- reads the player's messages meanwhile, so its log lines never fill the socket.
--   lua5.3 console_editor.lua <work folder> <payloads of step 1> [<payloads of step 2> ...]
-- A step's payloads are separated by "|".
local socket = require("socket")
local work = arg[1]

local function frame(tag, payload) return tag .. string.pack("<I4", #payload) .. payload end

local server = assert(socket.bind("127.0.0.1", 0))
local _, port = server:getsockname()
io.stdout:write("listening on ", port, "\n"):flush()
local player = assert(server:accept())
local loaded = false

-- Takes the messages that have come, answering the start and the file requests.
local function drain(wait)
  player:settimeout(wait)
  while true do
    local header, err = player:receive(8)
    if not header then
      if err ~= "timeout" then os.exit(0) end
      return
    end
    local length = string.unpack("<I4", header, 5)
    player:settimeout(30)
    local payload = length > 0 and assert(player:receive(length)) or ""
    player:settimeout(0)
    local tag = header:sub(1, 4)
    if tag == "INIT" then assert(player:send(frame("STRT", ""))) end
    if tag == "OPEN" or tag == "EXIS" or tag == "READ" then assert(player:send(frame(tag, ""))) end
    if payload:find("Time needed for loading game", 1, true) then loaded = true end
  end
end

local function exists(path)
  local file = io.open(path)
  if file then file:close() end
  return file ~= nil
end

while not loaded do drain(0.1) end
io.stdout:write("loaded\n"):flush()
for step = 2, #arg do
  while not exists(work .. "/step-" .. (step - 1)) do drain(0.05) end
  for payload in (arg[step] .. "|"):gmatch("([^|]*)|") do assert(player:send(frame("CONS", payload))) end
  io.stdout:write("sent ", step - 1, "\n"):flush()
end
while true do drain(1) end
