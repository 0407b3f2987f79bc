// The Lua hooks of running texts: the functions registered for "textStarted", "textStopped",
// "textText", "setTextPosition" and "textRender", called with typed arguments.
#pragma once

class TTextScripts;

/// One for the process; it calls into the Lua state open at the time.
TTextScripts& LuaTextScripts();
