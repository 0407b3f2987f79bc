// The game database: its 44 registered tables, its layout per data version, area actions and listings.
#include "data/game/game_database.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/game/game_actions.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/typegroup.h"

namespace {

// Field ids and sizes of every group, the game object's first.
std::vector<std::vector<int32_t>> Layout(TQuenvalineGame& db) {
  std::vector<std::vector<int32_t>> out;
  auto add = [&](const TTypeGroup& g) {
    // Each entry starts with the inline and heap sizes, followed by the field ids in order. Two
    // layouts are equal only if sizes, fields and field order all agree.
    std::vector<int32_t> ids{g.GetInlineSize(), g.GetHeapSize()};
    for (const auto& f : g.GetFields()) ids.push_back(f->GetId());
    out.push_back(ids);
  };
  // The game object's group belongs to no registered table, so the loop over the tables would miss
  // it.
  add(*db.GetGameTypeGroup());
  for (TTable* t : db.GetTablesInOrder()) add(*t->GetTypeGroup());
  return out;
}

TEST(QuenvalineGame, RegistersEveryTableUnderItsNamesAndIds) {
  TQuenvalineGame db;
  ASSERT_TRUE(db.IsValid());
  ASSERT_EQ(db.GetTableCount(), kGameTableCount);
  for (int32_t i = 0; i < kGameTableCount; ++i) {
    const TGameTableInfo& row = kGameTables[i];
    SCOPED_TRACE(row.plural);
    // Registration order has to follow the rows of kGameTables exactly; looking a table up by its
    // id would not notice two swapped rows.
    EXPECT_EQ(db.GetTablesInOrder()[i]->GetId(), row.tableId);
    TTable* table = nullptr;
    ASSERT_TRUE(db.GetTable(row.tableId, table));
    EXPECT_EQ(table->GetXmlNameId(), row.tableXmlId);
    EXPECT_EQ(db.GetTableIdByQelName(FromUTF8(row.enumName), false), row.tableId);
    EXPECT_EQ(db.GetTableIdBySingularName(FromUTF8(row.singular), false), row.tableId);
    EXPECT_EQ(db.GetTableIdByPluralName(FromUTF8(row.plural), false), row.tableId);
    EXPECT_EQ(db.GetTableIdByXmlName(row.tableXmlId, false), row.tableId);
    EXPECT_EQ(db.GetTableQelName(row.tableId, false), std::string("e") + row.plural);
    const TTypeGroup& group = *table->GetTypeGroup();
    EXPECT_EQ(group.GetXmlNameId(), row.objectXmlId);
    EXPECT_EQ(group.GetKind(), row.kind);
    // The first argument of IsStoredIn selects the range: false for range 1, true for range 2.
    // Kind 0 is stored under range 1 only, kind 1 under range 2 only, kind 2 under both.
    EXPECT_EQ(group.IsStoredIn(false, row.from1), row.kind != 1);
    // An open start is -1, which is no usable version, so 200 stands in for it.
    EXPECT_EQ(group.IsStoredIn(true, row.from2 < 0 ? 200 : row.from2), row.kind != 0);
    // Only a row with a real lower bound has a version before it to test. Cursors start at 15, so
    // version 14 must be refused.
    if (row.from1 > 0) {
      EXPECT_FALSE(group.IsStoredIn(false, row.from1 - 1));
    }
  }
  EXPECT_EQ(db.GetTablesInOrder()[0]->GetId(), eLoadings);
  EXPECT_EQ(db.GetPreparedVersion(), 200);
  ASSERT_NE(db.GetGameObject(), nullptr);
  // Table id -1 marks the game object as lying outside the registered tables, whose ids start at
  // 0.
  EXPECT_EQ(db.GetGameObject()->GetKey(), TObjectKey(1, -1));
}

TEST(QuenvalineGame, DataVersionSwitchRestoresTheCurrentLayout) {
  TQuenvalineGame db;
  const auto current = Layout(db);
  TTypeGroup& particles = *db.FindTable(eParticles)->GetTypeGroup();
  EXPECT_EQ(particles.FindField(fParticleXPos), nullptr);  // ended before 200
  db.SetDataVersion(120);
  EXPECT_EQ(db.GetPreparedVersion(), 120);
  EXPECT_NE(particles.FindField(fParticleXPos), nullptr);
  // The layout must really differ at 120, otherwise the equality after the return to 200 would
  // prove nothing.
  EXPECT_NE(Layout(db), current);
  db.PrepareVersion(200);
  EXPECT_EQ(Layout(db), current);
}

TEST(QuenvalineGame, AreaActionOwnsAnAreaActionTypedActionForAnyCharacter) {
  TQuenvalineGame db;
  TQelObjRef area = db.CreateObject(eActionAreas, db.GetGameObjectRef(), -1, false);
  TQelObjRef areaAction = db.CreateObject(eAreaActions, area, 675, false);
  // The test never creates an action: creating the area action has to bring one along, already
  // linked and with the area action as its parent.
  TQuenvalineObject* action = areaAction.Get()->GetLink(fAreaActionAction);
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->GetKey().tableId, eActions);
  EXPECT_EQ(action->GetParent(), areaAction.Get());
  EXPECT_EQ(action->GetInt(fActionExecutionType), kExecutionTypeAreaEnter);
  EXPECT_EQ(areaAction.Get()->GetLink(fAreaActionCharacter), db.GetAnyObject());
  // Exactly one action may exist, so creation leaves no spare one behind in the table.
  EXPECT_EQ(db.GetTableObjectCount(eActions), 1);
}

TEST(QuenvalineGame, ListingsReadTheirTables) {
  TQuenvalineGame db;
  wxArrayString lines;
  ListAllValues(db, lines);
  ListConditions(db, lines);
  // Both listings append to the same array, one line each for an empty table. Neither clears what
  // the other wrote, hence the clear() before the next listing.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], L"This Game Has No Values");
  EXPECT_EQ(lines[1], L"This Game Has No Conditions");
  db.CreateObject(eValues, TQelObjRef(), -1, false).SetName("Score");
  lines.clear();
  ListAllValues(db, lines);
  // With one value there is a line ahead of the entry, so the name is looked for in lines[1],
  // anywhere within the line.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(std::wstring(lines[1].c_str()).find(L"Score"), std::wstring::npos);
}

}  // namespace
