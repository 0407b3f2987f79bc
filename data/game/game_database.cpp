// The game's database: its 44 tables, their layouts for a data version, and a new game.
#include "data/game/game_database.h"

#include <memory>

#include "base/log.h"
#include "data/game/game_decls.h"
#include "data/game/game_refs.h"
#include "data/game/game_tables.h"
#include "data/game/game_xmlnames.h"

namespace {

constexpr int32_t kCurrentDataVersion = 200;

}  // namespace

TQuenvalineGame::TQuenvalineGame()
    : TQuenvaline(std::make_unique<TTypeGroup>(xnGame, eGame, -1, -1), kCurrentDataVersion) {
  if (!RegisterGameXMLNames()) {
    LogMessage(0, L"TQuenvalineGame: the game's XML names could not be registered");
    return;
  }
  if (!RegisterGameTables(*this)) return;
  SetDataVersion(kCurrentDataVersion);
  Reset();
  valid_ = true;
}

void TQuenvalineGame::SetDataVersion(int32_t version) {
  if (version == GetPreparedVersion()) return;
  DefineTableFields(*GetGameTypeGroup(), kGameRootDef, version, kCurrentDataVersion);
  DefineGameTables(*this, version, kCurrentDataVersion);
  SetPreparedVersion(version);
}

bool TQuenvalineGame::NewGame() {
  Reset();
  GetGameTypeGroup()->RunCreateCallback(GetGameObject());
  return true;
}

void ListConditions(TQuenvaline& database, wxArrayString& out) {
  TQelObjList conditions;
  database.GetTableObjects(eConditions, conditions, false);
  ListConditions(conditions, out);
}

void ListAllValues(TQuenvaline& database, wxArrayString& out) {
  TQelObjList values;
  database.GetTableObjects(eValues, values, false);
  ListAllValues(values, out);
}
