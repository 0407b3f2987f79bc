// The game's table list: names against the XML names, kinds and ranges, registration order.
#include "data/game/game_tables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/game/game_xmlnames.h"
#include "data/xmlnames.h"

namespace {

// Each row as the table list writes it: id, plural, kind, range 1, range 2 ("a..b", "a..",
// "..b" or "all"), active-object field, flag.
struct ExpectedTable {
  int32_t id;
  const char* plural;
  // 0 means stored under range 1 only, 1 under range 2 only, 2 under both. A range the kind does
  // not use reads "all" here, so "all" alone does not mean that the table is stored: Fonts has
  // "all" twice but is kind 0.
  int32_t kind;
  const char* range1;
  const char* range2;
  // The field id of the saved-object link, or -1 for tables that have none. Only the three Active
  // tables carry one.
  int32_t activeField;
  int32_t flag;
};

// Written out by hand and sorted by id, independently of kGameTables, so that a change to a row
// there has to be repeated here. Registration order is different and has its own test below.
const ExpectedTable kExpected[] = {
    {0, "Characters", 2, "all", "all", -1, 0},
    {1, "Interfaces", 2, "1..", "100..", -1, 0},
    {2, "Buttons", 0, "all", "all", -1, 0},
    {3, "Fonts", 0, "all", "all", -1, 0},
    {4, "Scenes", 2, "1..", "43..", -1, 0},
    {5, "Points", 0, "all", "all", -1, 0},
    {6, "Objects", 2, "1..", "100..", -1, 0},
    {7, "Actions", 0, "all", "all", -1, 0},
    {8, "ActionParts", 0, "all", "all", -1, 0},
    {9, "Animations", 0, "all", "all", -1, 0},
    {10, "Conditions", 2, "all", "all", -1, 0},
    {11, "Dialogs", 0, "all", "all", -1, 0},
    {12, "DialogParts", 2, "all", "all", -1, 0},
    {13, "Sprites", 0, "all", "all", -1, 0},
    {14, "Texts", 0, "all", "all", -1, 0},
    {15, "Cursors", 0, "15..", "all", -1, 0},
    {16, "CommentSets", 0, "23..", "all", -1, 0},
    {17, "Outfits", 2, "23..", "100..", -1, 0},
    {18, "Languages", 0, "23..", "all", -1, 1},
    {19, "TextLanguages", 0, "23..165", "all", -1, 0},
    {20, "Values", 2, "24..", "all", -1, 0},
    {21, "Loadings", 0, "26..", "all", -1, 1},
    {22, "Particles", 0, "41..", "all", -1, 0},
    {23, "ParticleContainers", 0, "41..", "all", -1, 0},
    {24, "ActiveTexts", 1, "all", "all", 624, 0},
    {25, "ActiveActions", 1, "all", "all", 625, 0},
    {26, "ActiveAnimations", 1, "all", "all", 626, 0},
    {27, "CommentSetEntries", 0, "48..", "all", -1, 0},
    {28, "AnimationFrames", 0, "54..", "all", -1, 0},
    {29, "WaySystems", 0, "99..", "all", -1, 0},
    {30, "Scripts", 0, "100..", "all", -1, 0},
    {31, "InterfaceClasses", 0, "114..", "all", -1, 0},
    {32, "ActionAreas", 0, "120..", "all", -1, 0},
    {33, "AreaActions", 0, "120..", "all", -1, 0},
    {34, "ScriptVariables", 1, "all", "133..", -1, 0},
    {35, "Models", 2, "140..143", "140..145", -1, 0},
    {36, "Shaders", 2, "181..", "all", -1, 0},
    {37, "AudioBusses", 2, "184..", "all", -1, 0},
    {38, "Events", 2, "184..", "all", -1, 0},
    {39, "Plugins", 2, "189..", "all", -1, 0},
    {40, "BlockContainers", 2, "192..", "all", -1, 0},
    {41, "Blocks", 2, "192..", "all", -1, 0},
    {42, "Curves", 2, "196..", "all", -1, 0},
    {43, "Components", 2, "197..", "all", -1, 0},
};

// "a..b" into (a, b) with -1 for a missing bound; "all" is (-1, -1).
std::pair<int32_t, int32_t> ParseRange(const std::string& text) {
  // This has to come first: "all" contains no "..", so the code below would pass the whole word to
  // std::stoi, which throws.
  if (text == "all") return {-1, -1};
  const size_t dots = text.find("..");
  const std::string from = text.substr(0, dots), to = text.substr(dots + 2);
  // An empty side becomes -1. "23..165" gives (23, 165), "15.." gives (15, -1), and "..b" would
  // give (-1, b).
  return {from.empty() ? -1 : std::stoi(from), to.empty() ? -1 : std::stoi(to)};
}

class GameTablesTest : public ::testing::Test {
protected:
  // A fatal failure in SetUp keeps the test body from running, so no row is compared against a
  // half-filled registry.
  void SetUp() override { ASSERT_TRUE(RegisterGameXMLNames(names)); }
  // Each test fills a registry of its own and leaves the process-wide one alone.
  TXmlNameRegistry names;
};

TEST_F(GameTablesTest, EveryRowMatchesItsNamesKindAndRanges) {
  for (const ExpectedTable& e : kExpected) {
    SCOPED_TRACE(e.plural);
    const TGameTableInfo* t = FindGameTable(e.id);
    // Fatal because the lines below dereference t. It also ends the test, so rows after a missing
    // table are not checked in that run.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->tableId, e.id);
    EXPECT_STREQ(t->plural, e.plural);
    // The enum name is the plural with an "e" in front, as in "eScenes" for "Scenes".
    EXPECT_EQ(std::string(t->enumName), std::string("e") + e.plural);
    // The names are the XML names of the table and of one of its objects.
    EXPECT_STREQ(names.GetNameChars(t->tableXmlId), t->plural);
    EXPECT_STREQ(names.GetNameChars(t->objectXmlId), t->singular);
    EXPECT_EQ(t->kind, e.kind);
    // Both bounds are compared as a pair, with -1 for an open end on either side.
    EXPECT_EQ(std::make_pair(t->from1, t->to1), ParseRange(e.range1));
    EXPECT_EQ(std::make_pair(t->from2, t->to2), ParseRange(e.range2));
    EXPECT_EQ(t->activeObjectField, e.activeField);
    EXPECT_EQ(t->flag, e.flag);
  }
  // The active-object fields are the saved-object links of the active records.
  EXPECT_STREQ(names.GetNameChars(FindGameTable(eActiveTexts)->activeObjectField),
               "TextSavedObject");
  EXPECT_STREQ(names.GetNameChars(FindGameTable(eActiveActions)->activeObjectField),
               "ActionSavedObject");
  EXPECT_STREQ(names.GetNameChars(FindGameTable(eActiveAnimations)->activeObjectField),
               "AnimationSavedObject");
}

TEST_F(GameTablesTest, LoadingsFirstThenTheOthersByIdAndEveryNameOnce) {
  // Loadings has id 21 but is registered first, which shifts the tables with lower ids back by one
  // place.
  EXPECT_EQ(kGameTables[0].tableId, eLoadings);
  std::set<std::string> seen;
  for (int32_t i = 1; i < kGameTableCount; ++i) {
    // Positions 1 to 21 hold ids 0 to 20, and from position 22 on the id equals the position.
    // Position 21 holds Values (20) and position 22 holds Particles (22).
    const int32_t expected = i <= eLoadings ? i - 1 : i;
    EXPECT_EQ(kGameTables[i].tableId, expected) << i;
  }
  for (const TGameTableInfo& t : kGameTables) {
    // One set takes all three kinds of name, so a singular that equals another table's plural is
    // caught as well as a plain duplicate.
    EXPECT_TRUE(seen.insert(t.enumName).second) << t.enumName;
    EXPECT_TRUE(seen.insert(t.singular).second) << t.singular;
    EXPECT_TRUE(seen.insert(t.plural).second) << t.plural;
    // The addresses are compared: the lookup must return the row inside kGameTables, not a copy of
    // it.
    EXPECT_EQ(FindGameTable(t.tableId), &t);
  }
  EXPECT_EQ(kGameTables[kGameTableCount - 1].tableId, eComponents);
  EXPECT_EQ(FindGameTable(-1), nullptr);
  // 44 is the first id past Components (43). Ids outside the table on either side give null and
  // not a neighbouring row.
  EXPECT_EQ(FindGameTable(44), nullptr);
}

}  // namespace
