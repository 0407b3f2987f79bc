// The C functions of the Lua module "graphics", by the file that defines them; the module's
// one function table lists them (graphics_module.cpp).
#pragma once

#include <lua.hpp>

class LuaFunctionMap;
class TShader;

inline constexpr char kLuaBufferMetatable[] = "Quenvaline.TBuffer";
inline constexpr char kLuaFramebufferMetatable[] = "Quenvaline.TFramebuffer";

/// The game shader of the id argument (1-based), or null for an id outside the list.
TShader* ShaderArg(lua_State* L, int index);

// graphics_shaders.cpp
int GraphicsShaderUse(lua_State* L);
int GraphicsShaderAttrib(lua_State* L);
int GraphicsShaderUniform(lua_State* L);
int GraphicsShaderAddressHandling(lua_State* L);
int GraphicsShaderCallback(lua_State* L);
int GraphicsShaderDrawCallback(lua_State* L);
int GraphicsBindCurrentTexture(lua_State* L);
int GraphicsLightmapCallback(lua_State* L);
int GraphicsAddDrawFunc(lua_State* L);
int GraphicsRemoveDrawFunc(lua_State* L);
int GraphicsRegisterRenderHook(lua_State* L);

// graphics_buffers.cpp
int GraphicsTransferMode(lua_State* L);
int GraphicsClear(lua_State* L);
int GraphicsOrthogonal(lua_State* L);
int GraphicsIsUpsideDown(lua_State* L);
int GraphicsSetupOffsets(lua_State* L);
int GraphicsDrawIndexed(lua_State* L);
int GraphicsCreateBuffer(lua_State* L);
int GraphicsCreateIndexBuffer(lua_State* L);
int GraphicsCreateFramebuffer(lua_State* L);
int GraphicsBindFramebuffer(lua_State* L);
/// "Quenvaline.TBuffer" and "Quenvaline.TFramebuffer", each its own __index; left on the stack.
void RegisterGraphicsObjectMetatables(lua_State* L);

// graphics_game.cpp
/// Fonts, scroll, animations, characters and particles of the running game, into the map.
void AddGameGraphicsFunctions(LuaFunctionMap& functions);
/// Makes the font of the data object at the index current, when the font manager has it.
void SelectGraphicsFont(lua_State* L, int index);
