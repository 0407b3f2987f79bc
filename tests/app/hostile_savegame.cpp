// Writes a bookmark (what "-s N" loads) of a game whose saved Lua globals no player's save
// makes: global g holds a table that holds g again, a cycle.
//   hostile_savegame <game.qed> <savegame directory> <number>
#include <cstdio>
#include <cstdlib>

#include "base/membuffer.h"
#include "data/game/game_database.h"
#include "data/qelobjlist.h"
#include "files/projectfileservice.h"
#include "files/qbinwriter.h"
#include "files/savegame.h"
#include "tests/support/saved_variable.h"

namespace {

// Lua 5.3's type numbers, which the saved variables keep.
constexpr int kLuaString = 4;
constexpr int kLuaTable = 5;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <game.qed> <savegame directory> <number>\n", argv[0]);
    return 2;
  }
  InstallProjectFileService();
  TQuenvalineGame game;
  const wxFileName in(FromUTF8(argv[1]));
  if (!game.Load(in, L"", kLoadProject, kPreload, nullptr, nullptr, nullptr) ||
      !game.LoadAndUpgrade(in, L"", kContinueLoad, true, nullptr, nullptr)) {
    std::fprintf(stderr, "%s does not load\n", argv[1]);
    return 1;
  }
  const TQelObjRef global = testsupport::MakeSavedVariable(game, TQelObjRef(), "g", kLuaTable, kLuaString);
  TQelObjList cycle;
  cycle.PushBack(global.Get());
  testsupport::MakeSavedVariable(game, global, "inner", kLuaTable, kLuaString).SetLinkList(fScriptVariableItems, cycle, false);
  TMemoryBuffer image;
  InitSavegameDirectory(FromUTF8(argv[2]));
  if (!WriteBinaryProjectFile(game, L"", nullptr, true, &image) || !TMSavegame(true, std::atoi(argv[3])).WriteFile(image)) {
    std::fprintf(stderr, "the savegame was not written\n");
    return 1;
  }
  return 0;
}
