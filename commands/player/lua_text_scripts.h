// The Lua hooks of running texts: the functions registered for "textStarted", "textStopped",
// "textText", "setTextPosition" and "textRender", called with typed arguments.
#pragma once

/// Serves the texts' script slot for as long as the Lua state is open.
void InstallLuaTextScripts();
void UninstallLuaTextScripts();
