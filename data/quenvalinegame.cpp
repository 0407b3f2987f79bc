// The game database: registering the game's tables and defining their fields per version.
#include "data/quenvalinegame.h"

#include "base/log.h"
#include "data/game_decls.h"
#include "data/game_refs.h"
#include "data/game_tables.h"
#include "data/game_xmlnames.h"

namespace {

// Builds the schema of the game database: the constructor registers XML names and tables, defines
// their fields for the current version and resets to an empty game. Later version changes redefine
// the fields of the game group and each table through the same helper.
constexpr int32_t kCurrentVersion = 200;

void DefineFields(TTypeGroup& group, const TTableDef* def, int32_t version) {
  if (def)
    DefineTableFields(group, *def, version, kCurrentVersion);
  else
    group.BeginFields(version, kCurrentVersion);
}

}  // namespace

TQuenvalineGame::TQuenvalineGame()
    : TQuenvaline(std::make_unique<TTypeGroup>(xnGame, -1, -1, -1), kCurrentVersion) {
  if (!RegisterGameXMLNames()) {
    LogMessage(0, L"TQuenvalineGame: the game's XML names could not be registered");
    return;
  }
  ReserveTables(kGameTableCount);
  for (const TGameTableInfo& t : kGameTables) {
    // A refused table ends construction early and leaves valid_ false.
    if (!AddTable(t.tableXmlId, t.tableId, FromUTF8(t.enumName), FromUTF8(t.singular),
                  FromUTF8(t.plural), CreateTableGroup(t), t.activeObjectField))
      return;
  }
  EndTables();
  // The layout comes before Reset, so that objects created there have storage for their fields.
  SetDataVersion(kCurrentVersion);
  Reset();
  valid_ = true;
}

void TQuenvalineGame::SetDataVersion(int32_t version) {
  // Repeated calls cost nothing. The prepared version starts at 0, so the constructor's call with
  // 200 does the work.
  if (version == GetPreparedVersion()) return;
  DefineFields(*GetGameTypeGroup(), &kGameRootDef, version);
  for (TTable* table : GetTablesInOrder()) DefineFields(*table->GetTypeGroup(), FindTableDef(table->GetId()), version);
  SetPreparedVersion(version);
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
