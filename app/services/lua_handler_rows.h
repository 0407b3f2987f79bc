// What the console's Lua Handlers page lists of a running game: the Lua functions registered for
// its events and the Lua callbacks waiting to run.
#pragma once

#include <string>
#include <vector>

class TLuaHandlers;
class TMainLoop;
class TObjectTweens;

/// The main-loop, mouse, key and engine-event handlers by name, the tweened Lua variables, the
/// tweened objects by name and the delayed code strings, list by list, each in its own order.
std::vector<std::string> LuaHandlerRows(const TLuaHandlers& handlers, const TMainLoop& loop,
                                        const TObjectTweens& tweens);
