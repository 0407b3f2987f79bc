// The Lua state's part in the entity update and draw.
#include "commands/lua_engine_calls.h"

#include "base/matrix.h"
#include "commands/command_value.h"
#include "commands/lua_hook.h"
#include "data/qelobjref.h"
#include "ecs/draw_services.h"
#include "ecs/entity_registry.h"
#include "ecs/update_services.h"
#include "graphics/shader.h"
#include "lua/graphics_state.h"
#include "lua/lua_particles.h"
#include "lua/lua_run.h"
#include "lua/lua_state.h"

#include <lua.hpp>

#include <algorithm>

namespace {

// One stateless object stands behind two service interfaces, so the draw and the entity update
// reach the same Lua state through it. The methods that need the state ask GetLuaState() at the
// moment of the call and return without effect when it is null, so nothing here has to be renewed
// when a state closes or another opens. Shader callbacks go on to the named hooks, while stored
// references are run, freed or released directly on the state.
class TLuaEngineCalls final : public TLuaDrawCalls, public TEntityLua {
public:
  void CallShaderCallback(TShader* shader, TQuenvalineObject* object) override {
    // The null test must come before the name and validity are read through the pointer.
    if (!GetLuaState() || !shader || shader->callbackName.empty() || !shader->IsValid()) return;
    CallLuaHookWithObject(shader->callbackName, TQelObjRef(object));
  }
  void RunReference(int32_t reference) override {
    lua_State* L = GetLuaState();
    if (!L) return;
    const int top = lua_gettop(L);
    // Whatever the run leaves on the stack is cut off by going back to the saved top, so repeated
    // runs cannot fill it up.
    RunLuaReference(reference, 0);
    lua_settop(L, top);
  }
  void FreeReference(int32_t reference) override {
    // A freed reference number may be handed out again by a later luaL_ref, so the caller must
    // drop its copy.
    if (lua_State* L = GetLuaState()) luaL_unref(L, LUA_REGISTRYINDEX, reference);
  }

  bool GetGraphicsMatrix(TMatrix3& matrix) override {
    const std::vector<float>& values = LuaGraphicsState().matrix1;
    // Anything but a full 3x3 matrix, an empty vector included, is refused and leaves the caller's
    // matrix untouched.
    if (values.size() != 9) return false;
    std::copy(values.begin(), values.end(), matrix.m);
    return true;
  }
  void ReleaseParticlesHandle(int32_t reference) override {
    if (lua_State* L = GetLuaState()) ::ReleaseParticlesHandle(L, reference);
  }
};

TLuaEngineCalls gLuaEngineCalls;

}  // namespace

void InstallLuaEngineCalls(TEcsServices& services) {
  services.luaDrawCalls.Install(&gLuaEngineCalls);
  services.entityLua.Install(&gLuaEngineCalls);
}

void UninstallLuaEngineCalls(TEcsServices& services) {
  services.entityLua.Install(nullptr);
  services.luaDrawCalls.Install(nullptr);
}

bool CallLuaLightmapHook(const TQelObjRef& object, const float in[3], float out[3]) {
  const std::string& name = LuaGraphicsState().lightmapCallback;
  if (!GetLuaState() || name.empty()) return false;
  // The result list is passed in reverse to undo the hook's last-first filling: a function
  // returning 0.2, 0.5, 0.9 gives result[0] = 0.2 and result[2] = 0.9, so result[i] matches in[i].
  TCommandValue argument[4], result[3];
  argument[0].SetObject(object);
  for (int i = 0; i < 3; ++i) {
    argument[i + 1].SetFloat(in[i]);
    // The kind has to be set before the call, because it selects the conversion; a result without
    // one would fail the hook.
    result[i].SetKind(cvFloat);
  }
  // The hook fills its first result from the function's last value.
  if (!CallLuaHook(name, {&argument[0], &argument[1], &argument[2], &argument[3]}, {&result[2], &result[1], &result[0]}))
    return false;
  // A channel outside 0..1 would wrap around in its byte.
  for (int i = 0; i < 3; ++i) out[i] = std::clamp(result[i].GetFloat(), 0.0f, 1.0f);
  return true;
}
