// The tween commands and the object method "to" build tweens and hand them to the game
// control's two tween lists.
#include "commands/player/tween_commands.h"

#include <lua.hpp>

#include <climits>
#include <cmath>

#include "actions/action_game_control.h"
#include "actions/action_services.h"
#include "actions/object_tweens.h"
#include "actions/running_actions.h"
#include "actions/tween.h"
#include "base/log.h"
#include "commands/player/player_command_hosts.h"
#include "commands/player/player_host.h"
#include "data/fieldtype.h"
#include "lua/lua_object.h"

namespace {

// Turns script calls into tweens and hands them on: startTween goes to the player host as a Lua
// variable tween, the other two to the game control as object tweens. The command classes read
// their arguments in Execute, with the easing last, and build the tween in Perform. QelObjTo works
// on the Lua stack directly and starts one tween for each usable field of its table, from the
// field's current value. An object tween carries an x and a y part; a number uses only the first
// and fills the second with Placeholder.
constexpr int32_t kLinearInOut = 17;
constexpr int32_t kNoneIn = 18;

// The y tween of a number field: never read.
TTween Placeholder() { return TTween(GetEaseFunction(kNoneIn), false, false, 0, 0, 0); }

bool ReadEase(const TCommandArguments& arguments, int position, TEaseFunction& ease) {
  TCommandValue* value = nullptr;
  // A missing argument means easing 0.
  const int32_t index = arguments.GetArgument(position, &value) ? value->GetInt() : 0;
  // The unsigned comparison refuses negative numbers together with those from kEaseCount up.
  if (static_cast<uint32_t>(index) < static_cast<uint32_t>(kEaseCount)) {
    ease = GetEaseFunction(index);
    return true;
  }
  if (gLogLevel >= kLogWarning) LogMessage(kLogWarning, L"Unsupported property '%d'.", index);
  return false;
}

float ReadFloat(const TCommandArguments& arguments, int position) {
  TCommandValue* value = nullptr;
  return arguments.GetArgument(position, &value) ? value->GetFloat() : 0.0f;
}

// out keeps its value when the argument is missing, so callers set it to false first.
void ReadBool(const TCommandArguments& arguments, int position, bool& out) {
  TCommandValue* value = nullptr;
  if (arguments.GetArgument(position, &value)) out = value->GetBool();
}

// Without running actions or with a null object the tween is dropped without a message.
void AddObjectTween(TRunningActions* actions, const TObjectTween& tween) {
  if (actions && !tween.object.IsNull()) actions->GetServices().control.AddObjectTween(tween);
}

// A Lua number as an int, truncated; NaN is 0 and the ends stand for what lies beyond them.
int32_t TruncatedInt(lua_Number number) {
  // NaN would fail both range tests below and reach the cast, whose result is undefined for it.
  if (std::isnan(number)) return 0;
  if (number >= 2147483647.0) return INT32_MAX;
  if (number <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(number);
}

// ease and duration have no default here, so whoever creates the options has to supply both.
struct TToOptions {
  TEaseFunction ease;
  bool loop = false;
  bool pingPong = false;
  double duration;
};

// The entry's target on top of the stack (a number, or a table with x and y): a point when
// isPoint, else the number.
bool ReadTarget(lua_State* L, bool& isPoint, double& number, TPoint& point) {
  if (lua_type(L, -1) == LUA_TNUMBER) {
    isPoint = false;
    number = lua_tonumber(L, -1);
    return true;
  }
  if (!lua_istable(L, -1)) return false;
  lua_getfield(L, -1, "x");
  // The index is -2 because x now lies on top of the table.
  lua_getfield(L, -2, "y");
  // Both coordinates must be present: {x=10} is refused rather than taken as y = 0.
  const bool both = !lua_isnil(L, -2) && !lua_isnil(L, -1);
  point = TPoint(TruncatedInt(lua_tonumber(L, -2)), TruncatedInt(lua_tonumber(L, -1)));
  // Takes x and y off again, so the target is back on top as the caller left it.
  lua_pop(L, 2);
  isPoint = true;
  return both;
}

// The tween of one field from its current value to the target; none for a field of another
// type. The handle lives only here: a Lua error raised by the caller skips C++ destructors.
void AddFieldTween(TRunningActions* actions, TQuenvalineObject* raw, int32_t fieldId, bool isPoint, double number,
                   const TPoint& point, const TToOptions& options) {
  const TQelObjRef object(raw);
  const int32_t type = object.GetFieldType(fieldId);
  // Captures the shared options, so the x and y parts of a point differ only in their start and
  // end.
  auto tween = [&](double from, double to) {
    return TTween(options.ease, options.loop, options.pingPong, from, to, options.duration);
  };
  if (isPoint) {
    // The kind of target and the type of field must agree: a point given for a number field starts
    // nothing, and neither does a number given for a point field, which matches no branch below.
    if (type != ftPoint) return;
    const TPoint current = object.GetPoint(fieldId);
    AddObjectTween(actions, {tween(current.x, point.x), tween(current.y, point.y), object, fieldId});
  } else if (type == ftInt) {
    AddObjectTween(actions, {tween(object.GetInt(fieldId), number), Placeholder(), object, fieldId});
  } else if (type == ftFloat) {
    AddObjectTween(actions, {tween(object.GetFloat(fieldId), number), Placeholder(), object, fieldId});
  }
}

}  // namespace

bool CmdStartTween::Execute() {
  TCommandValue* value = nullptr;
  target = arguments.GetArgument(0, &value) ? ToUTF8(value->GetString()) : std::string();
  from = ReadFloat(arguments, 1);
  to = ReadFloat(arguments, 2);
  duration = ReadFloat(arguments, 3);
  // Optional arguments do not write when absent, so values of an earlier run are cleared here.
  repeat = false;
  reverseRepeat = false;
  ReadBool(arguments, 5, repeat);
  ReadBool(arguments, 6, reverseRepeat);
  onFinish = arguments.GetArgument(7, &value) ? ToUTF8(value->GetString()) : std::string();
  // An unsupported easing ends the command before Perform, so no tween is started.
  return ReadEase(arguments, 4, ease) && Perform();
}

bool CmdStartTween::Perform() {
  TPlayerCommandHost* host = PlayerCommandHosts(arguments).player;
  // Having no player host counts as success; otherwise the host's answer is the result.
  return !host || host->AddLuaVariableTween(TTween(ease, repeat, reverseRepeat, from, to, duration), target);
}

bool CmdStartObjectTween::Execute() {
  repeat = false;
  reverseRepeat = false;
  TCommandValue* value = nullptr;
  object = arguments.GetArgument(0, &value) ? value->GetObject() : TQelObjRef();
  if (arguments.GetArgument(1, &value)) fieldId = value->GetInt();
  if (arguments.GetArgument(2, &value)) {
    // The kind of the from value alone decides between point and number tween. The to value is
    // stored by its own kind and has no say in it.
    point = value->kind == cvPoint;
    if (point) fromPoint = value->GetPoint();
    if (value->kind == cvFloat) fromFloat = value->GetFloat();
  }
  if (arguments.GetArgument(3, &value)) {
    if (value->kind == cvPoint) toPoint = value->GetPoint();
    if (value->kind == cvFloat) toFloat = value->GetFloat();
  }
  duration = ReadFloat(arguments, 4);
  ReadBool(arguments, 6, repeat);
  ReadBool(arguments, 7, reverseRepeat);
  return ReadEase(arguments, 5, ease) && Perform();
}

bool CmdStartObjectTween::Perform() {
  auto tween = [&](double start, double end) { return TTween(ease, repeat, reverseRepeat, start, end, duration); };
  TRunningActions* actions = PlayerCommandHosts(arguments).actions;
  if (point)
    AddObjectTween(actions, {tween(fromPoint.x, toPoint.x), tween(fromPoint.y, toPoint.y), object, fieldId});
  else
    AddObjectTween(actions, {tween(fromFloat, toFloat), Placeholder(), object, fieldId});
  return true;
}

// Arguments are consumed from the bottom of the stack: the duration is read at index 1 and
// removed, which brings the table of targets down to 1, where it stays. The optional easing, loop
// and ping-pong follow at index 2.
int QelObjTo(lua_State* L) {
  TQuenvalineObject* const* block = CheckObjectArg(L, 1, true);
  TToOptions options{GetEaseFunction(kLinearInOut), false, false, 0};
  options.duration = static_cast<double>(luaL_checkinteger(L, 1));
  TQuenvalineObject* object = *block;
  if (!object || object->IsNull()) {
    lua_pushstring(L, "QelObjTo: object is empty");
    // lua_error does not return; the return statement only satisfies the compiler.
    return lua_error(L);
  }
  lua_remove(L, 1);
  luaL_checktype(L, 1, LUA_TTABLE);
  // Each optional argument is read at index 2 and then removed, so the next one slides into the
  // same place and the same test serves for all three.
  if (lua_gettop(L) > 1) {
    const lua_Integer index = luaL_checkinteger(L, 2);
    // An index out of range is not an error here; the easing stays at kLinearInOut.
    if (index >= 0 && index < kEaseCount) options.ease = GetEaseFunction(static_cast<int32_t>(index));
    lua_remove(L, 2);
  }
  if (lua_gettop(L) > 1) {
    options.loop = lua_toboolean(L, 2);
    lua_remove(L, 2);
  }
  if (lua_gettop(L) > 1) {
    options.pingPong = lua_toboolean(L, 2);
    lua_remove(L, 2);
  }
  // Drops surplus arguments, so the traversal starts with just the table on the stack.
  lua_settop(L, 1);
  lua_pushnil(L);
  while (lua_next(L, 1)) {
    // A copy of the key is made text: converting the key itself would break the traversal.
    const int keyType = lua_type(L, -2);
    bool isPoint = false;
    double number = 0;
    TPoint point;
    if ((keyType != LUA_TSTRING && keyType != LUA_TNUMBER) || !ReadTarget(L, isPoint, number, point)) {
      if (gLogLevel >= kLogError)
        LogMessage(kLogError, L"QelObjTo: An option has not the format string=integer/string=point");
      // Removes the value and keeps the key, so an unusable entry is skipped and the traversal
      // goes on.
      lua_pop(L, 1);
      continue;
    }
    lua_pushvalue(L, -2);
    const char* name = lua_tostring(L, -1);
    const int32_t fieldId = ResolveLuaFieldName(block, name);
    // The name points into the copied key, which is still on the stack at this moment and keeps
    // the text alive.
    if (fieldId < 0) return luaL_error(L, "QelObjTo: field %s not found", name);
    // Two go, the copy and the value; the original key remains for lua_next.
    lua_pop(L, 2);
    AddFieldTween(HandedTo<TPlayerCommandHosts>(L).actions, object, fieldId, isPoint, number, point, options);
  }
  // The finished traversal has popped its last key, so the one result is the table of targets
  // itself.
  return 1;
}

int LuaStartTween(lua_State* L) { return RunLuaCommand<CmdStartTween>(L, "startTween"); }
int LuaStartObjectTween(lua_State* L) { return RunLuaCommand<CmdStartObjectTween>(L, "startObjectTween"); }
