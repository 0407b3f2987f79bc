// The console's list rows: sound and bus texts, object rows with their marks, the search filter
// and its highlighted ranges, value texts and what a selection tells the listeners.
#include "devtools/console/window/console_providers.h"
#include "devtools/console/window/searchable_provider.h"

#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/qelobjlist.h"
#include "devtools/debugger/script_error_log.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/text_box.h"
#include "sound/engine/mixbus.h"

#include <gtest/gtest.h>

namespace {

// Checks the row texts, search results and selection notices of the console's lists by calling the
// providers and text functions directly, without a window or a frame. SetObjects filters a list of
// objects through a search box's text and keeps the highlight ranges row by row beside the result;
// the tests read both. A provider passed to a list box is created with new and left to the box,
// while those without one live on the stack.
TEST(SoundRows, SoundAndBusTextsFollowTheirFormats) {
  SoundRowFigures sound;
  sound.name = "door";
  sound.volume = 80;
  sound.fadeFactor = 0.5f;
  sound.volumeFactor = 0.5f;
  sound.positionMs = 1500;
  sound.lengthMs = 3000;
  // The second volume is 80 * 0.5 * 0.5 = 20, and the times are in seconds. Flags that are not set
  // leave blanks, and the comparison is exact to the last one.
  EXPECT_EQ(SoundRowText(sound), "door 80.00 20.00 1.5 3.0   ");
  sound.looping = true;
  sound.atEnd = true;
  EXPECT_EQ(SoundRowText(sound), "door 80.00 20.00 1.5 3.0  loop through ");
  sound.fading = true;
  sound.fadeTarget = 1;
  sound.fadeElapsedMs = 250;
  sound.fadeDurationMs = 1000;
  EXPECT_EQ(SoundRowText(sound), "door 80.00 20.00 1.5 3.0  loop through 1.000000 250/1000 0.500000");

  BusRowFigures bus;
  bus.name = "music";
  bus.depth = 2;
  bus.gain = 0.5f;
  bus.lowPass = 22000;
  // Three blanks for each level of depth; the times are missing because the bus has no source.
  EXPECT_EQ(BusRowText(bus), "      music 0.50 1.00 0.00 22000.00");
  bus.depth = 0;
  bus.hasSource = true;
  bus.positionMs = 250;
  bus.lengthMs = 61000;
  // 0.25 seconds is a tie that goes to the even digit, giving 0.2.
  EXPECT_EQ(BusRowText(bus), "music 0.50 1.00 0.00 22000.00 0.2 61.0");
}

TEST(SoundRows, TheBusTreeIsWalkedDepthFirstOneLevelDeeperEachStep) {
  soundengine::MixBus root;
  root.name = "master";
  auto music = std::make_unique<soundengine::MixBus>();
  music->name = "music";
  music->AddChild(std::make_unique<soundengine::MixBus>());
  music->children.back()->name = "theme";
  root.AddChild(std::move(music));
  root.AddChild(std::make_unique<soundengine::MixBus>());
  root.children.back()->name = "speech";
  std::vector<BusRowFigures> rows;
  AppendBusTree(rows, root, 0);
  ASSERT_EQ(rows.size(), 4u);
  const std::pair<const char*, int> expected[] = {{"master", 0}, {"music", 1}, {"theme", 2}, {"speech", 1}};
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].name, expected[i].first);
    EXPECT_EQ(rows[i].depth, expected[i].second);
  }

  SoundDataProvider provider;
  provider.SetRows({SoundRowFigures{}}, rows);
  // The sounds come first, so row 3 is the bus at index 2, and at depth 2 its text starts with six
  // blanks. A row past the end gives an empty text, not null.
  EXPECT_EQ(provider.GetCount(), 5);
  EXPECT_EQ(provider.GetSoundCount(), 1u);
  EXPECT_EQ(std::string(provider.GetText(3)).substr(0, 11), "      theme");
  EXPECT_STREQ(provider.GetText(5), "");
}

class ObjectRows : public testing::Test {
protected:
  TQelObjRef Add(int32_t table, const char* name) {
    TQelObjRef object = db.CreateObject(table, TQelObjRef(), -1, false);
    object.SetName(TCharString(name));
    list.PushBack(object, false);
    return object;
  }
  TQuenvalineGame db;
  TQelObjList list;
};

TEST_F(ObjectRows, TheSearchKeepsNamesThatHoldItAndHighlightsExactMatches) {
  Add(eScenes, "Door");
  Add(eScenes, "Front door");
  Add(eScenes, "Floor");
  auto* provider = new SearchableQelObjProvider;
  ListBox box(provider);
  TextBox search;
  search.SetText("door");
  provider->SetObjects(list, &search);
  ASSERT_EQ(provider->GetCount(), 2);
  EXPECT_STREQ(provider->GetText(0), "Door");
  EXPECT_STREQ(provider->GetText(1), "Front door");
  // The filter ignores case but the highlight does not, so "Door" is kept with no range. In "Front
  // door" the match starts at byte 6 and ends before byte 10.
  EXPECT_TRUE(provider->matchRanges[0].empty());
  EXPECT_EQ(provider->matchRanges[1], (std::vector<MatchRange>{{6, 10}}));

  provider->SetObjects(list, nullptr);
  EXPECT_EQ(provider->GetCount(), 3);
  for (const std::vector<MatchRange>& ranges : provider->matchRanges) EXPECT_TRUE(ranges.empty());
}

TEST_F(ObjectRows, TenThousandObjectsFilterToTheNamesThatHoldTheText) {
  int expected = 0;
  for (int i = 0; i < 10000; ++i) {
    const std::string name = "Object " + std::to_string(i);
    Add(eObjects, name.c_str());
    // Counted separately with a plain find, which gives 280 names: of the 10000 strings of four
    // digits, 9720 have no 77.
    expected += name.find("77") != std::string::npos ? 1 : 0;
  }
  auto* provider = new SearchableQelObjProvider;
  ListBox box(provider);
  TextBox search;
  search.SetText("77");
  provider->SetObjects(list, &search);
  EXPECT_EQ(provider->GetCount(), expected);
  EXPECT_EQ(provider->matchRanges.size(), static_cast<size_t>(expected));
}

TEST(SearchText, FoldingAndRangesOnAnyBytes) {
  struct Case {
    const char* name;
    const char* search;
    bool contained;
    // Byte offsets, the end not included. "aa" is found in "aaa" at 0 and 1 and merged into 0 to
    // 3, while the two "ab" that only touch stay apart.
    std::vector<MatchRange> ranges;
  } cases[] = {
      {"aaa", "aa", true, {{0, 3}}},  // overlapping occurrences are one range
      {"abab", "ab", true, {{0, 2}, {2, 4}}},
      {"DOOR", "door", true, {}},
      {"\xC3\x84pfel", "\xC3\xA4", false, {}},  // only ASCII letters fold
      {"\xFF\xFE\x80", "\xFE", true, {{1, 2}}},
      {"x\xC3", "\xC3\xA4", false, {}},  // a cut character
      {"", "a", false, {}},
      {"name", "", true, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ContainsFolded(c.name, c.search), c.contained) << c.name << " / " << c.search;
    EXPECT_EQ(FindMatchRanges(c.name, c.search), c.ranges) << c.name << " / " << c.search;
  }
}

TEST(SearchText, ValueNumbers) {
  // A fraction in the float selects two decimals; one as small as 0.005 counts as whole, and the
  // integer is shown instead. The last case shows that only the float's fraction decides, not its
  // distance from the integer.
  struct Case {
    int32_t valueInt;
    float valueFloat;
    const char* text;
  } cases[] = {
      {3, 3.25f, "3.25"}, {3, 3.005f, "3"},  {0, -0.5f, "-0.50"}, {-12, -12.0f, "-12"},
      {0, 0.0f, "0"},     {0, -0.005f, "0"}, {-1, -1.5f, "-1.50"}, {-2147483647 - 1, 0.0f, "-2147483648"},
  };
  for (const Case& c : cases) EXPECT_EQ(ValueNumberText(c.valueInt, c.valueFloat), c.text) << c.valueFloat;
}

TEST_F(ObjectRows, SelectionsTellTheListenersOneObjectOrANullHandle) {
  Add(eValues, "a");
  Add(eValues, "b");
  auto* provider = new SearchableQelObjProvider;
  ListBox box(provider);
  provider->SetObjects(list, nullptr);
  std::vector<std::string> told;
  for (int i = 0; i < 2; ++i)
    provider->selectionListeners.push_back(
        [&told](TQelObjRef object) { told.push_back(object.IsNull() ? "null" : object.GetName().CStr()); });
  // This alone tells nobody; the first two entries come from the call below, one for each
  // listener. Two selected rows are not one object, so they give a null handle.
  box.Select(1);
  provider->SelectionChanged({1});
  provider->SelectionChanged({0, 1});
  EXPECT_EQ(told, (std::vector<std::string>{"b", "b", "null", "null"}));
}

TEST_F(ObjectRows, ObjectRowsMakeRoomForTheirMarkEvenWithoutACurrentRow) {
  auto* provider = new QelObjProvider;
  ListBox box(provider);
  provider->objects.push_back(Add(eObjects, "key"));
  box.paddingLeft = 2;
  provider->DrawRowExtra(0, box.itemStyle, false, false, {0, 0, 100, 20});
  EXPECT_EQ(box.paddingLeft, kIconRowPadding);
  EXPECT_STREQ(provider->GetText(0), "key");
}

TEST(ErrorRows, TheFirstSelectedRowReachesEveryListenerOnce) {
  ScriptErrorEntry entry;
  entry.message = "controller:3: attempt to call a nil value";
  GetScriptErrorLog().Add(entry);
  ExceptionsProvider provider;
  ASSERT_GE(provider.GetCount(), 1);
  // The log is shared and may already hold entries, so the new one is looked for in the last row.
  EXPECT_STREQ(provider.GetText(provider.GetCount() - 1), "controller:3: attempt to call a nil value");
  std::vector<int> heard;
  provider.selectionListeners.push_back([&heard](int row) { heard.push_back(row); });
  provider.selectionListeners.push_back([&heard](int row) { heard.push_back(100 + row); });
  // Of several rows only the first is passed on. The empty selection and the row -1 below reach
  // nobody.
  provider.SelectionChanged({2, 5});
  provider.SelectionChanged({});
  provider.SelectionChanged({-1});
  EXPECT_EQ(heard, (std::vector<int>{2, 102}));
}

}  // namespace
