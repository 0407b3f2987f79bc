// What the entity update, the draw and the scene ask of the Lua state: shader callbacks, stored
// function references, the graphics module's scene matrix and its light-map callback.
#pragma once

struct TEcsServices;

/// Installs them for as long as the Lua state is open; each call does nothing without it.
void InstallLuaEngineCalls(TEcsServices& services);
void UninstallLuaEngineCalls(TEcsServices& services);

class TQelObjRef;

/// The light-map callback of the graphics module on the object's colour (channels 0..1): false,
/// leaving out alone, without one or when it fails; its results are clamped to 0..1.
bool CallLuaLightmapHook(const TQelObjRef& object, const float in[3], float out[3]);
