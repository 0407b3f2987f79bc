// The syntaxes and documentation of the store client commands.
#include "commands/command_docs.h"
#include "commands/player/player_command_docs.h"

namespace {

// Holds the help entries for the commands that game_client_commands.cpp carries out, as constant
// data without logic. The note below is joined to five of the descriptions, and the finished texts
// are then referred to from the table. GameClientCommandDocs hands the table out as a span.
constexpr wchar_t kGameClientNote[] =
    L"\n\nNote: this command only works if the steam_api/gog galaxy library was loaded and if a steam / gog galaxy "
    L"account for your game exists.";
// The compiler merges neighbouring string literals but not a literal with a named array, so
// TJoinedDocText does the joining. These objects are constants at namespace scope, which keeps
// their text alive for the table entries that use it.
constexpr TJoinedDocText kGetStatText{L"Returns the requested game client stat.", kGameClientNote};
constexpr TJoinedDocText kSetStatText{L"Sets the specified steam/gog galaxy stat to the given value.", kGameClientNote};
constexpr TJoinedDocText kResetStatsText{L"Resets all game clients stats.", kGameClientNote};
constexpr TJoinedDocText kGetAchievementText{L"Gets current state of an achievement.", kGameClientNote};
constexpr TJoinedDocText kSetAchievementText{L"Sets an achievement to done.", kGameClientNote};

// Arguments stand in the order in which the Execute methods read them: for setGameClientStat,
// apiName is position 0 and value position 1. The bool after the type tells required from
// optional, so resetAchievements with false may be left out. The flag's short name L"clr" is the
// one CmdSetGameClientAchievement looks up, and both must change together. Designated initialisers
// have to follow the member order of TCommandDoc; members not named get their defaults.
const TCommandDoc kGameClientCommandDocs[] = {
    {.name = L"initGameClient",
     .version = L"4.1",
     .description = L"Init the gog galaxy client with the given values.\n\nNote: this command only works for the gog "
                    L"galaxy client!",
     .arguments = {{cvString, true, L"clientID", L"gog galaxy clientID."},
                   {cvString, true, L"clientSecret", L"gog galaxy clientSecret."}},
     .returnValues = {{L"success",
                       L"True if the gog galaxy successfully initialized, false if the initialized fails."}}},
    {.name = L"getGameClientStat",
     .version = L"4.1",
     .description = kGetStatText.text,
     .arguments = {{cvString, true, L"apiName",
                    L"The name of the requested stat. This is the API name specified in the steam account."}},
     .returnValues = {{L"stat", L"The integer value of the stat or -1 if the stat could not be retrieved."}}},
    {.name = L"setGameClientStat",
     .version = L"4.1",
     .description = kSetStatText.text,
     .arguments = {{cvString, true, L"apiName",
                    L"The name of the stat to set. This is the API name specified in the steam/gog galaxy account."},
                   {cvInt, true, L"value", L"Stat will be set to this value."}},
     .returnValues = {{L"success", L"True if the value was set successfully, false if the operation failed."}}},
    {.name = L"resetGameClientStats",
     .version = L"4.1",
     .description = kResetStatsText.text,
     .arguments = {{cvBool, false, L"resetAchievements",
                    L"If true all achievements will be cleared, otherwise only all stats will be reset. Default "
                    L"value is false | on gog galaxy Default value is always true."}},
     .returnValues = {{L"success", L"True if the stats were cleared successfully, false if the operation failed."}}},
    {.name = L"getGameClientAchievement",
     .version = L"4.1",
     .description = kGetAchievementText.text,
     .arguments = {{cvString, true, L"apiName",
                    L"The name of the requested achievement. This is the API name specified in the steam / gog "
                    L"galaxy account."}},
     .returnValues = {{L"achievement", L"True/false depending if the achievement is set or not, false if the "
                                       L"operation failed."}}},
    {.name = L"setGameClientAchievement",
     .version = L"4.1",
     .description = kSetAchievementText.text,
     .arguments = {{cvString, true, L"apiName",
                    L"The name of the achievement to set. This is the API name specified in the steam / gog "
                    L"galaxy account."}},
     .flags = {{L"clr", L"clear", cvBool, false, L"If true the achievement will be cleared. Default value is false."}},
     .returnValues = {{L"success",
                       L"True if the achievement was set successfully, false if the operation failed."}}},
};

}  // namespace

// The span refers to the static array without copying it, so it stays valid while the program
// runs. Its length follows from the array, and a new entry needs no count changed.
std::span<const TCommandDoc> GameClientCommandDocs() { return kGameClientCommandDocs; }
