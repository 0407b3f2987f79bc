// The renderer's call-out into Lua for the quads of shaders with a draw callback.
#pragma once

#include "graphics/shaderdrawcallback.h"

#include <cstdint>

class TShader;

/// The game shader of the id (its position in the shader list plus 1), or null for another id.
TShader* GameShaderById(int64_t id);

/// Calls the named global with the reused 16-number vertex table, the width and the height; a
/// failure is logged and the quad stays undrawn.
TShaderDrawCallback& LuaShaderDrawCallback();
/// The vertex table goes with the Lua state that held it.
void ForgetShaderDrawVertexTable();
