// The declared fields of the game's tables: which fields each data version lays out, and how.
#include "data/game/game_decls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/datafield.h"
#include "data/fieldtype.h"
#include "data/game/game_tables.h"
#include "data/game/game_xmlnames.h"
#include "data/xmlnames.h"

namespace {

// Builds table groups from the declared definitions and compares them with expected results.
// Define lays a group's fields out for a loaded version against version 200, and Layout and
// Details then render the group as one flat string, so a mismatch shows up as readable text. The
// last test compares sizes, offsets and flags as numbers instead. Rendering turns field ids into
// names, so the XML names have to be registered first, which SetUp does before each test.
const char* TypeName(int32_t type) {
  switch (type) {
    case ftBool: return "bool";
    case ftInt: return "int";
    case ftString: return "string";
    case ftPath: return "path";
    case ftFloat: return "float";
    case ftPointList: return "pointlist";
    case ftLink: return "link";
    case ftLinkList: return "linklist";
    case ftBoolList: return "boollist";
    // A type without a case of its own prints as "?", which matches no expected text, so a field
    // with an unlisted type fails the comparison.
    default: return "?";
  }
}

class GameDeclsTest : public ::testing::Test {
protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body. Since this runs once per test,
  // registration has to succeed again when repeated in the same process.
  void SetUp() override { ASSERT_TRUE(RegisterGameXMLNames()); }

  // The group of def laid out for (loaded, 200).
  static TTypeGroup& Define(TTypeGroup& group, const TTableDef& def, int32_t loaded) {
    // Only the loaded version varies; the current one is fixed at 200. The group comes back by
    // reference so that the call can be nested inside Layout or Details.
    DefineTableFields(group, def, loaded, 200);
    return group;
  }

  // The field names in layout order; "?" marks an inline field the loaded version lacks,
  // "^" a field of the heap block.
  static std::string Layout(const TTypeGroup& group) {
    std::string out;
    for (const auto& f : group.GetFields()) {
      if (!out.empty()) out += ' ';
      out += GetXMLNameChars(f->GetId());
      // The heap mark wins over the activity mark: a heap field shows "^" whether or not it is
      // active, so "?" can only appear on inline fields.
      if (f->IsInHeap()) out += '^';
      else if (!f->IsActive()) out += '?';
    }
    return out;
  }

  // Name, type, ">" and the linked table's name, "/" and a kind other than 0.
  static std::string Details(const TTypeGroup& group) {
    std::string out;
    for (const auto& f : group.GetFields()) {
      if (!out.empty()) out += ' ';
      out += GetXMLNameChars(f->GetId());
      out += ':';
      out += TypeName(f->GetType());
      // When the link table is not one of the game's tables the lookup gives null and the ">" part
      // is left out, which is why ActionFixture renders as "ActionFixture:link" alone.
      if (const TGameTableInfo* linked = FindGameTable(f->GetLinkTable()))
        out += std::string(">") + linked->plural;
      if (f->GetKind() != 0) out += "/" + std::to_string(f->GetKind());
    }
    return out;
  }
};

// One expected layout shared by all the loaded versions listed with it.
struct LayoutCase {
  int32_t table;
  std::vector<int32_t> versions;
  const char* layout;
};

// Neighbouring rows of a table show where its layout changes. ActionPartString is inactive at 99
// and active from 150, while ActionPartDisabled only becomes active at 200. A field that the
// current version dropped behaves differently: ConditionCondition1 sits in the heap block up to
// 171 and is missing from the layout at 200.
const LayoutCase kLayouts[] = {
    {eActions, {99, 150, 171, 200},
     "ActionExecutionType ActionFixture ActionCommand ActionActionParts"},
    {eActiveActions, {99, 150, 171, 200},
     "ActionSavedObject ActionActionPartStarted ActionActionPartIndex "
     "ActionContinueWaitForEndIfElse ActionTimerStarted ActionPauseTime ActionSavedValue"},
    {eActionParts, {99},
     "ActionPartCommand ActionPartLink ActionPartPath ActionPartInt ActionPartAltLink "
     "ActionPartAltInt ActionPartAltInt2 ActionPartString? ActionPartDisabled?"},
    {eActionParts, {150, 171},
     "ActionPartCommand ActionPartLink ActionPartPath ActionPartInt ActionPartAltLink "
     "ActionPartAltInt ActionPartAltInt2 ActionPartString ActionPartDisabled?"},
    {eActionParts, {200},
     "ActionPartCommand ActionPartLink ActionPartPath ActionPartInt ActionPartAltLink "
     "ActionPartAltInt ActionPartAltInt2 ActionPartString ActionPartDisabled"},
    {eActionAreas, {99}, "ActionAreaPolygon? ActionAreaActions?"},
    {eActionAreas, {150, 171, 200}, "ActionAreaPolygon ActionAreaActions"},
    {eAreaActions, {99}, "AreaActionCharacter? AreaActionExecuteAlways? AreaActionAction?"},
    {eAreaActions, {150, 171, 200}, "AreaActionCharacter AreaActionExecuteAlways AreaActionAction"},
    {eConditions, {99, 150, 171},
     "ConditionIsVariable ConditionValue ConditionReturnNegate ConditionCondition1Negate^ "
     "ConditionCondition2Negate^ ConditionOperator ConditionCondition1^ ConditionCondition2^ "
     "ConditionConditions? ConditionConditionsNegate?"},
    {eConditions, {200},
     "ConditionIsVariable ConditionValue ConditionReturnNegate ConditionOperator "
     "ConditionConditions ConditionConditionsNegate"},
    // A savegame field of versions 37 to 42 only; the kind-2 fields take the later start of
    // their two ranges.
    {eValues, {40},
     "ValueInt? ValueRandom ValueRandomMin ValueRandomMax ValueString? ValueCurrent^ ValueFloat?"},
    {eValues, {99}, "ValueInt ValueRandom ValueRandomMin ValueRandomMax ValueString? ValueFloat?"},
    {eValues, {150, 171},
     "ValueInt ValueRandom ValueRandomMin ValueRandomMax ValueString ValueFloat?"},
    {eValues, {200}, "ValueInt ValueRandom ValueRandomMin ValueRandomMax ValueString ValueFloat"},
    {eWaySystems, {99, 150, 171, 200}, "WaySystemBorder WaySystemPoints"},
};

TEST_F(GameDeclsTest, EachVersionLaysOutItsFields) {
  for (const LayoutCase& c : kLayouts) {
    const TTableDef* def = FindTableDef(c.table);
    // Has to be fatal, because the definition is dereferenced in the loop below.
    ASSERT_NE(def, nullptr) << c.table;
    for (int32_t version : c.versions) {
      // A fresh group for each version, so no result can depend on the layout of the version
      // before it.
      TTypeGroup group(FindGameTable(c.table)->objectXmlId, c.table, 0, -1, -1, -1, -1);
      EXPECT_EQ(Layout(Define(group, *def, version)), c.layout)
          << FindGameTable(c.table)->plural << " at " << version;
    }
  }
}

TEST_F(GameDeclsTest, CurrentFieldsHaveTheirTypesLinksAndKinds) {
  // Details shows neither heap placement nor activity, so these rows pin down only name, type,
  // link table and kind, in layout order.
  const struct {
    const TTableDef* def;
    const char* details;
  } cases[] = {
      {&kActionsDef,
       "ActionExecutionType:int ActionFixture:link ActionCommand:link "
       "ActionActionParts:linklist>ActionParts"},
      {&kActiveActionsDef,
       "ActionSavedObject:link/1 ActionActionPartStarted:bool/1 ActionActionPartIndex:int/1 "
       "ActionContinueWaitForEndIfElse:int/1 ActionTimerStarted:bool/1 ActionPauseTime:int/1 "
       "ActionSavedValue:int/1"},
      {&kActionPartsDef,
       "ActionPartCommand:int ActionPartLink:link ActionPartPath:path ActionPartInt:int "
       "ActionPartAltLink:link ActionPartAltInt:int ActionPartAltInt2:int "
       "ActionPartString:string ActionPartDisabled:bool"},
      {&kActionAreasDef, "ActionAreaPolygon:pointlist ActionAreaActions:linklist>AreaActions"},
      {&kAreaActionsDef,
       "AreaActionCharacter:link>Characters AreaActionExecuteAlways:bool "
       "AreaActionAction:link>Actions"},
      {&kConditionsDef,
       "ConditionIsVariable:bool ConditionValue:bool/2 ConditionReturnNegate:bool "
       "ConditionOperator:int ConditionConditions:linklist>Conditions "
       "ConditionConditionsNegate:boollist"},
      {&kValuesDef,
       "ValueInt:int/2 ValueRandom:bool ValueRandomMin:int ValueRandomMax:int "
       "ValueString:string/2 ValueFloat:float/2"},
      {&kWaySystemsDef, "WaySystemBorder:pointlist WaySystemPoints:linklist>Points"},
      {&kClipboardRootDef,
       "ClipboardObjects:linklist ClipboardParentTable:int ClipboardParentField:int"},
  };
  for (const auto& c : cases) {
    // The ids can be 0 because Details reads nothing from the group but its fields.
    TTypeGroup group(0, 0, 0, -1, -1, -1, -1);
    EXPECT_EQ(Details(Define(group, *c.def, 200)), c.details);
  }
}

TEST_F(GameDeclsTest, ReturningToTheCurrentVersionRestoresTheLayout) {
  for (const TGameTableInfo& t : kGameTables) {
    const TTableDef* def = FindTableDef(t.tableId);
    // Tables without a declared definition have no layout to restore and are skipped.
    if (!def) continue;
    SCOPED_TRACE(t.plural);
    std::unique_ptr<TTypeGroup> made = CreateTableGroup(t);
    TTypeGroup& group = *made;
    EXPECT_EQ(group.GetXmlNameId(), t.objectXmlId);
    EXPECT_EQ(group.GetKind(), t.kind);
    // The lambda holds the group by reference, so each call reads its state at that moment. Both
    // sizes come first, then four numbers per field, with the flags stored as 0 or 1.
    auto snapshot = [&group] {
      std::vector<int32_t> out{group.GetInlineSize(), group.GetHeapSize()};
      for (const auto& f : group.GetFields()) {
        out.insert(out.end(), {f->GetId(), f->GetOffset(), f->IsInHeap(), f->IsActive()});
      }
      return out;
    };
    Define(group, *def, 200);
    const std::vector<int32_t> current = snapshot();
    // With the loaded and current versions equal, no field exists only in the old data, so the
    // heap block must be empty.
    EXPECT_EQ(group.GetHeapSize(), 0);
    // The detour through an older version can add heap fields and inactive ones. Laying out for
    // 200 again must drop every trace of them, or objects would be read at the wrong offsets.
    Define(group, *def, 120);
    Define(group, *def, 200);
    EXPECT_EQ(snapshot(), current);
  }
}

}  // namespace
