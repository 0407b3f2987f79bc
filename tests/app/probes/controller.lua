-- Added to the end of the bundled game's controller.lua by the player's tests.
local version = rex_pcre.match(_VERSION, "Lua (\\d+\\.\\d+)")
print("lua libraries: Lua " .. tostring(version) .. ", rex_pcre and curl " .. (curl.new_multi and "ready" or "missing"))
