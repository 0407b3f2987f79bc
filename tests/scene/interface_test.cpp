// Running interfaces: placeholders and scrolling, hit tests, fades, commands, buttons and items
// changed at run time, and the entity tree against its checked-in dump.
#include "scene/interface.h"

#include "app/startup/type_ids.h"
#include "ecs/logic_components.h"
#include "ecs/render_components.h"
#include "scene/button.h"
#include "scene/item.h"
#include "tests/scene/interface_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>

namespace {

// Holds the dump with its ids already renumbered, and is read from the source tree at run time.
const std::string kGolden = testsupport::SourceDir() + "/tests/scene/golden/interface_dump.txt";

// The inventory bar: scroll-up, three placeholders, scroll-down and two commands, over a
// 200 x 60 background; five items of 20 x 20.
class InterfaceTest : public interfacetest::InterfaceFixture {
protected:
  // The buttons lie side by side: scroll-up up to x = 9, the placeholders from 10, 60 and 110,
  // scroll-down from 160, and the commands from 170 to 184, one above the other. The background
  // reaches further right, which leaves a strip without buttons.
  InterfaceTest() {
    data = Interface("Inventory");
    data->SetSprite(fInterfaceSprite, SpriteOf(Png(200, 60, "gray")), smAlways);
    data->SetInt(fInterfaceScrollStepSize, 1, smAlways);
    up = Button(data, eButtonScrollUp, "Up", TRect(0, 0, 9, 59));
    for (int i = 0; i < 3; ++i)
      slots.push_back(Button(data, eButtonPlaceholder, "Slot" + std::to_string(i), TRect(10 + 50 * i, 0, 49, 59)));
    down = Button(data, eButtonScrollDown, "Down", TRect(160, 0, 9, 59));
    // Created before "Take", which makes it the command that is active by default.
    look = Button(data, eButtonCommand, "Look", TRect(170, 0, 14, 29));
    take = Button(data, eButtonCommand, "Take", TRect(170, 30, 14, 29));
    const std::string png = Png(20, 20, "yellow");
    for (int i = 0; i < 5; ++i) items.PushBack(Item("Item" + std::to_string(i), png));
    // Built once all buttons exist. Tests that set up further buttons or conditions first build a
    // new interface to start from them.
    interface = std::make_unique<THInterface>(context, TQelObjRef(data));
    interface->SetItems(items);
  }
  ~InterfaceTest() override { interface.reset(); }

  // Finds items as well as buttons by their data object, and gives kNoEntity for an object the
  // interface does not have.
  EntityId EntityOf(const TQuenvalineObject* object) const { return interface->FindButtonEntity(object); }
  EntityId ItemEntity(int i) const { return interface->GetItems()[i]->GetEntity(); }
  bool Active(EntityId e) const { return registry.Has<EActive>(e); }
  // Writes with smAlways, so the interface reacts at once; tests that need a value to stay
  // unnoticed write it with smChangedSilent.
  void Scroll(int32_t position) { data->SetInt(fInterfaceItemsScrollPosition, position, smAlways); }
  float Alpha(EntityId e) const { return registry.Get<RColor>(e)->alpha; }

  TQuenvalineObject* data = nullptr;
  TQuenvalineObject* up = nullptr;
  TQuenvalineObject* down = nullptr;
  TQuenvalineObject* look = nullptr;
  TQuenvalineObject* take = nullptr;
  std::vector<TQuenvalineObject*> slots;
  TQelObjList items;
  std::unique_ptr<THInterface> interface;
};

// The scroll position is the index of the item in the first placeholder, and the items after it
// fill the others.
TEST_F(InterfaceTest, TheScrollPositionPicksTheItemsThePlaceholdersShow) {
  struct Case {
    int32_t scroll;
    std::vector<bool> itemsActive;
    bool upActive, downActive;
    std::vector<int> shownIn;  // the placeholder of each item, -1 for none
  };
  // Scroll-up is active above position 0, and scroll-down while items remain past the last
  // placeholder: 0 + 3 < 5, but 2 + 3 reaches the end. Going from 4 back to 2 also checks that
  // items hidden before are activated again.
  const Case cases[] = {
      {0, {true, true, true, false, false}, false, true, {0, 1, 2, -1, -1}},
      {4, {false, false, false, false, true}, true, false, {-1, -1, -1, -1, 0}},
      {2, {false, false, true, true, true}, true, false, {-1, -1, 0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scroll);
    Scroll(c.scroll);
    EXPECT_EQ(interface->GetShownPlaceholderCount(), 3);
    EXPECT_EQ(Active(EntityOf(up)), c.upActive);
    EXPECT_EQ(Active(EntityOf(down)), c.downActive);
    interface->Draw();
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(Active(ItemEntity(i)), c.itemsActive[i]) << i;
      const EntityId slot = c.shownIn[i] < 0 ? kNoEntity : EntityOf(slots[c.shownIn[i]]);
      EXPECT_EQ(interface->FindPlaceholderForItem(ItemEntity(i)), slot) << i;
      if (slot == kNoEntity) continue;
      const TRect& r = registry.Get<EInteractionArea>(slot)->bounds;
      EXPECT_EQ(interface->GetItems()[i]->GetCenter(), TPoint(r.x + r.width / 2, r.y + r.height / 2)) << i;
      // An item sits half a step above its placeholder, so the two never share a depth.
      EXPECT_FLOAT_EQ(registry.Get<EParent>(ItemEntity(i))->z, registry.Get<EParent>(slot)->z + 0.5f) << i;
    }
  }
}

// The limit is the last item, not the last full page: with five items 7 becomes 4, which leaves
// one item in the first placeholder. A negative position becomes 0.
TEST_F(InterfaceTest, AScrollPositionOutsideTheItemsIsWrittenBackInRange) {
  for (auto [written, kept] : {std::pair{7, 4}, std::pair{-1, 0}, std::pair{3, 3}}) {
    Scroll(written);
    EXPECT_EQ(data->GetInt(fInterfaceItemsScrollPosition), kept) << written;
  }
  // Without items the position goes to 0, not to the index before the first item.
  interface->SetItems(TQelObjList());
  Scroll(2);
  EXPECT_EQ(data->GetInt(fInterfaceItemsScrollPosition), 0);
}

// Checks that items are matched by their objects: those in both lists keep their entities, the
// dropped one loses its entity, and the new one is attached to the interface.
TEST_F(InterfaceTest, NewItemsKeepTheOldOnesAndStepTheScrollPositionBack) {
  const EntityId kept = ItemEntity(1);
  const EntityId gone = ItemEntity(4);
  data->SetInt(fInterfaceScrollStepSize, 3, smAlways);
  // Written silently, since a normal write would be limited to 4 at once. SetItems then finds 6
  // past the five items and goes back by one step of 3, to 3.
  data->SetInt(fInterfaceItemsScrollPosition, 6, smChangedSilent);
  TQelObjList fewer;
  for (int i = 0; i < 4; ++i) fewer.PushBack(items.Get(i));
  // Takes the place of the dropped item, so the count stays at five and the change of position
  // cannot come from a shorter list.
  fewer.PushBack(Item("Newcomer", Png(20, 20)));
  interface->SetItems(fewer);
  EXPECT_EQ(data->GetInt(fInterfaceItemsScrollPosition), 3);
  EXPECT_EQ(ItemEntity(1), kept);
  EXPECT_FALSE(registry.IsAlive(gone));
  EXPECT_EQ(registry.GetParent(ItemEntity(4)), interface->GetEntity());
  EXPECT_EQ(interface->FindButtonEntity(items.Get(4)), kNoEntity);
  EXPECT_EQ(interface->FindButtonEntity(fewer.Get(4)), ItemEntity(4));

  fewer.PushBack(TQelObjRef(), true);  // an empty entry is no item
  interface->SetItems(fewer);
  EXPECT_EQ(interface->GetItems().size(), 5u);
}

// The opacity of the interface has to reach the colour of every button and item, including an item
// added after the fade has ended.
TEST_F(InterfaceTest, AFadeReachesEveryButtonAndItem) {
  // Starts above 0, so the fade has to measure elapsed time: at 1500 half of its 1000 ms are over.
  uint64_t now = 1000;
  interface->SetClock([&] { return now; });
  interface->SetVisibility(0, 1000);
  now += 500;
  interface->UpdateFade();
  EXPECT_FLOAT_EQ(interface->GetOpacity(), 0.5f);
  for (const std::unique_ptr<TButton>& button : interface->GetButtons()) EXPECT_FLOAT_EQ(Alpha(button->GetEntity()), 0.5f);
  for (const std::unique_ptr<TItem>& item : interface->GetItems()) EXPECT_FLOAT_EQ(Alpha(item->GetEntity()), 0.5f);
  // Now 1100 ms have passed, more than the fade lasts, and the opacity has to stay at 0 instead of
  // going below it.
  now += 600;
  interface->UpdateFade();
  EXPECT_FLOAT_EQ(interface->GetOpacity(), 0.0f);
  EXPECT_FLOAT_EQ(Alpha(ItemEntity(0)), 0.0f);

  // A new item comes in at the interface's opacity; an immediate change applies at once.
  interface->SetItems([&] { TQelObjList more = items; more.PushBack(Item("Late")); return more; }());
  EXPECT_FLOAT_EQ(Alpha(ItemEntity(5)), 0.0f);
  // Applies without a call of UpdateFade.
  data->SetInt(fInterfaceVisibility, 80, smAlways);
  EXPECT_FLOAT_EQ(Alpha(ItemEntity(5)), 0.8f);
}

TEST_F(InterfaceTest, AHitOnAPlaceholderIsTheItemItShows) {
  struct Case {
    int32_t scroll;
    TPoint point;
    // A function, so that the entity is looked up after the scroll and not when the table is
    // built.
    std::function<EntityId()> expected;
  };
  // The points at x = 20, 70 and 150 lie in the first, second and third placeholder. At position 4
  // only the first one has an item left, so the second answers with its own entity. The last point
  // is on the background but on no button.
  const Case cases[] = {
      {0, {20, 30}, [&] { return ItemEntity(0); }},
      {0, {150, 30}, [&] { return ItemEntity(2); }},
      {4, {20, 30}, [&] { return ItemEntity(4); }},
      {4, {70, 30}, [&] { return EntityOf(slots[1]); }},  // shows no item
      {0, {175, 45}, [&] { return EntityOf(take); }},
      {0, {5, 30}, [&] { return kNoEntity; }},  // scroll-up is inactive at the top
      {4, {5, 30}, [&] { return EntityOf(up); }},
      {0, {195, 30}, [&] { return kNoEntity; }},
  };
  for (const Case& c : cases) {
    Scroll(c.scroll);
    EXPECT_EQ(interface->HitTest(c.point), c.expected()) << c.scroll << " " << c.point.x << "," << c.point.y;
  }
}

// With no placeholder counted as shown, a hit must not be turned into an item, although the
// interface has five.
TEST_F(InterfaceTest, APlaceholderShownSinceTheLastRefreshIsHitAsItself) {
  TQuenvalineObject* closed = Create(eConditions, data, fInterfaceConditions, "Closed");
  for (TQuenvalineObject* slot : slots) slot->SetLink(fButtonCondition, closed->GetKey(), false);
  // The new interface is complete before the old one is destroyed, so for a moment both are
  // attached to the same data.
  interface = std::make_unique<THInterface>(context, TQelObjRef(data));
  interface->SetItems(items);
  ASSERT_EQ(interface->GetShownPlaceholderCount(), 0);
  interface->GetPlaceholders()[0]->SetActive(true);  // shown by hand, counted by no refresh
  EXPECT_EQ(interface->HitTest(TPoint(20, 30)), EntityOf(slots[0]));
}

// The areas share the part from (25, 15) to (40, 30). The first point lies in it, the second only
// in "Under". Both points are also inside the first placeholder, so an action area has to win over
// that too.
TEST_F(InterfaceTest, OverlappingButtonsHitTheOneFirstInTheParentPool) {
  TQuenvalineObject* over = Button(data, eButtonActionArea, "Over", TRect(20, 10, 20, 20));
  TQuenvalineObject* under = Button(data, eButtonActionArea, "Under", TRect(25, 15, 20, 20));
  interface = std::make_unique<THInterface>(context, TQelObjRef(data));
  const auto& pool = registry.GetStorage<EParent>();
  // The expected winner is read from the pool itself, because the test does not control the order
  // of its entries.
  const EntityId first = pool.Find(EntityOf(over)) < pool.Find(EntityOf(under)) ? EntityOf(over) : EntityOf(under);
  EXPECT_EQ(interface->HitTest(TPoint(30, 20)), first);
  EXPECT_EQ(interface->HitTest(TPoint(42, 32)), EntityOf(under));
}

// Hiding has to take away the area, the hits and the active state of all buttons and items, and
// showing it again has to bring them back.
TEST_F(InterfaceTest, AHiddenInterfaceNeitherContainsNorHitsNorShowsAnything) {
  interface->SetPosition(TPoint(100, 400));
  EXPECT_TRUE(interface->ContainsPoint(TPoint(100 + 199, 459)));  // right and bottom edges are inside
  EXPECT_TRUE(interface->ContainsPoint(TPoint(100, 400)));
  EXPECT_FALSE(interface->ContainsPoint(TPoint(99, 400)));
  EXPECT_FALSE(interface->ContainsPoint(TPoint(100 + 201, 420)));

  data->SetBool(fInterfaceVisible, false, smAlways);
  EXPECT_FALSE(interface->IsVisible());
  // The comparison covers the whole list, so neither building nor moving the interface may have
  // asked for a layout.
  EXPECT_EQ(control.layouts, std::vector<bool>{true});
  EXPECT_FALSE(interface->ContainsPoint(TPoint(150, 420)));
  // While the interface is shown, this point hits the first item.
  EXPECT_EQ(interface->HitTest(TPoint(20, 30)), kNoEntity);
  for (const std::unique_ptr<TButton>& button : interface->GetButtons()) EXPECT_FALSE(Active(button->GetEntity()));
  for (const std::unique_ptr<TItem>& item : interface->GetItems()) EXPECT_FALSE(Active(item->GetEntity()));

  data->SetBool(fInterfaceVisible, true, smAlways);
  EXPECT_TRUE(Active(ItemEntity(0)));
  EXPECT_TRUE(Active(EntityOf(slots[0])));
}

// The border replaces the background as the area. Its slanted edge is where x / 100 + y / 50 = 1:
// (10, 10) gives 0.3 and is inside, (90, 40) gives 1.7 and is outside. The width counts both end
// columns, 0 to 100, hence 101.
TEST_F(InterfaceTest, ABorderNarrowsTheArea) {
  data->SetPointList(fInterfaceBorder, {{0, 0}, {100, 0}, {0, 50}}, smAlways);
  EXPECT_TRUE(interface->ContainsPoint(TPoint(10, 10)));
  EXPECT_FALSE(interface->ContainsPoint(TPoint(90, 40)));  // inside the box, outside the triangle
  EXPECT_EQ(interface->GetWidth(), 101);
}

// A hidden placeholder is passed over and leaves no gap: the second item moves on to the third
// placeholder, and only two items show.
TEST_F(InterfaceTest, ThePlaceholdersThatShowFollowTheirConditions) {
  TQuenvalineObject* condition = Create(eConditions, data, fInterfaceConditions, "Bag");
  condition->SetBool(fConditionValue, false, smAlways);
  slots[1]->SetLink(fButtonCondition, condition->GetKey(), true);
  interface = std::make_unique<THInterface>(context, TQelObjRef(data));
  interface->SetItems(items);
  EXPECT_EQ(interface->GetShownPlaceholderCount(), 2);
  EXPECT_TRUE(Active(EntityOf(down)));
  interface->Draw();
  EXPECT_EQ(interface->FindPlaceholderForItem(ItemEntity(1)), EntityOf(slots[2]));

  // Remembered here because building the interface may already have caused rechecks; only those
  // after the change of the condition count.
  const int rechecks = control.rechecks;
  // No refresh is called by hand: the change of the value alone has to show the placeholder and
  // its item.
  condition->SetBool(fConditionValue, true, smAlways);
  EXPECT_EQ(interface->GetShownPlaceholderCount(), 3);
  EXPECT_TRUE(Active(ItemEntity(2)));
  EXPECT_GT(control.rechecks, rechecks);
}

// Pictures are compared by address, since the sprite component points at the picture inside the
// button. Exactly one command shows its active picture, and the choice is copied to the current
// character and the game.
TEST_F(InterfaceTest, TheActiveCommandShowsItsPictureAndReachesTheGameAndCharacter) {
  EXPECT_TRUE(data->GetLink(fInterfaceActiveCommand) == look);  // the first command is the default
  ASSERT_EQ(interface->GetActiveCommandButton(), interface->GetCommandButtons()[0]);
  auto shown = [&](TQuenvalineObject* b) { return registry.Get<RSprite>(EntityOf(b))->sprite; };
  TButton* lookButton = interface->GetCommandButtons()[0];
  TButton* takeButton = interface->GetCommandButtons()[1];
  EXPECT_EQ(shown(look), &lookButton->GetActivePicture());
  EXPECT_EQ(shown(take), &takeButton->GetInactivePicture());

  TQuenvalineObject* hero = Create(eCharacters, db.GetGameObject(), fGameCharacterLinks, "Hero");
  // Has to be set before the command changes, as the fake has no current character until then.
  control.character = TQelObjRef(hero);
  data->SetLink(fInterfaceActiveCommand, take->GetKey(), true);
  EXPECT_EQ(shown(look), &lookButton->GetInactivePicture());
  EXPECT_EQ(shown(take), &takeButton->GetActivePicture());
  EXPECT_EQ(interface->GetActiveCommandButton(), takeButton);
  EXPECT_TRUE(hero->GetLink(fCharacterActiveCommand) == take);
  EXPECT_TRUE(db.GetGameObject()->GetLink(fGameActiveCommand) == take);
}

// The default command is hidden by its condition, so building the interface already has to pick
// the next one, store it in the data and give both buttons the right picture.
TEST_F(InterfaceTest, AHiddenStandardCommandHandsOverToTheNextFromTheStart) {
  TQuenvalineObject* never = Create(eConditions, data, fInterfaceConditions, "Never");
  look->SetLink(fButtonCondition, never->GetKey(), false);
  interface = std::make_unique<THInterface>(context, TQelObjRef(data));
  EXPECT_TRUE(data->GetLink(fInterfaceActiveCommand) == take);
  TButton* takeButton = interface->GetCommandButtons()[1];
  EXPECT_EQ(interface->GetActiveCommandButton(), takeButton);
  EXPECT_EQ(registry.Get<RSprite>(EntityOf(take))->sprite, &takeButton->GetActivePicture());
  EXPECT_EQ(registry.Get<RSprite>(EntityOf(look))->sprite, &interface->GetCommandButtons()[0]->GetInactivePicture());
}

// Adds and removes buttons while the interface runs, and checks that lookups by object still lead
// to the right entities.
TEST_F(InterfaceTest, ButtonsAddedAndRemovedAtRunTimeAreFoundByTheirObjects) {
  testsupport::TLogCapture log;
  TQuenvalineObject* area = db.CreateObject(eButtons, TQelObjRef(data), fInterfaceButtons, true).Get();
  TQuenvalineObject* extra = db.CreateObject(eButtons, TQelObjRef(data), fInterfaceButtons, false).Get();
  extra->SetInt(fButtonType, eButtonPlaceholder, smAlways);
  // Announces the second button by hand, after its type was set, so that the interface meets it as
  // a placeholder. It logs the complaint but still takes the button in as an action area.
  data->NotifyHandlers(fInterfaceButtons, nullptr);
  EXPECT_NE(log.Bytes().find("only action areas can be created/duplicated"), std::string::npos);
  ASSERT_NE(EntityOf(area), kNoEntity);
  ASSERT_NE(EntityOf(extra), kNoEntity);
  EXPECT_EQ(interface->GetActionAreas().size(), 2u);  // the placeholder counts as one too
  EXPECT_EQ(registry.GetParent(EntityOf(extra)), interface->GetEntity());

  // Both entities are noted beforehand, because a removed button can no longer be looked up by its
  // object.
  const EntityId slotEntity = EntityOf(slots[0]);
  const EntityId lookEntity = EntityOf(look);
  data->RemoveLink(fInterfaceButtons, up->GetKey(), true, true);
  data->RemoveLink(fInterfaceButtons, slots[0]->GetKey(), true, true);
  EXPECT_FALSE(registry.IsAlive(slotEntity));
  EXPECT_EQ(interface->GetScrollUp(), nullptr);
  EXPECT_EQ(interface->GetPlaceholders().size(), 2u);
  EXPECT_EQ(EntityOf(look), lookEntity);
  // Removing entries from the middle must not leave another button's object pointing at the wrong
  // entity, so every remaining pair is checked.
  for (const std::unique_ptr<TButton>& button : interface->GetButtons())
    EXPECT_EQ(EntityOf(button->Get()), button->GetEntity()) << button->GetName().CStr();
  EXPECT_EQ(EntityOf(items.Get(3)), ItemEntity(3));
  // Seven buttons at first, two added and two removed.
  EXPECT_EQ(interface->GetButtons().size(), 7u);
}

// Only the horizontal position is centred; the text keeps the top of the rectangle. Half of the
// width 101 is 50 in integers, so x = 10 + 50 - 60 = 0: a text wider than its rectangle starts to
// the left of it.
TEST_F(InterfaceTest, TheActionTextIsCentredInItsRectangle) {
  data->SetBool(fInterfaceDrawActionText, true, smAlways);
  data->SetRect(fInterfaceActionTextRect, TRect(10, 40, 101, 20), smAlways);
  control.actionText = L"Look at door";  // 120 pixels wide in the fake font
  interface->Draw();
  EXPECT_EQ(control.drawnText, L"Look at door");
  EXPECT_EQ(control.drawnAt, TPoint(10 + 50 - 60, 40));
  EXPECT_FLOAT_EQ(control.drawnOpacity, 1.0f);
}

// The ids of the dump renumbered in the order they appear, since earlier tests leave the
// registry's free list in any order.
std::string Renumbered(const std::string& dump) {
  // Seeded with "-1", the id of no entity, which becomes "-". Because of this entry the numbering
  // subtracts one and starts at e0.
  std::map<std::string, std::string> names{{"-1", "-"}};
  auto name = [&](const std::string& id) {
    // For an id already known, emplace changes nothing and the name given first is returned.
    auto [it, added] = names.emplace(id, "e" + std::to_string(names.size() - 1));
    return it->second;
  };
  std::istringstream in(dump);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    // The first and third fields of a line are ids; the second field and the rest are copied. With
    // no other ids seen, "17,5,-1,x" has its commas at 2, 4 and 7 and becomes "e0,5,-,x". Each
    // line needs at least three commas, or substr throws.
    const size_t a = line.find(',');
    const size_t b = line.find(',', a + 1);
    const size_t c = line.find(',', b + 1);
    out += name(line.substr(0, a)) + line.substr(a, b + 1 - a) + name(line.substr(b + 1, c - b - 1)) + line.substr(c) + "\n";
  }
  return out;
}

TEST_F(InterfaceTest, TheEntityTreeMatchesItsDump) {
  RegisterEngineTypeIds();
  // At position 1 items remain on both sides of the three shown, so the dump covers active and
  // inactive items together.
  Scroll(1);
  interface->Draw();
  const std::string dump = Renumbered(registry.DumpText(interface->GetEntity()));
  // Compares bytes, so line ends count: each line of the renumbered dump, the last included, ends
  // with a single newline.
  EXPECT_EQ(dump, testsupport::ReadFileBytes(kGolden));
}

}  // namespace
