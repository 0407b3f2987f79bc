// What the entity update and draw ask of the Lua state: shader callbacks, stored function
// references and the graphics module's scene matrix.
#pragma once

/// Installs them for as long as the Lua state is open; each call does nothing without it.
void InstallLuaEngineCalls();
void UninstallLuaEngineCalls();
