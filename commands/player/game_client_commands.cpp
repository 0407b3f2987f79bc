// The game-client commands over the store clients' holder. A read takes Galaxy's answer over
// Steam's; a write succeeds only when every client asked succeeded, so a Galaxy success does
// not hide a Steam failure.
#include "commands/player/game_client_commands.h"

#include "commands/player/player_commands.h"
#include "platform/store/game_client_sdk.h"

namespace {

constexpr wchar_t kNote[] =
    L"\n\nNote: this command only works if the steam_api/gog galaxy library was loaded and if a steam / gog galaxy "
    L"account for your game exists.";

TString StringArgument(const TCommandArguments& arguments, int position) {
  TCommandValue* value = nullptr;
  return arguments.GetArgument(position, &value) ? value->GetString() : TString();
}

// Asks each client there is; false without any.
template <class SteamCall, class GalaxyCall>
bool WriteAll(SteamCall steamCall, GalaxyCall galaxyCall) {
  TSteamSDK* steam = FindInitializedSteam();
  TGalaxySDK* galaxy = FindAvailableGalaxy();
  bool ok = steam || galaxy;
  if (steam && !steamCall(*steam)) ok = false;
  if (galaxy && !galaxyCall(*galaxy)) ok = false;
  return ok;
}

template <class T, class SteamCall, class GalaxyCall>
T ReadLast(T none, SteamCall steamCall, GalaxyCall galaxyCall) {
  T answer = none;
  if (TSteamSDK* steam = FindInitializedSteam()) answer = steamCall(*steam);
  if (TGalaxySDK* galaxy = FindAvailableGalaxy()) answer = galaxyCall(*galaxy);
  return answer;
}

void Start(TCommandSyntax& syntax, const TString& description) {
  syntax.SetVersion(L"4.1");
  syntax.description = description;
}

void ApiNameArgument(TCommandSyntax& syntax, const wchar_t* description) {
  syntax.AddArgument(cvString, true);
  syntax.DocumentArgument(L"apiName", description);
}

}  // namespace

bool CmdInitGameClient::Execute() {
  clientId = StringArgument(arguments, 0);
  clientSecret = StringArgument(arguments, 1);
  return Perform();
}

bool CmdInitGameClient::Perform() {
  TGalaxySDK* galaxy = FindAvailableGalaxy();
  result.SetBool(galaxy && galaxy->Init(clientId, clientSecret));
  PushResult();
  return true;
}

bool CmdGetGameClientStat::Execute() {
  apiName = StringArgument(arguments, 0);
  return Perform();
}

bool CmdGetGameClientStat::Perform() {
  result.SetInt(ReadLast<int32_t>(
      0, [&](TSteamSDK& steam) { return steam.GetStat(apiName); }, [&](TGalaxySDK& galaxy) { return galaxy.GetStat(apiName); }));
  PushResult();
  return true;
}

bool CmdSetGameClientStat::Execute() {
  apiName = StringArgument(arguments, 0);
  TCommandValue* given = nullptr;
  if (arguments.GetArgument(1, &given)) value = given->GetInt();
  return Perform();
}

bool CmdSetGameClientStat::Perform() {
  result.SetBool(WriteAll([&](TSteamSDK& steam) { return steam.SetStat(apiName, value); },
                          [&](TGalaxySDK& galaxy) { return galaxy.SetStat(apiName, value); }));
  PushResult();
  return true;
}

bool CmdResetGameClientStats::Execute() {
  TCommandValue* given = nullptr;
  resetAchievements = arguments.GetArgument(0, &given) && given->GetBool();
  return Perform();
}

bool CmdResetGameClientStats::Perform() {
  result.SetBool(WriteAll([&](TSteamSDK& steam) { return steam.ResetStats(resetAchievements); },
                          [](TGalaxySDK& galaxy) { return galaxy.ResetStats(); }));
  PushResult();
  return true;
}

bool CmdGetGameClientAchievement::Execute() {
  apiName = StringArgument(arguments, 0);
  return Perform();
}

bool CmdGetGameClientAchievement::Perform() {
  result.SetBool(ReadLast<bool>(
      false, [&](TSteamSDK& steam) { return steam.GetAchievement(apiName); },
      [&](TGalaxySDK& galaxy) { return galaxy.GetAchievement(apiName); }));
  PushResult();
  return true;
}

bool CmdSetGameClientAchievement::Execute() {
  apiName = StringArgument(arguments, 0);
  const TCommandValue* flag = arguments.FindFlag(L"clr");
  clear = flag && flag->GetBool();
  return Perform();
}

bool CmdSetGameClientAchievement::Perform() {
  if (clear)
    result.SetBool(WriteAll([&](TSteamSDK& steam) { return steam.ClearAchievement(apiName); },
                            [&](TGalaxySDK& galaxy) { return galaxy.ClearAchievement(apiName); }));
  else
    result.SetBool(WriteAll([&](TSteamSDK& steam) { return steam.SetAchievement(apiName); },
                            [&](TGalaxySDK& galaxy) { return galaxy.SetAchievement(apiName); }));
  PushResult();
  return true;
}

void DefineInitGameClientSyntax(TCommandSyntax& syntax) {
  Start(syntax, L"Init the gog galaxy client with the given values.\n\nNote: this command only works for the gog "
                L"galaxy client!");
  syntax.AddArgument(cvString, true);
  syntax.DocumentArgument(L"clientID", L"gog galaxy clientID.");
  syntax.AddArgument(cvString, true);
  syntax.DocumentArgument(L"clientSecret", L"gog galaxy clientSecret.");
  syntax.AddReturnValue(L"success", L"True if the gog galaxy successfully initialized, false if the initialized fails.");
  syntax.SetName(L"initGameClient", kPlayerCommandGroup);
}

void DefineGetGameClientStatSyntax(TCommandSyntax& syntax) {
  Start(syntax, TString(L"Returns the requested game client stat.") + kNote);
  ApiNameArgument(syntax, L"The name of the requested stat. This is the API name specified in the steam account.");
  syntax.AddReturnValue(L"stat", L"The integer value of the stat or -1 if the stat could not be retrieved.");
  syntax.SetName(L"getGameClientStat", kPlayerCommandGroup);
}

void DefineSetGameClientStatSyntax(TCommandSyntax& syntax) {
  Start(syntax, TString(L"Sets the specified steam/gog galaxy stat to the given value.") + kNote);
  ApiNameArgument(syntax,
                  L"The name of the stat to set. This is the API name specified in the steam/gog galaxy account.");
  syntax.AddArgument(cvInt, true);
  syntax.DocumentArgument(L"value", L"Stat will be set to this value.");
  syntax.AddReturnValue(L"success", L"True if the value was set successfully, false if the operation failed.");
  syntax.SetName(L"setGameClientStat", kPlayerCommandGroup);
}

void DefineResetGameClientStatsSyntax(TCommandSyntax& syntax) {
  Start(syntax, TString(L"Resets all game clients stats.") + kNote);
  syntax.AddArgument(cvBool, false);
  syntax.DocumentArgument(L"resetAchievements",
                          L"If true all achievements will be cleared, otherwise only all stats will be reset. Default "
                          L"value is false | on gog galaxy Default value is always true.");
  syntax.AddReturnValue(L"success", L"True if the stats were cleared successfully, false if the operation failed.");
  syntax.SetName(L"resetGameClientStats", kPlayerCommandGroup);
}

void DefineGetGameClientAchievementSyntax(TCommandSyntax& syntax) {
  Start(syntax, TString(L"Gets current state of an achievement.") + kNote);
  ApiNameArgument(syntax, L"The name of the requested achievement. This is the API name specified in the steam / gog "
                          L"galaxy account.");
  syntax.AddReturnValue(L"achievement", L"True/false depending if the achievement is set or not, false if the "
                                        L"operation failed.");
  syntax.SetName(L"getGameClientAchievement", kPlayerCommandGroup);
}

void DefineSetGameClientAchievementSyntax(TCommandSyntax& syntax) {
  Start(syntax, TString(L"Sets an achievement to done.") + kNote);
  ApiNameArgument(syntax, L"The name of the achievement to set. This is the API name specified in the steam / gog "
                          L"galaxy account.");
  syntax.AddFlag(L"clr", L"clear", cvBool, false);
  syntax.DocumentFlag(L"clr", L"If true the achievement will be cleared. Default value is false.", L"", L"");
  syntax.AddReturnValue(L"success", L"True if the achievement was set successfully, false if the operation failed.");
  syntax.SetName(L"setGameClientAchievement", kPlayerCommandGroup);
}

int LuaInitGameClient(lua_State* L) { return RunLuaCommand<CmdInitGameClient>(L, "initGameClient"); }
int LuaGetGameClientStat(lua_State* L) { return RunLuaCommand<CmdGetGameClientStat>(L, "getGameClientStat"); }
int LuaSetGameClientStat(lua_State* L) { return RunLuaCommand<CmdSetGameClientStat>(L, "setGameClientStat"); }
int LuaResetGameClientStats(lua_State* L) { return RunLuaCommand<CmdResetGameClientStats>(L, "resetGameClientStats"); }
int LuaGetGameClientAchievement(lua_State* L) {
  return RunLuaCommand<CmdGetGameClientAchievement>(L, "getGameClientAchievement");
}
int LuaSetGameClientAchievement(lua_State* L) {
  return RunLuaCommand<CmdSetGameClientAchievement>(L, "setGameClientAchievement");
}
