// Saving the game's Lua globals into eScriptVariables objects and restoring them; saved
// functions carry a keyed digest (HMAC-SHA1) so that no foreign bytecode is ever loaded.
#include "lua/saved_state.h"

#include <lua.hpp>

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/base64.h"
#include "base/digest.h"
#include "base/fileops.h"
#include "base/log.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/qelobjlist.h"
#include "data/quenvaline.h"
#include "files/savegame.h"
#include "lua/lua_limits.h"
#include "lua/lua_object.h"
#include "lua/lua_state.h"
#include "lua/object_ref_text.h"

namespace {

constexpr int kGlobalsIndex = 1;  // relative to the stack base of one save or restore
// Each level below a global adds a key and a value: the tenth is cut off.
constexpr int kMaxStackDepth = 20;
constexpr size_t kKeyBytes = 32;
// Deeper than the saver ever writes (ten levels), yet far from what the C stack could not take.
constexpr size_t kMaxRestoreDepth = 32;
constexpr char kDigestItem[] = "_digest_";
constexpr char kRejectedFunction[] = "saved function not loaded: its digest does not match this player's key";

TString& KeyFile() {
  static TString path;
  return path;
}

// The key, made and stored when missing and create is set; empty when there is none.
std::string ReadKey(bool create) {
  const TString& path = KeyFile();
  if (path.empty()) return std::string();
  const std::string file = ToUTF8(path);
  std::string key = FileExists(path) ? LoadFileToString(file.c_str()) : std::string();
  if (key.size() >= kKeyBytes || !create) return key.size() >= kKeyBytes ? key : std::string();
  std::random_device random;
  key.resize(kKeyBytes);
  for (char& byte : key) byte = static_cast<char>(random() & 0xFF);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(key.data(), static_cast<std::streamsize>(key.size()));
  out.close();
  chmod(file.c_str(), S_IRUSR | S_IWUSR);
  if (!out && gLogLevel >= kLogWarning)
    LogWithUTF8(kLogWarning, L"The key of saved Lua functions could not be written to %s", file.c_str());
  return out ? key : std::string();
}

std::string Sha1(const std::string& bytes) {
  unsigned char digest[20];
  SHA1Digest(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()), digest);
  return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

// HMAC-SHA1 (RFC 2104) as 40 hex digits.
std::string KeyedDigest(const std::string& key, const std::string& message) {
  constexpr size_t kBlock = 64;
  std::string block = key.size() > kBlock ? Sha1(key) : key;
  block.resize(kBlock, '\0');
  std::string inner(kBlock, '\0'), outer(kBlock, '\0');
  for (size_t i = 0; i < kBlock; ++i) {
    inner[i] = static_cast<char>(block[i] ^ 0x36);
    outer[i] = static_cast<char>(block[i] ^ 0x5c);
  }
  const std::string digest = Sha1(outer + Sha1(inner + message));
  char hex[41];
  SHA1ToHex(reinterpret_cast<const unsigned char*>(digest.data()), hex);
  return hex;
}

int DumpWriter(lua_State*, const void* bytes, size_t size, void* out) {
  static_cast<std::string*>(out)->append(static_cast<const char*>(bytes), size);
  return 0;
}

bool HasRawField(lua_State* L, int index, const char* name) {
  lua_pushstring(L, name);
  const bool present = lua_rawget(L, index) != LUA_TNIL;
  lua_pop(L, 1);
  return present;
}

// Integer keys as "%lld"; any other number in the shortest text that reads back as itself.
std::string NumberKeyText(lua_State* L, int index) {
  char text[32];
  if (lua_isinteger(L, index)) {
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(lua_tointeger(L, index)));
    return text;
  }
  return FormatSavedNumber(lua_tonumber(L, index));
}

// Whether the entry on top of the stack (its key below it) is saved.
bool IsSaved(lua_State* L, int tableIndex, bool global, const std::string& name) {
  if (global && IsBuiltinGlobal(FromUTF8(name))) return false;
  switch (lua_type(L, -1)) {
    case LUA_TBOOLEAN:
    case LUA_TNUMBER:
    case LUA_TSTRING: return true;
    case LUA_TFUNCTION: return !global && HasRawField(L, tableIndex, "_savefunctions_");
    case LUA_TTABLE: return !HasRawField(L, lua_gettop(L), "_temporary_");
    case LUA_TUSERDATA: return luaL_testudata(L, -1, kObjectMetatable) != nullptr;
    default: return false;
  }
}

class TLuaStateSaver {
public:
  TLuaStateSaver(lua_State* L, TQuenvaline& game, int base) : L_(L), game_(game), base_(base) {}

  void SaveTable(int index, const TQelObjRef& parent, const std::string& outermost) {
    const bool global = index == base_ + kGlobalsIndex;
    lua_pushnil(L_);
    while (lua_next(L_, index) != 0) {
      SaveEntry(index, global, parent, outermost);
      lua_pop(L_, 1);
    }
  }

private:
  void SaveEntry(int index, bool global, const TQelObjRef& parent, const std::string& outermost) {
    const int keyType = lua_type(L_, -2);
    if (keyType != LUA_TNUMBER && keyType != LUA_TSTRING) return;
    const std::string name = keyType == LUA_TSTRING ? std::string(lua_tostring(L_, -2)) : NumberKeyText(L_, -2);
    if (!IsSaved(L_, index, global, name)) return;
    const int valueType = lua_type(L_, -1);
    TQelObjRef variable = game_.CreateObject(eScriptVariables, global ? TQelObjRef() : parent,
                                             global ? -1 : fScriptVariableItems, false);
    if (variable.IsNull()) return;
    variable.SetName(TCharString(name.c_str()));
    variable.SetInt(fScriptVariableKeyType, keyType, smAlways);
    variable.SetInt(fScriptVariableValueType, valueType, smAlways);
    variable.SetBool(fScriptVariableIsGlobalVar, global, smAlways);
    SetValue(variable, valueType, global ? name : outermost);
  }

  void SetValue(TQelObjRef& variable, int valueType, const std::string& outermost) {
    switch (valueType) {
      case LUA_TBOOLEAN: SetText(variable, lua_toboolean(L_, -1) ? "true" : "false"); break;
      case LUA_TNUMBER:
      case LUA_TSTRING: {
        lua_pushvalue(L_, -1);  // tostring of a copy leaves the value as it is
        SetText(variable, lua_tostring(L_, -1));
        lua_pop(L_, 1);
        break;
      }
      case LUA_TFUNCTION: SaveFunction(variable); break;
      case LUA_TUSERDATA: {
        auto** block = static_cast<TQuenvalineObject**>(lua_touserdata(L_, -1));
        SetText(variable, FormatObjectRefText(ObjectOrEmpty(block)->GetKey()));
        break;
      }
      case LUA_TTABLE:
        if (lua_gettop(L_) - base_ >= kMaxStackDepth) {
          if (gLogLevel >= kLogWarning)
            LogWithUTF8(kLogWarning,
                        L"The whole lua table '%s' was not saved because there are more than 10 nested levels. Either "
                        L"fix possible cyclic reference or use '_temporary_' field to avoid table being stored in "
                        L"savegames.",
                        outermost.c_str());
        } else {
          SaveTable(lua_gettop(L_), variable, outermost);
        }
        break;
      default: break;
    }
  }

  void SaveFunction(TQelObjRef& variable) {
    std::string chunk;
    if (lua_dump(L_, DumpWriter, &chunk, 0) != 0 && gLogLevel >= kLogError)
      LogMessage(kLogError, L"unable to dump given function");
    SetText(variable, Base64Encode(reinterpret_cast<const unsigned char*>(chunk.data()), static_cast<int>(chunk.size())));
    const std::string key = ReadKey(true);
    if (key.empty()) return;
    TQelObjRef digest = game_.CreateObject(eScriptVariables, variable, fScriptVariableItems, false);
    digest.SetName(TCharString(kDigestItem));
    digest.SetInt(fScriptVariableKeyType, LUA_TSTRING, smAlways);
    digest.SetInt(fScriptVariableValueType, LUA_TSTRING, smAlways);
    SetText(digest, KeyedDigest(key, chunk));
  }

  static void SetText(TQelObjRef& variable, const std::string& text) {
    variable.SetStringRaw(fScriptVariableValue, TCharString(text.c_str()), smAlways);
  }

  lua_State* L_;
  TQuenvaline& game_;
  int base_;
};

std::string ValueText(const TQelObjRef& variable) { return variable.GetStringRaw(fScriptVariableValue).CStr(); }

// The digest item of a saved function, or an empty text.
std::string SavedDigest(const TQelObjRef& variable) {
  TQelObjList items;
  variable.GetLinkList(fScriptVariableItems, kStoredOrder, items);
  for (TQuenvalineObject* item : items)
    if (std::strcmp(item->GetName().CStr(), kDigestItem) == 0) return ValueText(TQelObjRef(item));
  return std::string();
}

// Whether a saved function's chunk carries this player's digest; logs the one that does not.
bool IsTrustedChunk(const TQelObjRef& variable, const std::string& chunk) {
  const std::string key = ReadKey(false);
  if (!key.empty() && SavedDigest(variable) == KeyedDigest(key, chunk)) return true;
  if (gLogLevel >= kLogWarning)
    LogWithUTF8(kLogWarning, L"Saved Lua function '%s' was not loaded: its digest does not match",
                variable.GetName().CStr());
  return false;
}

// One saved variable as it goes back into Lua, read and checked before Lua sees any of it: the
// protected restore then holds nothing that a Lua error, which unwinds by longjmp, could leak.
struct TRestoreEntry {
  bool numberKey = false;
  double keyNumber = 0;
  std::string key;
  int valueType = LUA_TNIL;
  std::string text;  // a function's chunk once decoded
  double number = 0;
  bool trustedChunk = false;
  TQelObjRef object;
  size_t firstItem = 0, itemCount = 0;  // a table's entries, side by side in the list
};

// The saved globals first, then level by level the entries of their tables.
struct TRestoreList {
  std::vector<TRestoreEntry> entries;
  size_t globals = 0;
};

bool RefuseSavedState(const TQelObjRef& outermost, const char* why) {
  if (gLogLevel >= kLogError)
    LogWithUTF8(kLogError, L"The savegame's Lua state cannot be restored: %s",
                std::string("the saved variable '") + outermost.GetName().CStr() + "' " + why);
  return false;
}

// Without values only what the check needs: the key and the value's type.
void ReadEntry(TQuenvaline& game, const TQelObjRef& variable, bool values, TRestoreEntry& entry) {
  const char* name = variable.GetName().CStr();
  entry.numberKey = variable.GetInt(fScriptVariableKeyType) == LUA_TNUMBER;
  if (entry.numberKey) entry.keyNumber = std::strtod(name, nullptr);
  else entry.key = name;
  entry.valueType = variable.GetInt(fScriptVariableValueType);
  if (!values) return;
  entry.text = ValueText(variable);
  switch (entry.valueType) {
    case LUA_TNUMBER: entry.number = std::strtod(entry.text.c_str(), nullptr); break;
    case LUA_TFUNCTION:
      entry.text = Base64Decode(entry.text);
      entry.trustedChunk = IsTrustedChunk(variable, entry.text);
      break;
    case LUA_TUSERDATA: entry.object = FindSavedObject(game, FromUTF8(entry.text)); break;
    default: break;
  }
}

// A savegame can come from anyone. The saver writes each table once and at most ten levels
// below its global, so a table shared or met again (a cycle, or a DAG that would expand without
// end), one nested deeper, or a NaN key (which Lua refuses as a key) was not made by a player.
bool ReadRestoreList(TQuenvaline& game, bool values, TRestoreList& list) {
  TQelObjList all;
  if (!game.GetTableObjects(eScriptVariables, all, false)) return true;
  std::vector<TQelObjRef> objects;
  std::vector<size_t> outermost, depth;
  std::unordered_set<const TQuenvalineObject*> seen;
  for (TQuenvalineObject* object : all) {
    if (!object->GetBool(fScriptVariableIsGlobalVar)) continue;
    seen.insert(object);
    outermost.push_back(objects.size());
    objects.emplace_back(object);
    depth.push_back(0);
  }
  list.globals = objects.size();
  list.entries.reserve(objects.size());
  for (size_t at = 0; at < objects.size(); ++at) {
    const TQelObjRef global = objects[outermost[at]];  // a copy: objects grows below
    list.entries.emplace_back();
    ReadEntry(game, objects[at], values, list.entries.back());
    if (list.entries.back().numberKey && std::isnan(list.entries.back().keyNumber))
      return RefuseSavedState(global, "has a key that is not a number (NaN)");
    if (list.entries.back().valueType != LUA_TTABLE) continue;
    TQelObjList items;
    objects[at].GetLinkList(fScriptVariableItems, kStoredOrder, items);
    if (items.IsEmpty()) continue;
    if (depth[at] >= kMaxRestoreDepth) return RefuseSavedState(global, "holds tables nested too deeply");
    list.entries.back().firstItem = objects.size();
    list.entries.back().itemCount = static_cast<size_t>(items.Count());
    for (TQuenvalineObject* item : items) {
      if (!seen.insert(item).second) return RefuseSavedState(global, "holds a table that refers to itself or is shared");
      objects.emplace_back(item);
      outermost.push_back(outermost[at]);
      depth.push_back(depth[at] + 1);
    }
  }
  return true;
}

void PushSavedKey(lua_State* L, const TRestoreEntry& entry) {
  if (entry.numberKey) lua_pushnumber(L, entry.keyNumber);
  else lua_pushlstring(L, entry.key.data(), entry.key.size());
}

void PushSavedValue(lua_State* L, const TRestoreEntry& entry) {
  switch (entry.valueType) {
    case LUA_TBOOLEAN: lua_pushboolean(L, entry.text == "true"); break;
    case LUA_TNUMBER: lua_pushnumber(L, entry.number); break;
    case LUA_TFUNCTION:
      if (!entry.trustedChunk) lua_pushstring(L, kRejectedFunction);
      else luaL_loadbufferx(L, entry.text.data(), entry.text.size(), "", nullptr);  // a failure leaves Lua's message
      break;
    case LUA_TUSERDATA: PushObjectRef(L, entry.object); break;
    default: lua_pushlstring(L, entry.text.data(), entry.text.size()); break;
  }
}

void RestoreTable(lua_State* L, const TRestoreList& list, size_t first, size_t count, int index) {
  luaL_checkstack(L, 4, "the saved tables nest too deeply");
  for (size_t at = first; at < first + count; ++at) {
    const TRestoreEntry& entry = list.entries[at];
    PushSavedKey(L, entry);
    if (entry.valueType != LUA_TTABLE) {
      PushSavedValue(L, entry);
      lua_rawset(L, index);
      continue;
    }
    lua_pushvalue(L, -1);
    lua_gettable(L, index);
    const bool created = lua_isnil(L, -1);
    if (created) {
      lua_pop(L, 1);
      lua_newtable(L);
    }
    if (lua_istable(L, -1)) RestoreTable(L, list, entry.firstItem, entry.itemCount, lua_gettop(L));
    if (created) lua_settable(L, index);
    else lua_pop(L, 2);
  }
}

// Run by a protected call with the list as light userdata: a metamethod's error, a script's
// time limit or a memory error ends the restore, not the player.
int RestoreGlobals(lua_State* L) {
  const auto* list = static_cast<const TRestoreList*>(lua_touserdata(L, 1));
  lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  RestoreTable(L, *list, 0, list->globals, lua_gettop(L));
  return 0;
}

}  // namespace

void SetSavedFunctionKeyFile(const TString& path) { KeyFile() = path; }

void SaveLuaState(TQuenvaline& game) {
  lua_State* L = GetLuaState();
  if (!L) return;
  const int base = lua_gettop(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  TLuaStateSaver(L, game, base).SaveTable(base + kGlobalsIndex, TQelObjRef(), std::string());
  lua_settop(L, base);
}

bool CanRestoreLuaState(TQuenvaline& game) {
  TRestoreList list;
  return ReadRestoreList(game, false, list);
}

void RestoreLuaState(TQuenvaline& game) {
  lua_State* L = GetLuaState();
  TRestoreList list;
  if (!L || !ReadRestoreList(game, true, list) || list.globals == 0 || !lua_checkstack(L, 3)) return;
  const int base = lua_gettop(L);
  lua_pushcfunction(L, RestoreGlobals);
  lua_pushlightuserdata(L, &list);
  if (LuaProtectedCall(L, 1, 0, 0) != LUA_OK && gLogLevel >= kLogError)
    LogWithUTF8(kLogError, L"The savegame's Lua state was not restored whole: %s", lua_tostring(L, -1));
  lua_settop(L, base);
}
