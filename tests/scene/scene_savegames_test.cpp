// The savegame slots of a menu scene: the initial page, scrolling, loading and selection.
#include "scene/savegame_slots.h"
#include "tests/scene/scene_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using runscene::RunningSceneFixture;

// Stands in for a slot and writes its placing and drawing to the store's log. The log is held by
// reference, so the store has to outlive its slots.
struct FakeSlot : TSavegameSlot {
  FakeSlot(int32_t number, std::vector<std::string>& log) : number(number), log(log) {}
  int32_t GetNumber() const override { return number; }
  void SetLoaded(bool load) override { loaded = load; }
  void PlaceNameText(const TRect& area) override { log.push_back(std::to_string(number) + " at " + std::to_string(area.x)); }
  void DrawPicture(const RTransform&) override { log.push_back(std::to_string(number) + " picture"); }
  // A null font is logged as "no font", which lets a test without a menu font still see the call.
  void DrawName(TQuenvalineObject* font) override { log.push_back(std::to_string(number) + (font ? " name" : " no font")); }
  int32_t number;
  bool loaded = false;
  std::vector<std::string>& log;
};

struct FakeStore : TSavegameStore {
  bool ListSavegameNumbers(std::vector<int32_t>& out) override {
    out = numbers;
    // An empty list is reported as false, as if nothing could be listed.
    return !numbers.empty();
  }
  std::unique_ptr<TSavegameSlot> CreateSlot(int32_t number, const TSize& size) override {
    sizes.push_back(size);
    return std::make_unique<FakeSlot>(number, log);
  }
  std::vector<int32_t> numbers;
  std::vector<TSize> sizes;
  std::vector<std::string> log;
};

class SavegamesTest : public RunningSceneFixture {
protected:
  SavegamesTest() { context.savegames = &store; }
  // The store is a member of this class and is destroyed before the base fixture's scene. Ending
  // the scene here keeps its slots from outliving the log they refer to.
  ~SavegamesTest() override { scene.reset(); }
  /// A menu scene with areas 100 px apart and the given savegames on disk.
  void StartMenu(int32_t saves, int32_t areas, int32_t step) {
    sceneData->SetBool(fSceneIsMenu, true, smAlways);
    sceneData->SetInt(fSceneSavegameScrollStep, step, smAlways);
    std::vector<TRect> rects;
    // Areas are 80 wide but start 100 apart, which leaves gaps of 20: x 105 lies in area 1, x 90
    // in none.
    for (int32_t i = 0; i < areas; ++i) rects.emplace_back(100 * i, 0, 80, 60);
    sceneData->SetRectList(fSceneSavegameAreas, rects, smAlways);
    // Numbers are appended, so a test that starts more than one menu has to clear the list first.
    for (int32_t i = 0; i < saves; ++i) store.numbers.push_back(i + 1);
    StartScene();
  }
  std::vector<bool> Loaded() const {
    std::vector<bool> loaded;
    // The cast holds because CreateSlot() makes nothing but FakeSlots.
    for (const auto& slot : scene->GetSavegameSlots()) loaded.push_back(static_cast<FakeSlot&>(*slot).loaded);
    return loaded;
  }

  FakeStore store;
};

// The expected scroll is the first multiple of the step's magnitude from which the areas reach the
// last save. For 7 saves, 4 areas and step 2, 2 + 4 = 6 is short and 4 + 4 = 8 is enough, giving
// 4. Without areas, step 3 runs on to 9. Step 0 stays at 0, and the magnitude of INT32_MIN is
// capped at INT32_MAX.
TEST_F(SavegamesTest, TheFirstPageShownIsTheLastOneWhenAStepIsSet) {
  struct Case {
    int32_t saves, areas, step, scroll;
  };
  for (const Case& c : {Case{7, 4, 2, 4}, Case{7, 4, -2, 4}, Case{7, 4, 0, 0}, Case{4, 4, 2, 0}, Case{9, 4, 3, 6},
                        Case{7, 0, 3, 9}, Case{7, 4, INT32_MIN, INT32_MAX}}) {
    store.numbers.clear();
    StartMenu(c.saves, c.areas, c.step);
    EXPECT_EQ(scene->GetSavegameScroll(), c.scroll) << c.saves << " saves, " << c.areas << " areas, step " << c.step;
    // There is a slot for each save, not just for those on the page.
    EXPECT_EQ(scene->GetSavegameSlots().size(), size_t(c.saves));
  }
  // Slots are created in the size of an area.
  EXPECT_EQ(store.sizes.back(), TSize(80, 60));
}

// The sums would overflow 32 bits; under the sanitizer that ends the test.
TEST_F(SavegamesTest, ExtremeStepsScrollByTheRulesWithoutOverflow) {
  StartMenu(7, 4, INT32_MIN);
  scene->ScrollSavegames(false);  // INT32_MAX - 2^31 < 0
  EXPECT_EQ(scene->GetSavegameScroll(), 0);
  scene->ScrollSavegames(true);  // 0 + 2^31 is past the slots
  EXPECT_EQ(scene->GetSavegameScroll(), 0);
  // Going back from 0 now gives -INT32_MAX, which fits 32 bits but is below 0, so the scroll ends
  // at 0 again.
  sceneData->SetInt(fSceneSavegameScrollStep, INT32_MAX, smAlways);
  scene->ScrollSavegames(true);
  EXPECT_EQ(scene->GetSavegameScroll(), 0);
}

// Loading runs from the scroll position to the end of the list, not to the end of the page. At 0
// all 7 slots are loaded although only 4 have an area, and moving on to 2 unloads the first two
// again.
TEST_F(SavegamesTest, ScrollingStaysWithinTheSlotsAndLoadsFromTheScrollPositionOn) {
  StartMenu(7, 4, 2);
  EXPECT_EQ(Loaded(), (std::vector<bool>{false, false, false, false, true, true, true}));
  scene->ScrollSavegames(false);
  EXPECT_EQ(scene->GetSavegameScroll(), 6);
  scene->ScrollSavegames(false);
  EXPECT_EQ(scene->GetSavegameScroll(), 6);  // 8 is past the 7 slots
  // Three steps back take 6 to 4, 2 and 0.
  for (int i = 0; i < 3; ++i) scene->ScrollSavegames(true);
  EXPECT_EQ(scene->GetSavegameScroll(), 0);
  EXPECT_EQ(Loaded(), std::vector<bool>(7, true));
  scene->ScrollSavegames(false);
  EXPECT_EQ(Loaded(), (std::vector<bool>{false, false, true, true, true, true, true}));
}

// The selected index is the scroll plus the area number, whether or not a slot exists there. At
// scroll 4, x 205 is in area 2 and selects 6, while the 5 slots end at index 4.
TEST_F(SavegamesTest, SelectionIsByAreaAndCanRunPastTheSlots) {
  StartMenu(5, 4, 0);
  scene->ScrollSavegames(false);  // the step is 0: stays
  scene->SelectSavegameAt(TPoint(500, 10));
  EXPECT_EQ(scene->GetSelectedSavegameIndex(), -1);  // outside every area
  EXPECT_EQ(scene->GetSelectedSavegame(true), nullptr);
  sceneData->SetInt(fSceneSavegameScrollStep, 4, smAlways);
  scene->ScrollSavegames(false);
  ASSERT_EQ(scene->GetSavegameScroll(), 4);
  EXPECT_EQ(scene->SavegameAt(TPoint(5, 5))->GetNumber(), 5);
  EXPECT_EQ(scene->SavegameAt(TPoint(105, 5)), nullptr);
  scene->SelectSavegameAt(TPoint(205, 5));
  EXPECT_EQ(scene->GetSelectedSavegameIndex(), 6);
  EXPECT_EQ(scene->GetSelectedSavegame(false), nullptr);
  // The argument true asks for a missing slot to be made. It is appended with number 6, following
  // the saves 1 to 5, and sits at index 5, not at the selected 6.
  TSavegameSlot* created = scene->GetSelectedSavegame(true);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->GetNumber(), 6);
  EXPECT_EQ(scene->GetSavegameSlots().size(), 6u);

  scene->SetSelectedSavegame(0);
  // Deleting removes save 1, so save 2 moves up to the front while the index stays 0.
  scene->DeleteSelectedSavegame();
  EXPECT_EQ(scene->GetSavegameSlots().front()->GetNumber(), 2);
  EXPECT_EQ(scene->GetSelectedSavegameIndex(), 0);
}

// At scroll 4 the slots 5 to 7 fill three of the four areas and the fourth stays empty. Both
// passes place the name before they draw, which is why each position is logged twice.
TEST_F(SavegamesTest, OnlyTheVisibleSlotsAreDrawnInTheirAreas) {
  StartMenu(7, 4, 2);
  store.log.clear();
  scene->DrawSavegamePictures();
  scene->DrawSavegameCaptions();
  EXPECT_EQ(store.log, (std::vector<std::string>{"5 at 0", "5 picture", "6 at 100", "6 picture", "7 at 200",
                                                 "7 picture", "5 at 0", "5 no font", "6 at 100", "6 no font",
                                                 "7 at 200", "7 no font"}));
}

// The point lies in area 1, which starts at 100. With no saves to follow, the created slot gets
// number 0.
TEST_F(SavegamesTest, WithoutSavegamesASelectedSlotIsStillCreatedOnRequest) {
  StartMenu(0, 2, 2);
  EXPECT_TRUE(scene->GetSavegameSlots().empty());
  scene->SelectSavegameAt(TPoint(150, 30));
  ASSERT_EQ(scene->GetSelectedSavegameIndex(), 1);
  ASSERT_NE(scene->GetSelectedSavegame(true), nullptr);
  EXPECT_EQ(scene->GetSavegameSlots().front()->GetNumber(), 0);
}

}  // namespace
