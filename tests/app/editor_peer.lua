-- An editor of our own for the player's channel test, with Debian's lua-socket: listens on
-- 127.0.0.1, takes the player, keeps its first message's bytes, and once the game is loaded
-- writes frames the ways an editor may, then a stream no editor writes, and waits for the player
-- to cut it off. It serves no files and lets the game start at once.
--   lua5.3 editor_peer.lua <work folder>
local socket = require("socket")
local work = arg[1]

local function frame(tag, payload) return tag .. string.pack("<I4", #payload) .. payload end

-- Tags the player doesn't know, in an order that can be checked: "QAAA", "QAAB", ...
local function tag_of(n)
  return "Q" .. string.char(65 + n // 676, 65 + (n // 26) % 26, 65 + n % 26)
end

local server = assert(socket.bind("127.0.0.1", 0))
local _, port = server:getsockname()
io.stdout:write("listening on ", port, "\n"):flush()
local player = assert(server:accept())
player:settimeout(60)

-- The next message, its header and its payload; the player's requests get "no such file".
local function take()
  local header = assert(player:receive(8))
  local length = string.unpack("<I4", header, 5)
  local payload = length > 0 and assert(player:receive(length)) or ""
  local tag = header:sub(1, 4)
  if tag == "OPEN" or tag == "EXIS" or tag == "READ" then assert(player:send(frame(tag, ""))) end
  if tag == "INIT" then assert(player:send(frame("STRT", ""))) end
  return header, payload
end

local header, payload = take()
local first = io.open(work .. "/first-message", "wb")
first:write(header, payload)
first:close()
while not payload:find("Time needed for loading game", 1, true) do header, payload = take() end
io.stdout:write("loaded\n"):flush()

-- A message in two writes with a pause between, then 10,000 in one write.
local split = frame(tag_of(0), "split")
assert(player:send(split:sub(1, 6)))
socket.sleep(0.3)
assert(player:send(split:sub(7)))
local burst = {}
for n = 1, 10000 do burst[n] = frame(tag_of(n), "") end
assert(player:send(table.concat(burst)))

-- The player's log lines about the first of them come back in order, then one line for the rest.
local dropped = io.open(work .. "/dropped", "w")
repeat
  header, payload = take()
  local tag = payload:match('dropped a message "(Q%u%u%u)"')
  if tag then dropped:write(tag, "\n") end
until payload:find("they are dropped without a word", 1, true)
dropped:close()

-- A megabyte of zeros: no editor writes that, and the player cuts the channel.
player:send(string.rep("\0", 1 << 20))
player:settimeout(10)
repeat
  local _, err = player:receive(8192)
until err
io.stdout:write("cut off\n"):flush()
