// Bringing a loaded game's code to life: "controller.lua", the plug-ins with their action parts,
// the Lua definition scripts and the interfaces' behaviours.
#include "app/startup/game_start.h"

#include "actions/interpreter.h"
#include "app/game_control.h"
#include "app/services/script_audio_sources.h"
#include "base/configfile.h"
#include "base/path.h"
#include "base/log.h"
#include "base/membuffer.h"
#include "base/stringarray.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_refs.h"
#include "data/game/game_tables.h"
#include "data/table.h"
#include "files/gamefiles.h"
#include "lua/lua_run.h"
#include "lua/lua_state.h"
#include "lua/object_ref_text.h"
#include "script/binding/action_parts.h"
#include "scene/interface.h"

#include <algorithm>
#include <lua.hpp>

namespace {

// Runs a game's start code in a fixed order: the controller script, the active plug-ins, the
// definition scripts, then the containers' action parts, the script audio sources and the
// interfaces' components. StartGameScripts drives it all. Plug-ins and Lua meet in one shared name
// map: StartPlugin fills it just before it runs a plug-in's code, and the registerActionPart calls
// made by that code look up their ids there. An active plug-in that fails a check is logged and
// left out, and the rest of the start goes on.
constexpr int32_t kFirstPluginActionPart = 1000;

// The names of the plug-in being started, and the ids they bind to.
std::map<std::string, int32_t>& NameMap() {
  static std::map<std::string, int32_t> names;
  return names;
}

// Lua calls this as registerActionPart(name, function). An unknown name or a second argument that
// is no function is logged and ignored, so the script goes on; a first argument that Lua can't
// read as a string raises a Lua error instead.
int RegisterActionPart(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  const auto found = NameMap().find(name);
  if (found == NameMap().end() || !lua_isfunction(L, 2)) {
    if (gLogLevel >= kLogError) LogWithUTF8(kLogError, L"%s id not found or wrong arg typ", name);
    return 0;
  }
  // luaL_ref takes the value on top of the stack, so extra arguments are cut off first to leave
  // the function there. The registry reference then keeps the function from being collected once
  // the script drops it.
  lua_settop(L, 2);
  SetPluginActionPart(found->second, luaL_ref(L, LUA_REGISTRYINDEX));
  return 0;
}

// Keeps the Lua stack as it was around a run whose results nobody reads.
class TLuaStackGuard {
public:
  // A null state is allowed; the destructor then does nothing.
  explicit TLuaStackGuard(lua_State* L) : L_(L), top_(L ? lua_gettop(L) : 0) {}
  ~TLuaStackGuard() {
    if (L_) lua_settop(L_, top_);
  }

private:
  lua_State* L_;
  int top_;
};

void RunChunk(const std::string& code, const std::string& name) {
  TLuaStackGuard guard(GetLuaState());
  if (GetLuaState()) RunLuaString(code, name);
}

void RunScriptFile(const wxFileName& path) {
  lua_State* L = GetLuaState();
  if (!L) return;
  // Made before the run, so the success return and the error path both restore the stack. The
  // error text has to be read while the guard still lives, because its pointer holds only as long
  // as the string is on the stack.
  TLuaStackGuard guard(L);
  if (RunLuaFile(path)) return;
  const char* error = lua_tostring(L, -1);
  if (gLogLevel >= kLogError)
    LogMessage(kLogError, L"Failed to load and run file '%s' in Lua: %s", path.GetFullPath().c_str(),
               MakeFromUTF8(error ? error : "").c_str());
}

void RunControllerScript() {
  // A relative name, so it is looked up in the current working directory; a game without the file
  // simply starts without it.
  const wxFileName controller(L"controller.lua");
  if (!controller.FileExists()) return;
  TMemoryFile file;
  if (!OpenFileData(file, controller.GetFullPath())) return;
  RunChunk(std::string(reinterpret_cast<const char*>(file.GetData()), file.GetSize()), "controller");
}

// ActionParts has to stay last: ReadPluginInfo reads each key into the same string, and what
// remains after the loop is the value of the last one.
const wchar_t* const kInfoKeys[] = {L"Name", L"Description", L"Date", L"Version", L"Author", L"ActionParts"};

// The info file's action parts, or false (logged) when one of the six keys is missing.
bool ReadPluginInfo(const TConfigFile& info, const TString& dir, TString& actionParts) {
  for (const wchar_t* key : kInfoKeys)
    if (!info.ReadString(key, actionParts, nullptr)) {
      if (gLogLevel >= kLogError) LogMessage(kLogError, L"plugin info '%s' missing", dir.c_str());
      return false;
    }
  return true;
}

bool FileAt(const TString& path) { return wxFileName::FileExistsAt(path); }

void StartPlugin(const TQelObjRef& plugin, const TString& root, const std::vector<TCharString>& customParts,
                 std::vector<TString>& claimed) {
  const TString dir = plugin.GetString(fPluginDirectory);
  // A trailing '#' marks a packed plug-in: its info text is opened under that name and its code
  // comes from the database field fPluginData. Any other plug-in needs a folder below root with
  // all three files, even though only player.lua is run here.
  const bool packed = !dir.IsEmpty() && dir.back() == L'#';
  if (!plugin.GetBool(fPluginActive)) return;
  const TString path = root + L"/" + dir;
  TString actionParts;
  if (packed) {
    TMemoryFile data;
    std::string text;
    if (OpenFileData(data, dir)) text.assign(reinterpret_cast<const char*>(data.GetData()), data.GetSize());
    if (!ReadPluginInfo(TConfigFile(text.c_str(), static_cast<int>(text.size()), true), dir, actionParts)) return;
  } else {
    if (!DirExists(path) || !FileAt(path + L"/config.ini") || !FileAt(path + L"/editor.lua") ||
        !FileAt(path + L"/player.lua")) {
      if (gLogLevel >= kLogError) LogMessage(kLogError, L"plugin directory '%s' or files missing", dir.c_str());
      return;
    }
    if (!ReadPluginInfo(TConfigFile(wxFileName(path + L"/config.ini"), true), dir, actionParts)) return;
  }
  wxArrayString pieces;
  SplitString(pieces, actionParts.c_str(), L',');
  for (const TString& piece : pieces) {
    // The first plug-in to name a part keeps it, and a later one that names it too is not run at
    // all. A name listed twice by the same plug-in counts as claimed as well.
    if (std::find(claimed.begin(), claimed.end(), piece) != claimed.end()) {
      if (gLogLevel >= kLogError) LogMessage(kLogError, L"tried to register a claimed action part");
      return;
    }
    claimed.push_back(piece);
  }
  // Emptied for each plug-in that gets this far, so its code can't bind names that belong to the
  // one before.
  NameMap().clear();
  for (const TString& piece : pieces) {
    const std::string name = ToUTF8(piece);
    const auto entry = std::find_if(customParts.begin(), customParts.end(),
                                    [&](const TCharString& custom) { return name == custom.CStr(); });
    // The id follows the position in the game's custom list, not in the plug-in's own: the third
    // custom part gets 1000 + 2 = 1002. A name missing from that list gets no id, and registering
    // it is refused.
    if (entry != customParts.end())
      NameMap()[name] = kFirstPluginActionPart + static_cast<int32_t>(entry - customParts.begin());
  }
  if (packed) RunChunk(plugin.GetStringRaw(fPluginData).CStr(), FormatObjectRefText(plugin.GetKey()));
  else RunScriptFile(wxFileName(path + L"/player.lua"));
}

}  // namespace

const std::map<std::string, int32_t>& GetPluginActionPartNames() { return NameMap(); }
void ClearPluginActionPartNames() { NameMap().clear(); }

void TGameControl::StartGameScripts() {
  RunControllerScript();
  const TQelObjRef game = game_->GetGameObjectRef();
  TQelObjList plugins;
  game.GetSortedLinkList(fGamePlugins, plugins);
  std::vector<TCharString> customParts;
  game.GetStringList(fGameCustomActionParts, customParts);
  // Has to come before the plug-ins, whose code calls it; the controller script has already run by
  // then.
  if (lua_State* L = GetLuaState()) lua_register(L, "registerActionPart", RegisterActionPart);
  const TString root = GetCwd() + L"/plugins";
  std::vector<TString> claimed;
  for (TQuenvalineObject* plugin : plugins) StartPlugin(TQelObjRef(plugin), root, customParts, claimed);

  TQelObjList scripts;
  game.GetSortedLinkList(fGameScriptLinks, scripts);
  for (TQuenvalineObject* object : scripts) {
    const TQelObjRef script(object);
    if (script.GetInt(fScriptType) != eScriptTypeDefinition) continue;
    TString text = script.GetString(fScriptScript);
    // The stored text marks line ends with "<br/>". Without real newlines a Lua "--" comment would
    // swallow the rest of the script.
    text.Replace(L"<br/>", L"\n", true);
    RunChunk(ToUTF8(text), FormatObjectRefText(script.GetKey()));
  }
  TQelObjList containers;
  if (TTable* table = game_->FindTable(eBlockContainers)) table->GetObjects(containers, true);
  LoadActionParts(containers);
  RegisterScriptAudioSources();
  for (TGInterface* interface : ListInterfaces()) interface->LoadComponents();
}
