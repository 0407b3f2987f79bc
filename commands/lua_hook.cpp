// Hook calls: arguments pushed by kind, results checked and filled by their expected kind.
#include "commands/lua_hook.h"

#include <lua.hpp>

#include "base/log.h"
#include "base/tstring.h"
#include "commands/command_value.h"
#include "data/qelobjref.h"
#include "lua/lua_convert.h"
#include "lua/lua_limits.h"
#include "lua/lua_object.h"
#include "lua/lua_run.h"
#include "lua/lua_state.h"

namespace {

// A named hook, or the function under a registry reference when name is null.
struct THookTarget {
  // Only pointed to, so the string must live until the call returns. The name is looked up among
  // the globals at each call, so a function that a script has redefined since is the one that
  // runs.
  const std::string* name;
  int ref;
};

// True means exactly one value was pushed, false means none. CallHook relies on this, as it tells
// Lua the argument count from the size of the list.
bool PushArgument(lua_State* L, const TCommandValue& arg) {
  switch (arg.kind) {
    case cvBool: lua_pushboolean(L, arg.GetBool()); return true;
    case cvInt: lua_pushinteger(L, arg.GetInt()); return true;
    case cvFloat: lua_pushnumber(L, arg.GetFloat()); return true;
    case cvPoint: PushPoint(L, arg.GetPoint()); return true;
    case cvRect: PushRect(L, arg.GetRect()); return true;
    // Lua copies the text, so the temporary UTF-8 string may end with this statement.
    case cvString: lua_pushstring(L, ToUTF8(arg.GetString()).c_str()); return true;
    case cvPath: lua_pushstring(L, ToUTF8(arg.GetPath()).c_str()); return true;
    case cvObject: PushObjectRef(L, arg.GetObject()); return true;
    case cvIntList: PushIntList(L, arg.GetIntList()); return true;
    case cvFloatList: PushFloatList(L, arg.GetFloatList()); return true;
    case cvStringList: PushStringList(L, arg.GetStringList()); return true;
    default: return false;
  }
}

// What a result of the wrong Lua type means for the call.
enum class TMismatch { kFails, kKeeps };

// For a hook named foo with several results, an Int mismatch at position 2 reads "Function 'foo'
// must return a number value as 2. return value"; with a single result the position is left out.
void LogMismatch(const THookTarget& target, const wchar_t* must, bool numbered, int position) {
  if (gLogLevel < kLogError) return;
  TString format = target.name ? L"Function '%s' must return " : L"Function must return ";
  format += must;
  if (numbered) format += L" as %d. return value";
  if (target.name) {
    LogMessage(kLogError, format.c_str(), FromUTF8(*target.name).c_str(), position);
  } else {
    LogMessage(kLogError, format.c_str(), position);
  }
}

// Carries the wanted kind into the protected function and the read fields back out. It is passed
// by address as light userdata, so it must outlive the call; ok stays false when an error cuts the
// read short.
struct TTableRead {
  TCommandValueKind kind;
  TPoint point;
  TRect rect;
  bool ok = false;
};

// Runs protected: a table's metamethods may raise an error while its fields are read.
int ReadTableResult(lua_State* L) {
  auto* read = static_cast<TTableRead*>(lua_touserdata(L, 1));
  read->ok = read->kind == cvPoint ? LuaToPoint(L, 2, read->point) : LuaToRect(L, 2, read->rect);
  return 0;
}

// The index must be absolute: the function and the userdata are pushed before the table is copied,
// which would shift a relative one.
bool ReadTable(lua_State* L, int at, TTableRead& read) {
  if (!lua_istable(L, at)) return false;
  lua_pushcfunction(L, ReadTableResult);
  lua_pushlightuserdata(L, &read);
  lua_pushvalue(L, at);
  if (LuaProtectedCall(L, 2, 0, 0) != LUA_OK) {
    // Without a message handler a failed call leaves just the error value. It is dropped unlogged,
    // and FillResult then reports the table as a mismatch.
    lua_pop(L, 1);
    return false;
  }
  return read.ok;
}

// Fills the result from the value at the absolute index at.
bool FillResult(lua_State* L, int at, TCommandValue& result, const THookTarget& target, bool numbered,
                int position) {
  const wchar_t* must = nullptr;
  TMismatch mismatch = TMismatch::kFails;
  switch (result.kind) {
    case cvBool:
      if (lua_isboolean(L, at)) {
        result.SetBool(lua_toboolean(L, at));
        return true;
      }
      must = L"a boolean value";
      break;
    case cvInt:
      // A string that reads as a number passes too, so "12" fills the result with 12.
      if (lua_isnumber(L, at)) {
        result.SetInt(static_cast<int32_t>(lua_tointegerx(L, at, nullptr)));
        return true;
      }
      must = L"a number value";
      break;
    case cvFloat: {
      int isNumber = 0;
      const lua_Number number = lua_tonumberx(L, at, &isNumber);
      if (isNumber) {
        result.SetFloat(number);
        return true;
      }
      must = L"a number value";
      break;
    }
    case cvPoint:
    case cvRect: {
      TTableRead read{result.kind, {}, {}};
      if (ReadTable(L, at, read)) {
        if (result.kind == cvPoint) {
          result.SetPoint(read.point);
        } else {
          result.SetRect(read.rect);
        }
        return true;
      }
      must = result.kind == cvPoint ? L"a table (with x,y values)" : L"a table (with x,y,width,height values)";
      // The mismatch is logged but the call still counts as good, so the value set before the call
      // serves as a default.
      mismatch = TMismatch::kKeeps;
      break;
    }
    case cvString:
    case cvPath:
      // Numbers pass as well; lua_tostring turns the stack slot itself into a string, which does
      // no harm because CallHook drops the slot afterwards.
      if (lua_isstring(L, at)) {
        const TString text = FromUTF8(lua_tostring(L, at));
        if (result.kind == cvString) {
          result.SetString(text);
        } else {
          result.SetPath(text);
        }
        return true;
      }
      must = L"a string value";
      break;
    case cvObject:
      // This test answers without raising an error, which matters because results are read after
      // the protected call has ended and it could no longer catch one.
      if (luaL_testudata(L, at, kObjectMetatable)) {
        TQelObjRef handle;
        LuaToObjectRef(handle, at);
        result.SetObject(handle);
        return true;
      }
      must = L"a quenvaline object";
      mismatch = TMismatch::kKeeps;
      break;
    default:
      return false;
  }
  LogMismatch(target, must, numbered, position);
  return mismatch == TMismatch::kKeeps;
}

void LogCallFailure(lua_State* L, const THookTarget& target) {
  if (gLogLevel < kLogError) return;
  // An error value that is neither a string nor a number, such as a table, gives null here and is
  // logged as empty text.
  const char* error = lua_tostring(L, -1);
  const TString text = error ? FromUTF8(error) : TString();
  if (target.name) {
    LogMessage(kLogError, L"Failed to execute hook function '%s': %s", FromUTF8(*target.name).c_str(), text.c_str());
  } else {
    LogMessage(kLogError, L"Failed to execute ref hook function: %s", text.c_str());
  }
}

// Stack order is handler, function, arguments; after the call the results stand right above the
// handler. Its index therefore serves both to find the results and to restore the stack, since
// cutting back to handler - 1 gives the height found on entry.
bool CallHook(const THookTarget& target, const TCommandValues& args, const TCommandValues& results) {
  lua_State* L = GetLuaState();
  // Room for the handler, the function, every argument and the few slots a table pusher uses.
  if (!lua_checkstack(L, static_cast<int>(args.size()) + 8)) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"Too many hook arguments: %d", static_cast<int>(args.size()));
    return false;
  }
  const int handler = PushLuaMessageHandler(L);
  if (target.name) {
    // A missing function pushes nil, and calling it fails like any other Lua error, so it needs no
    // test of its own.
    lua_getglobal(L, target.name->c_str());
  } else {
    lua_rawgeti(L, LUA_REGISTRYINDEX, target.ref);
  }
  for (const TCommandValue* arg : args) {
    if (!PushArgument(L, *arg)) {
      lua_settop(L, handler - 1);
      return false;
    }
  }
  const int resultCount = static_cast<int>(results.size());
  // Lua adjusts the returned values to this exact count: missing ones become nil and surplus ones
  // are dropped from the end.
  if (LuaProtectedCall(L, static_cast<int>(args.size()), resultCount, handler) != LUA_OK) {
    LogCallFailure(L, target);
    lua_settop(L, handler - 1);
    return false;
  }
  // The first result comes from the last value returned.
  bool ok = true;
  // With the handler at index 1 and three results, p = 1 reads index 4, the last value, and p = 3
  // reads index 2. The loop goes on after a mismatch so that the remaining results are still
  // filled and checked.
  for (int p = 1; p <= resultCount; ++p) {
    if (!FillResult(L, handler + resultCount - p + 1, *results[p - 1], target, resultCount > 1, p)) ok = false;
  }
  if (!GetCurrentHookName().empty()) SetCurrentHookName(TString());
  lua_settop(L, handler - 1);
  return ok;
}

}  // namespace

bool CallLuaHook(const std::string& name, const TCommandValues& args, const TCommandValues& results) {
  return CallHook({&name, 0}, args, results);
}

bool CallLuaHookWithObject(const std::string& name, const TQelObjRef& object) {
  // The argument list holds pointers, so this value has to stay in scope until the hook returns.
  TCommandValue arg;
  arg.SetObject(object);
  return CallLuaHook(name, {&arg}, {});
}

bool CallLuaRefHook(int ref, const TCommandValues& args, const TCommandValues& results) {
  return CallHook({nullptr, ref}, args, results);
}
