// The game-client commands over the store clients' holder. A read takes Galaxy's answer over
// Steam's; a write succeeds only when every client asked succeeded, so a Galaxy success does
// not hide a Steam failure.
#include "commands/player/game_client_commands.h"

#include "commands/player/player_command_hosts.h"
#include "platform/store/game_client_sdk.h"

namespace {

// Execute copies the script's arguments into the command's fields, and Perform calls the clients
// and pushes one result for the script. Apart from initGameClient, which concerns Galaxy alone,
// the commands pass two lambdas, one per client, to WriteAll or ReadLast. These helpers look the
// clients up afresh on each call and run a lambda only for a client that was found. A client's
// failure shows up in the pushed result, as Perform itself returns true in every case.
TString StringArgument(const TCommandArguments& arguments, int position) {
  TCommandValue* value = nullptr;
  return arguments.GetArgument(position, &value) ? value->GetString() : TString();
}

// Asks each client there is; false without any.
template <class SteamCall, class GalaxyCall>
bool WriteAll(const TCommandArguments& arguments, SteamCall steamCall, GalaxyCall galaxyCall) {
  TGameClientSDK* clients = PlayerCommandHosts(arguments).stores;
  TSteamSDK* steam = FindInitializedSteam(clients);
  TGalaxySDK* galaxy = FindAvailableGalaxy(clients);
  // With no client at all this is false already, so a write that reached nobody is not reported as
  // a success.
  bool ok = steam || galaxy;
  // A Steam failure does not stop the Galaxy call below. If Steam fails and Galaxy succeeds, the
  // result is false although Galaxy has taken the change.
  if (steam && !steamCall(*steam)) ok = false;
  if (galaxy && !galaxyCall(*galaxy)) ok = false;
  return ok;
}

// none is the answer when no client is found. T is named by the callers, so both lambdas' results
// are converted to one type.
template <class T, class SteamCall, class GalaxyCall>
T ReadLast(const TCommandArguments& arguments, T none, SteamCall steamCall, GalaxyCall galaxyCall) {
  TGameClientSDK* clients = PlayerCommandHosts(arguments).stores;
  T answer = none;
  if (TSteamSDK* steam = FindInitializedSteam(clients)) answer = steamCall(*steam);
  // Runs second and overwrites without comparing: with 12 from Steam and 3 from Galaxy the answer
  // is 3.
  if (TGalaxySDK* galaxy = FindAvailableGalaxy(clients)) answer = galaxyCall(*galaxy);
  return answer;
}

}  // namespace

bool CmdInitGameClient::Execute() {
  clientId = StringArgument(arguments, 0);
  clientSecret = StringArgument(arguments, 1);
  return Perform();
}

bool CmdInitGameClient::Perform() {
  TGalaxySDK* galaxy = FindAvailableGalaxy(PlayerCommandHosts(arguments).stores);
  // The null test comes first, so Init is not called without a Galaxy client and the script gets
  // false.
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
      arguments, 0, [&](TSteamSDK& steam) { return steam.GetStat(apiName); },
      [&](TGalaxySDK& galaxy) { return galaxy.GetStat(apiName); }));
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
  result.SetBool(WriteAll(arguments, [&](TSteamSDK& steam) { return steam.SetStat(apiName, value); },
                          [&](TGalaxySDK& galaxy) { return galaxy.SetStat(apiName, value); }));
  PushResult();
  return true;
}

bool CmdResetGameClientStats::Execute() {
  TCommandValue* given = nullptr;
  // Assigned in both cases, so a missing argument means false.
  resetAchievements = arguments.GetArgument(0, &given) && given->GetBool();
  return Perform();
}

bool CmdResetGameClientStats::Perform() {
  // Only Steam's call takes resetAchievements; Galaxy's has no such choice.
  result.SetBool(WriteAll(arguments, [&](TSteamSDK& steam) { return steam.ResetStats(resetAchievements); },
                          [](TGalaxySDK& galaxy) { return galaxy.ResetStats(); }));
  PushResult();
  return true;
}

bool CmdGetGameClientAchievement::Execute() {
  apiName = StringArgument(arguments, 0);
  return Perform();
}

bool CmdGetGameClientAchievement::Perform() {
  // False stands both for an achievement not yet reached and for no client to ask.
  result.SetBool(ReadLast<bool>(
      arguments, false, [&](TSteamSDK& steam) { return steam.GetAchievement(apiName); },
      [&](TGalaxySDK& galaxy) { return galaxy.GetAchievement(apiName); }));
  PushResult();
  return true;
}

bool CmdSetGameClientAchievement::Execute() {
  apiName = StringArgument(arguments, 0);
  const TCommandValue* flag = arguments.FindFlag(L"clr");
  // FindFlag can give null, which is tested before the value is read. The flag has to be present
  // and true to clear.
  clear = flag && flag->GetBool();
  return Perform();
}

bool CmdSetGameClientAchievement::Perform() {
  // Every lambda has a type of its own, so the pair can't be picked with a conditional expression;
  // hence two full calls.
  if (clear)
    result.SetBool(WriteAll(arguments, [&](TSteamSDK& steam) { return steam.ClearAchievement(apiName); },
                            [&](TGalaxySDK& galaxy) { return galaxy.ClearAchievement(apiName); }));
  else
    result.SetBool(WriteAll(arguments, [&](TSteamSDK& steam) { return steam.SetAchievement(apiName); },
                            [&](TGalaxySDK& galaxy) { return galaxy.SetAchievement(apiName); }));
  PushResult();
  return true;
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
