// The shader commands on the renderer's game shaders and pass lists, which outlive a renderer.
#include "commands/player/shader_commands.h"

#include <lua.hpp>

#include <cmath>
#include <memory>

#include "base/log.h"
#include "ecs/shader_list.h"
#include "graphics/compiledshader.h"
#include "graphics/graphicssubsystem.h"
#include "graphics/renderer.h"
#include "graphics/shader.h"

namespace {

// Feeds script data into gRendererShared: compiled shaders, pass lists, two frame settings and
// uniforms. CmdShaderCompile appends a shader to compiledShaders and answers with the list's new
// size, so script numbers count from 1 and CmdShaderUniform subtracts one again.
// CmdShaderSetOptions picks a pass list by a zero-based id and refills it through ReadPass and
// SetPassField. The list class here is a stateless, zero-based view of the same compiledShaders,
// given out by ScriptShaderList, so it sees a new shader as soon as it is appended. Execute does
// the work; Perform only pushes the number or returns true.
class TRendererShaderList final : public TScriptShaderList {
public:
  int32_t Count() const override { return static_cast<int32_t>(gRendererShared.compiledShaders.size()); }
  // The index is not range-checked here, so the caller keeps it in 0 .. Count() - 1. The list
  // keeps ownership of the shader.
  TShader* At(int32_t index) const override { return gRendererShared.compiledShaders[static_cast<size_t>(index)].get(); }
  bool IsValid(int32_t index) const override { return At(index)->IsValid(); }
};

bool ReadString(const TCommandArguments& arguments, int position, std::string& out) {
  TCommandValue* value = nullptr;
  if (!arguments.GetArgument(position, &value)) return false;
  out = ToUTF8(value->GetString());
  return true;
}

// The fields a pass takes from a script's table; any other string key is reported.
bool SetPassField(TRenderPass& pass, const char* key, double value) {
  const std::string name = key;
  const auto truncated = static_cast<int32_t>(value);
  if (name == "shader") pass.shader = truncated;
  else if (name == "downsize") pass.downsize = static_cast<float>(value);
  else if (name == "source") pass.source = truncated;
  else if (name == "target") pass.target = truncated;
  else if (name == "comp_src") pass.comp_src = static_cast<int16_t>(BlendFactorOfNumber(value));
  else if (name == "comp_dst") pass.comp_dst = static_cast<int16_t>(BlendFactorOfNumber(value));
  else if (name == "clear") pass.clear = static_cast<int16_t>(truncated);
  else return false;
  return true;
}

// The table must be given as an absolute stack index: the nil pushed as first key, and later each
// pair, would shift a relative one.
TRenderPass ReadPass(lua_State* L, int table) {
  TRenderPass pass;
  lua_pushnil(L);
  while (lua_next(L, table) != 0) {
    // The key's type is tested before lua_tostring, which would turn a number key into a string in
    // place and confuse lua_next.
    if (lua_type(L, -2) == LUA_TSTRING && lua_type(L, -1) == LUA_TNUMBER) {
      const char* key = lua_tostring(L, -2);
      if (!SetPassField(pass, key, lua_tonumber(L, -1)) && gLogLevel >= kLogError)
        LogWithUTF8(kLogError, L"ShaderSetOptions: %s option not recognized", key);
    }
    // Only the value goes; the key stays for the next lua_next.
    lua_pop(L, 1);
  }
  return pass;
}

}  // namespace

int BlendFactorOfNumber(double number) {
  // Written as a negated range so that NaN, which fails both comparisons, also ends up as One.
  if (!(number >= 0.0 && number < 11.0)) return kBlendOne;
  // The fraction is cut first: 3.7 gives 4 and 10.9 gives 11.
  return static_cast<int>(number) + 1;
}

TScriptShaderList& ScriptShaderList() {
  static TRendererShaderList list;
  return list;
}

bool CmdShaderCompile::Execute() {
  fragmentText.clear();
  ReadString(arguments, 0, vertexText);
  ReadString(arguments, 1, fragmentText);
  // Without a graphics subsystem nothing is appended, so no number is used up.
  if (!gGraphicsSubSystem) return false;
  TShader* shader = gGraphicsSubSystem->CreateShader();
  if (!shader) return false;
  gRendererShared.compiledShaders.emplace_back(shader);
  // A fragment text means two source texts; without one, the vertex text alone decides between
  // binary container and LoadFromContainer.
  if (!fragmentText.empty()) {
    shader->CompileRuntime(fragmentText.c_str(), vertexText.c_str(), false);
  } else if (vertexText.starts_with("QSCBIN")) {
    // The number is taken even when the container is broken: later ids stay where the game expects them.
    const std::string container = DecodeCompiledShader(vertexText);
    if (container.empty()) return false;
    shader->LoadFromBinary(container, "memory-file");
  } else {
    shader->LoadFromContainer(vertexText.c_str());
  }
  return Perform();
}

bool CmdShaderCompile::Perform() {
  // The size after the append is the new shader's number: with two shaders present, the next one
  // answers 3.
  result.SetInt(static_cast<int32_t>(gRendererShared.compiledShaders.size()));
  PushResult();
  return true;
}

bool CmdShaderSetOptions::Execute() {
  lua_State* L = arguments.GetLuaThread();
  TCommandValue* value = nullptr;
  // The id is the second argument; left out or negative it becomes list 0.
  int32_t id = arguments.GetArgument(1, &value) ? value->GetInt() : 0;
  if (id < 0) id = 0;
  auto& lists = gRendererShared.passLists;
  // An id equal to the size adds one list, so lists grow without gaps: with two lists, 0 and 1 are
  // refilled, 2 is added and 3 is refused.
  if (static_cast<size_t>(id) == lists.size()) lists.emplace_back();
  if (static_cast<size_t>(id) >= lists.size()) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"%s %d", L"invalid pass number", id);
    return false;
  }
  std::vector<TRenderPass>& passes = lists[static_cast<size_t>(id)];
  // A call replaces the whole list; passes of an earlier call do not survive.
  passes.clear();
  constexpr int kTable = 1;
  lua_pushnil(L);
  while (lua_next(L, kTable) != 0) {
    // A number-keyed entry that is not a table describes no pass.
    if (lua_type(L, -2) == LUA_TNUMBER && lua_istable(L, -1)) {
      // The pass table is the value on top, so lua_gettop is its absolute index.
      passes.push_back(ReadPass(L, lua_gettop(L)));
    } else if (lua_type(L, -2) == LUA_TSTRING && lua_type(L, -1) == LUA_TNUMBER) {
      const std::string key = lua_tostring(L, -2);
      const auto number = static_cast<int32_t>(lua_tonumber(L, -1));
      // These two settings belong to the whole renderer, not to the list, and keep their old value
      // when the key is absent.
      if (key == "renderbuffers") gRendererShared.extraBufferCount = number;
      else if (key == "transition") gRendererShared.customTransitionShader = number;
    }
    lua_pop(L, 1);
  }
  return Perform();
}

bool CmdShaderSetOptions::Perform() { return true; }

bool CmdShaderUniform::Execute() {
  TCommandValue* value = nullptr;
  const int32_t index = (arguments.GetArgument(0, &value) ? value->GetInt() : 0) - 1;
  std::string name;
  ReadString(arguments, 1, name);
  // Four characters at least, so a name remains after the prefix: "_i_count" sets the integer
  // uniform "count".
  const bool integer = name.size() >= 4 && name.starts_with("_i_");
  if (integer) name.erase(0, 3);
  const auto& shaders = gRendererShared.compiledShaders;
  // A shader number outside the list is skipped quietly and still counts as success.
  if (index < 0 || static_cast<size_t>(index) >= shaders.size()) return Perform();
  TShader& shader = *shaders[static_cast<size_t>(index)];
  if (!arguments.GetArgument(2, &value)) return false;
  switch (value->kind) {
    case cvFloat:
      if (integer) shader.SetInt(name.c_str(), static_cast<int>(value->GetFloat()));
      else shader.SetFloat(name.c_str(), value->GetFloat());
      break;
    case cvString:
      // A string value is used only for a "_t_" name: "_t_mask" sets the texture "mask". Under
      // another name it changes nothing, and the command still succeeds.
      if (name.size() > 3 && name.starts_with("_t_")) {
        std::string path = ToUTF8(value->GetString());
        if (path.starts_with("qelpath:")) path.erase(0, 8);
        shader.SetTexture(name.c_str() + 3, path.c_str());
      }
      break;
    case cvFloatList:
      shader.SetFloats(name.c_str(), value->GetFloatList().data(), value->GetFloatList().size());
      break;
    default:
      return false;
  }
  return Perform();
}

bool CmdShaderUniform::Perform() { return true; }

int LuaShaderCompile(lua_State* L) { return RunLuaCommand<CmdShaderCompile>(L, "shaderCompile"); }
int LuaShaderSetOptions(lua_State* L) { return RunLuaCommand<CmdShaderSetOptions>(L, "shaderSetOptions"); }
int LuaShaderUniform(lua_State* L) { return RunLuaCommand<CmdShaderUniform>(L, "shaderUniform"); }
