// Game shaders from Lua: uniforms, textures, callbacks, the draw-code layers, and the call-out
// through which the renderer hands a sprite quad to a script.
#include "lua/graphics_functions.h"
#include "lua/graphics_shaders.h"

#include "base/log.h"
#include "base/tstring.h"
#include "graphics/graphicssubsystem.h"
#include "graphics/renderer.h"
#include "graphics/shader.h"
#include "lua/graphics_state.h"
#include "lua/lua_confinement.h"
#include "lua/lua_draw_code.h"
#include "lua/lua_limits.h"
#include "lua/lua_object.h"
#include "lua/lua_run.h"
#include "lua/lua_state.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The quad's texture while its draw callback runs.
TTexture* gCallbackTexture = nullptr;
// The vertex table every draw callback gets, made on the first.
int gVertexTableRef = LUA_NOREF;

// The prefix has to be three characters long and the name has to go on after it: "_t_" alone
// counts as a plain name, so name + 3 is never empty.
bool HasPrefix(const char* name, size_t length, const char* prefix) {
  return length > 3 && std::strncmp(name, prefix, 3) == 0;
}

/// The table's array part up to the first nil or non-number, into one reused vector.
const std::vector<float>& ReadFloats(lua_State* L, int index) {
  // One vector serves every call, so the returned reference holds its values only until the next
  // one. {1, 2, "3", 4} gives 1 and 2: a numeric string ends the list as nil does.
  static std::vector<float> values;
  values.clear();
  for (lua_Integer i = 1;; ++i) {
    const int type = lua_rawgeti(L, index, i);
    const bool number = type == LUA_TNUMBER;
    if (number) values.push_back(static_cast<float>(lua_tonumber(L, -1)));
    lua_pop(L, 1);
    if (!number) break;
  }
  return values;
}

// The name is checked even for an unknown id, so a wrong argument raises an error either way. The
// text is copied into the shader's string and so outlives the Lua string.
void SetCallbackName(lua_State* L, std::string TShader::*member) {
  TShader* shader = ShaderArg(L, 1);
  const char* name = luaL_checkstring(L, 2);
  if (shader) shader->*member = name;
}

class TLuaShaderDrawCallback final : public TShaderDrawCallback {
public:
  // vertices has to hold 16 floats, which become entries 1 to 16. The next quad overwrites the
  // same table, so a script that wants to keep the numbers must copy them.
  void RunDrawCallback(const std::string& name, const float* vertices, int32_t width, int32_t height,
                       TTexture* texture) override {
    lua_State* L = GetLuaState();
    if (!L) return;
    static const TString kHookName(L"ShaderDrawCallback");
    SetCurrentHookName(kHookName);
    // The handler goes below the function and its arguments, so its index still holds for the
    // lua_remove after the call.
    const int handler = PushLuaMessageHandler(L);
    // A name without a global gives nil here; the protected call then fails and is logged.
    lua_getglobal(L, name.c_str());
    if (gVertexTableRef == LUA_NOREF) {
      lua_createtable(L, 16, 0);
      // luaL_ref pops this copy, and the table itself stays as the first argument.
      lua_pushvalue(L, -1);
      gVertexTableRef = luaL_ref(L, LUA_REGISTRYINDEX);
    } else {
      lua_rawgeti(L, LUA_REGISTRYINDEX, gVertexTableRef);
    }
    for (int i = 0; i < 16; ++i) {
      lua_pushnumber(L, static_cast<lua_Number>(vertices[i]));
      lua_rawseti(L, -2, i + 1);
    }
    lua_pushinteger(L, width);
    lua_pushinteger(L, height);
    gCallbackTexture = texture;
    // Under the engine's limits, as every hook: a callback that loops must not freeze the frame.
    if (LuaProtectedCall(L, 3, 0, handler) != LUA_OK) {
      const char* error = lua_tostring(L, -1);
      if (gLogLevel >= kLogError)
        LogMessage(kLogError, L"Failed to execute hook function '%s': %s", FromUTF8(name).c_str(),
                   FromUTF8(error ? error : "").c_str());
      lua_pop(L, 1);
    }
    lua_remove(L, handler);
    gCallbackTexture = nullptr;
  }
};

}  // namespace

TShader* GameShaderById(int64_t id) {
  // With three shaders, id 3 gives the last one, while 0 and 4 give null.
  const auto& shaders = gRendererShared.compiledShaders;
  if (id < 1 || id > static_cast<int64_t>(shaders.size())) return nullptr;
  return shaders[static_cast<size_t>(id - 1)].get();
}

TShader* ShaderArg(lua_State* L, int index) {
  return GameShaderById(static_cast<lua_Integer>(luaL_checknumber(L, index)));
}

int GraphicsShaderUse(lua_State* L) {
  if (TShader* shader = ShaderArg(L, 1)) {
    shader->Use();
    shader->BindTextures();
  }
  return 0;
}

int GraphicsShaderAttrib(lua_State* L) {
  TShader* shader = ShaderArg(L, 1);
  // The script gets nil for an unknown shader, not a location.
  if (!shader) return 0;
  lua_pushinteger(L, shader->GetAttributeLocation(luaL_checkstring(L, 2)));
  return 1;
}

int GraphicsShaderUniform(lua_State* L) {
  size_t length = 0;
  const char* given = luaL_checklstring(L, 2, &length);
  const bool integer = HasPrefix(given, length, "_i_");
  const char* name = integer ? given + 3 : given;
  TShader* shader = ShaderArg(L, 1);
  if (!shader) return 0;
  switch (lua_type(L, 3)) {
    // lua_type does not convert: the string "0.5" goes to the string case, which ignores it unless
    // the name starts with "_t_".
    case LUA_TNUMBER:
      if (integer) shader->SetInt(name, static_cast<int>(lua_tonumber(L, 3)));
      else shader->SetFloat(name, static_cast<float>(lua_tonumber(L, 3)));
      break;
    case LUA_TSTRING:
      if (length > 3 && std::strncmp(name, "_t_", 3) == 0) {
        const char* path = lua_tostring(L, 3);
        // The prefix goes before the permission check, so that the check and the shader get the
        // same path: "qelpath:img/a.png" becomes "img/a.png".
        if (std::strncmp(path, "qelpath:", 8) == 0) path += 8;
        // A path the game may not read leaves the texture empty, as a missing file does.
        shader->SetTexture(name + 3, LuaMayOpenMedia(L, "shaderUniform", path) ? path : "");
      }
      break;
    case LUA_TTABLE: {
      const std::vector<float>& values = ReadFloats(L, 3);
      shader->SetFloats(name, values.data(), values.size());
      break;
    }
    case LUA_TUSERDATA:
      if (length > 3 && std::strncmp(name, "_t_", 3) == 0) {
        // The userdata holds a pointer to the framebuffer, hence the double pointer; userdata of
        // another kind gives null and raises the error below.
        auto* block = static_cast<TFramebuffer**>(luaL_testudata(L, 3, kLuaFramebufferMetatable));
        if (!block) return luaL_argerror(L, 3, "invalid object");
        shader->SetTextureFramebuffer(name + 3, *block);
      }
      break;
    default:
      return luaL_error(L, "invalid argument to fastShaderUniform");
  }
  return 0;
}

int GraphicsShaderAddressHandling(lua_State* L) {
  TShader* shader = ShaderArg(L, 1);
  size_t length = 0;
  const char* name = luaL_checklstring(L, 2, &length);
  const int mode = static_cast<int>(luaL_checkinteger(L, 3));
  const auto channel = [L](int index) { return static_cast<float>(luaL_optnumber(L, index, 0.0)); };
  const float r = channel(4), g = channel(5), b = channel(6), a = channel(7);
  if (shader && HasPrefix(name, length, "_t_")) shader->SetTextureAddressing(name + 3, mode, r, g, b, a);
  return 0;
}

int GraphicsShaderCallback(lua_State* L) {
  SetCallbackName(L, &TShader::callbackName);
  return 0;
}

int GraphicsShaderDrawCallback(lua_State* L) {
  SetCallbackName(L, &TShader::drawCallbackName);
  return 0;
}

int GraphicsBindCurrentTexture(lua_State* L) {
  const int unit = static_cast<int>(luaL_checkinteger(L, 1));
  // Null outside a draw callback, where the call has no effect.
  if (gCallbackTexture) gCallbackTexture->Bind(unit);
  return 0;
}

int GraphicsLightmapCallback(lua_State* L) {
  LuaGraphicsState().lightmapCallback = luaL_checkstring(L, 1);
  return 0;
}

int GraphicsAddDrawFunc(lua_State* L) {
  const char* code = luaL_checkstring(L, 1);
  LuaDrawCode().Add(code, static_cast<int32_t>(luaL_optinteger(L, 2, 0)));
  return 0;
}

int GraphicsRemoveDrawFunc(lua_State* L) {
  LuaDrawCode().Remove(luaL_checkstring(L, 1));
  return 0;
}

// Ends in a Lua error in every case: a bad argument raises its own, a good one reaches the message
// below.
int GraphicsRegisterRenderHook(lua_State* L) {
  CheckObjectArg(L, 1, true);
  luaL_checkstring(L, 1);
  return luaL_error(L, "registerRenderHook: object type not supported, supports button, object");
}

TShaderDrawCallback& LuaShaderDrawCallback() {
  static TLuaShaderDrawCallback callback;
  return callback;
}

// The reference is a number that means something only in the registry of the state that made it.
// Kept for a new state, it would fetch nil or an unrelated value there, and RunDrawCallback would
// write the vertices into that.
void ForgetShaderDrawVertexTable() { gVertexTableRef = LUA_NOREF; }
