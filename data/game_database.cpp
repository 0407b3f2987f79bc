// The game's database: its 44 tables, their layouts for a data version, and a new game.
#include "data/game_database.h"

#include <memory>

#include "data/game_decls.h"
#include "data/game_tables.h"
#include "data/game_xmlnames.h"

namespace {

// Builds the game database and lays out its tables' fields for a given data version. The
// constructor registers names and tables, prepares version 200 and resets; a new game resets again
// and lets the create callback fill the game object.
constexpr int32_t kCurrentDataVersion = 200;
// Tables declared elsewhere still get a structure, without fields.
const TTableDef kNoFields{};

}  // namespace

TQuenvalineGame::TQuenvalineGame()
    : TQuenvaline(std::make_unique<TTypeGroup>(xnGame, eGame, -1, -1), kCurrentDataVersion) {
  RegisterGameXMLNames();
  ReserveTables(kGameTableCount);
  for (const TGameTableInfo& t : kGameTables)
    AddTable(t.tableXmlId, t.tableId, FromUTF8(t.enumName), FromUTF8(t.singular), FromUTF8(t.plural),
             std::make_unique<TTypeGroup>(t.objectXmlId, t.tableId, t.kind, t.from1, t.to1, t.from2, t.to2),
             t.activeObjectField);
  EndTables();
  // The layout walks the tables registered above, so it has to follow them, and Reset comes last
  // to create the game object on the finished layout.
  PrepareVersion(kCurrentDataVersion);
  Reset();
}

void TQuenvalineGame::PrepareVersion(int32_t version) {
  if (version == GetPreparedVersion()) return;
  DefineTableFields(*GetGameTypeGroup(), kGameRootDef, version, kCurrentDataVersion);
  for (TTable* table : GetTablesInOrder()) {
    const TTableDef* def = FindTableDef(table->GetId());
    DefineTableFields(*table->GetTypeGroup(), def ? *def : kNoFields, version, kCurrentDataVersion);
  }
  // Recorded once all tables are done, so that a repeated call for the same version returns at
  // once.
  SetPreparedVersion(version);
}

bool TQuenvalineGame::NewGame() {
  Reset();
  GetGameTypeGroup()->RunCreateCallback(GetGameObject());
  return true;
}
