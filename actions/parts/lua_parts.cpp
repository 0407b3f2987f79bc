// Parts that run Lua code: a script object's text, a part's own code, a Lua condition.
#include <lua.hpp>

#include "actions/interpreter.h"
#include "actions/parts/flow_parts.h"
#include "actions/running_actions.h"
#include "base/log.h"
#include "data/game/action_commands.h"
#include "data/game/game_fields.h"
#include "lua/lua_object.h"
#include "lua/lua_run.h"
#include "lua/lua_state.h"
#include "lua/object_ref_text.h"

namespace {

// Script text marks line ends with <br/>. Each mark becomes one newline, so a<br/>b turns into two
// lines, and the result is converted to UTF-8 for Lua.
std::string CodeOf(const TString& text) {
  TString code = text;
  for (size_t at = code.find(L"<br/>"); at != TString::npos; at = code.find(L"<br/>", at + 1))
    code.replace(at, 5, L"\n");
  return ToUTF8(code);
}

void SetCurrentAction(lua_State* L, const TQelObjRef& active) {
  PushObjectRef(L, active);
  lua_setglobal(L, "currentAction");
}

/// Runs the chunk with "currentAction" set; with a result, the chunk's one value is left on top.
void RunChunk(const TPartStep& step, const TString& text, const TQelObjRef& named, bool withResult) {
  // No null test here: each caller has checked GetLuaState before.
  lua_State* L = GetLuaState();
  SetCurrentAction(L, step.action);
  const std::string code = CodeOf(text);
  // Naming the chunk after the script or part lets Lua's error messages point to it.
  const std::string chunkName = FormatObjectRefText(named.GetKey());
  if (withResult) RunLuaStringWithResult(code, chunkName);
  else RunLuaString(code, chunkName);
  // Taken after the run, so that a result stays on the stack while currentAction is set to an
  // empty reference. That way later Lua code does not find this action there.
  const int top = lua_gettop(L);
  SetCurrentAction(L, TQelObjRef());
  lua_settop(L, top);
}

bool CallScript(TPartStep& step) {
  const TQelObjRef script = step.part.GetLink(fActionPartLink);
  if (!script.IsNull() && GetLuaState()) RunChunk(step, script.GetString(fScriptScript), script, false);
  return false;
}

bool ExecuteScript(TPartStep& step) {
  if (GetLuaState()) RunChunk(step, step.part.GetString(fActionPartString), step.part, false);
  return false;
}

bool IfLua(TPartStep& step) {
  lua_State* L = GetLuaState();
  if (!L) return false;
  // The depth before the run shows whether the chunk left anything. Without it, a boolean already
  // on the stack could pass for the answer.
  const int before = lua_gettop(L);
  const TString text = step.part.GetString(fActionPartString);
  RunChunk(step, text, step.part, true);
  const bool answered = lua_gettop(L) > before && lua_isboolean(L, -1);
  // Only a real false fails the condition. No result, or one of another type such as nil, is
  // logged as an error and counts as true.
  const bool holds = !answered || lua_toboolean(L, -1);
  // Both answers are read by now, so the result can be removed and the stack is as deep as before.
  lua_settop(L, before);
  if (!answered && gLogLevel >= kLogError) LogMessage(kLogError, L"Action part '%s' must return a boolean", text.c_str());
  if (!holds) SkipToElseOrEnd(step, false);
  return false;
}

}  // namespace

const TPartHandlerEntry kLuaParts[] = {
    {acCallScript, CallScript},
    {acExecuteScript, ExecuteScript},
    {acIfLua, IfLua},
};
const size_t kLuaPartCount = std::size(kLuaParts);
