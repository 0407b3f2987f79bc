/*
 * Loads a 1280 by 720 game and checks where its interfaces are placed, which of them are shown and
 * how their active command reaches the current character. SetUp gives the hero three visible
 * interfaces and the sidekick an empty list, then saves and loads, so the tests change the loaded
 * objects through control and not those in fixture_. Layout tests set the properties and outline
 * of the shown interfaces and call UpdateInterfaces, which leaves its result in the position
 * property, in the interface's own position and in its entity's transform.
 */
#include "app/game_control.h"

#include "ecs/entity_registry.h"
#include "ecs/render_components.h"
#include "scene/characters/character.h"
#include "scene/interface.h"
#include "tests/app/game_fixture.h"

namespace {

// The hero shows three interfaces, "a", "b" and "c" in that order; "other" is the sidekick's.
class InterfaceLayout : public GameLoadingFixture {
protected:
  void SetUp() override {
    // Bottom and right docks are measured from this size, so the expected positions below hold for
    // 1280 by 720 only.
    fixture_.game.SetPoint(fGameWindowResolution, TPoint(1280, 720), smAlways);
    TQelObjList heroList;
    for (const char* name : {"a", "b", "c", "other"}) {
      TQelObjRef interface = fixture_.Create(eInterfaces, fixture_.game, fGameInterfaces, name);
      interface.SetBool(fInterfaceVisible, true, smAlways);
      // "other" is loaded with the game but stays out of the hero's list, which gives the tests an
      // interface that exists and is not shown.
      if (std::string(name) != "other") heroList.PushBack(interface.Get());
      else fixture_.sidekick.SetLinkList(fCharacterInterfaces, TQelObjList(), false);
      data_.push_back(interface);
    }
    fixture_.hero.SetLinkList(fCharacterInterfaces, heroList, false);
    ASSERT_TRUE(Load(Save(fixture_))) << log.Bytes();
  }
  // Follows the order of the hero's list, so 0 is "a". at() throws when fewer interfaces are
  // shown, instead of reading past the end.
  TGInterface& Visible(size_t i) { return *control.GetVisibleInterfaces().at(i); }

  TFixtureGame fixture_;
  std::vector<TQelObjRef> data_;
};

TEST_F(InterfaceLayout, TheCurrentCharactersInterfacesAreShownWithTheFirstActiveCommand) {
  ASSERT_EQ(control.GetVisibleInterfaces().size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Visible(i).GetName().ToWide(), data_[i].GetName().ToWide());
  EXPECT_FALSE(control.GetInterfaces().back()->IsNull());
  // "a" has no active command: "b" gives it.
  TQuenvalineGame& db = control.GetGame();
  const char* names[] = {"walk", "look"};
  // The offset of 1 skips "a", so "walk" goes to "b" and "look" to "c". The first command in
  // display order is therefore "walk".
  for (int i = 0; i < 2; ++i) {
    TQelObjRef command = db.CreateObject(eButtons, Visible(i + 1), fInterfaceButtons, false);
    command.SetName(TCharString(names[i]));
    Visible(i + 1).SetLink(fInterfaceActiveCommand, command, false);
  }
  control.ApplyInterfaceCommand();
  const TQelObjRef hero = *control.GetCurrentCharacter();
  EXPECT_EQ(hero.GetLink(fCharacterActiveCommand).GetName().ToWide(), L"walk");
  // Applied again with the character's command already that one, the game takes it over.
  control.GetGame().GetGameObjectRef().SetLink(fGameActiveCommand, TQelObjRef(), false);
  control.ApplyInterfaceCommand();
  EXPECT_EQ(control.GetGame().GetGameObjectRef().GetLink(fGameActiveCommand).GetName().ToWide(), L"walk");
}

TEST_F(InterfaceLayout, InterfacesDockByTheirDisplacement) {
  struct Dock {
    // The displacement chooses the mode: 0 top, 1 bottom, 2 left, 3 right, 4 at the offset, 5
    // relative; the unknown 9 ends at 0, 0. A size of 0 makes the outline count: the 60 high
    // bottom interface goes to 720 - 60 = 660 and pushes the next one up. That one is placed by
    // its outline too, at 660 - 40 = 620, although its size is 20.
    int32_t displacement, size, width, height;
    TPoint offset;
    // A hidden neighbour takes no room: the one shown always lands at 0, 0 and not below the 100
    // high top before it.
    bool showAlways;
  };
  struct Case {
    const char* name;
    Dock docks[3];
    bool hide;
    TPoint expected[3];
  };
  // No case expects a placed interface at this point, so finding one there means that the layout
  // left it alone.
  constexpr TPoint kOld(-7, -7);  // where a test puts each interface before the layout
  const Case cases[] = {
      {"two tops and a bottom",
       {{0, 100, 1280, 100, {}, false}, {0, 50, 1280, 50, {}, false}, {1, 80, 1280, 80, {}, false}},
       false,
       {{0, 0}, {0, 100}, {0, 640}}},
      {"bottom of its own height after a top",
       {{0, 0, 1280, 30, {}, false}, {1, 0, 1280, 60, {}, false}, {1, 20, 1280, 40, {}, false}},
       false,
       {{0, 0}, {0, 660}, {0, 620}}},  // 720 - 30 - 60 leaves 630 below the top
      {"left and right",
       {{2, 200, 200, 720, {}, false}, {3, 100, 100, 720, {}, false}, {3, 0, 50, 720, {}, false}},
       false,
       {{0, 0}, {1180, 0}, {1130, 0}}},
      {"absolute and unknown",
       {{4, 0, 10, 10, {33, 44}, false}, {9, 0, 10, 10, {}, false}, {4, 0, 10, 10, {-5, 900}, false}},
       false,
       {{33, 44}, {0, 0}, {-5, 900}}},
      {"hidden but for the one shown always",
       {{0, 100, 1280, 100, {}, false}, {0, 50, 1280, 50, {}, true}, {1, 80, 1280, 80, {}, false}},
       true,
       {kOld, {0, 0}, kOld}},
      {"relative kept on the screen",
       {{5, 0, 100, 50, {}, false}, {5, 0, 100, 50, {}, false}, {5, 0, 100, 50, {}, false}},
       false,
       {{0, 0}, {1180, 670}, {500, 300}}},
  };
  // Relative interfaces are pushed back inside: -20, -30 becomes 0, 0, and 1250, 700 becomes 1280
  // - 100 = 1180 and 720 - 50 = 670. Absolute ones are not, as the -5, 900 above shows.
  const TPoint relativeStart[3] = {{-20, -30}, {1250, 700}, {500, 300}};
  for (const Case& c : cases) {
    control.GetGame().GetGameObjectRef().SetBool(fGameHideInterfaces, c.hide, smAlways);
    for (size_t i = 0; i < 3; ++i) {
      TGInterface& interface = Visible(i);
      const Dock& d = c.docks[i];
      interface.SetInt(fInterfaceDisplacement, d.displacement, smAlways);
      interface.SetInt(fInterfaceSize, d.size, smAlways);
      interface.SetPoint(fInterfaceOffset, d.offset, smAlways);
      interface.SetBool(fInterfaceShowAlways, d.showAlways, smAlways);
      // Corner points belong to the outline, so a width of 100 runs from 0 to 99.
      interface.SetBorder({{0, 0}, {d.width - 1, 0}, {d.width - 1, d.height - 1}, {0, d.height - 1}});
      // A relative interface starts from where it is now, so mode 5 needs a real starting point
      // here. The property set next is only the mark that tells whether a result was written.
      interface.SetPosition(d.displacement == 5 ? relativeStart[i] : kOld);
      interface.SetPoint(fInterfacePosition, kOld, smAlways);
    }
    control.UpdateInterfaces(false, nullptr);
    for (size_t i = 0; i < 3; ++i) {
      const TGInterface& interface = Visible(i);
      EXPECT_EQ(interface.GetPoint(fInterfacePosition), c.expected[i]) << c.name << " " << i;
      // For a hidden interface only the property is checked, as it has no new place to compare the
      // transform with.
      if (c.expected[i] == kOld) continue;
      EXPECT_EQ(interface.GetPosition(), c.expected[i]) << c.name << " " << i;
      const RTransform* transform = GetRegistry().Get<RTransform>(interface.GetEntity());
      ASSERT_NE(transform, nullptr);
      const TMatrix3 expected = TMatrix3::MakeTranslation(static_cast<float>(c.expected[i].x),
                                                          static_cast<float>(c.expected[i].y));
      EXPECT_EQ(transform->matrix, expected) << c.name << " " << i;
    }
  }
}

TEST_F(InterfaceLayout, ARelativeInterfaceFollowsTheCursorWhenItIsTheTarget) {
  TGInterface& dragged = Visible(0);
  dragged.SetInt(fInterfaceDisplacement, 5, smAlways);
  dragged.SetPoint(fInterfaceOffset, TPoint(10, 5), smAlways);
  dragged.SetBorder({{0, 0}, {99, 0}, {99, 49}, {0, 49}});
  *control.GetMousePosition() = TPoint(400, 300);
  control.UpdateInterfaces(true, &dragged);
  // The offset is the point by which the interface is held: 400 - 10 = 390 and 300 - 5 = 295.
  EXPECT_EQ(dragged.GetPoint(fInterfacePosition), TPoint(390, 295));
  *control.GetMousePosition() = TPoint(1275, 300);  // past the right edge
  control.UpdateInterfaces(true, &dragged);
  // 1275 - 10 = 1265 would leave only 15 of the 100 columns on the screen, so x is held at 1280 -
  // 100 = 1180 while y still follows the cursor.
  EXPECT_EQ(dragged.GetPoint(fInterfacePosition), TPoint(1180, 295));
}

TEST_F(InterfaceLayout, ATargetThatIsNotShownLaysOutNothing) {
  TGInterface* other = control.GetInterfaces().back().get();
  TGInterface& first = Visible(0);
  // In mode 4 any layout would move this interface to 12, 34, so a different position afterwards
  // proves that none took place.
  first.SetInt(fInterfaceDisplacement, 4, smAlways);
  first.SetPoint(fInterfaceOffset, TPoint(12, 34), smAlways);
  control.UpdateInterfaces(false, other);
  EXPECT_NE(first.GetPoint(fInterfacePosition), TPoint(12, 34));
}

}  // namespace

namespace {

TEST_F(InterfaceLayout, ChangingTheCharacterShowsItsInterfacesInItsScene) {
  control.StartFirstScene();
  // Ends the opening transition at once, so the change of character happens in a scene that is
  // fully running.
  control.GetSceneControl()->FinishTransition();
  // This reference comes from the game that was saved, while control works on the loaded one, so
  // the checks compare names and not objects.
  control.ChangeCharacter(fixture_.sidekick, 0, TQelObjRef());
  ASSERT_NE(control.GetCurrentCharacter(), nullptr);
  EXPECT_EQ(control.GetCurrentCharacter()->GetName().ToWide(), L"sidekick");
  EXPECT_EQ(control.GetRoster().GetFollowed(), control.GetCurrentCharacter());
  EXPECT_EQ(control.GetGame().GetGameObjectRef().GetLink(fGameCurrentCharacter).GetName().ToWide(), L"sidekick");
  EXPECT_TRUE(control.GetVisibleInterfaces().empty());  // the sidekick has none
  EXPECT_EQ(control.GetCurrentSceneData().GetName().ToWide(), L"hall");
  // No character, or an object that is none (an interface of the hero's id), keeps the current one.
  for (const TQelObjRef& other : {TQelObjRef(), TQelObjRef(*control.GetInterfaces()[0])}) {
    // A null reference is no way to clear the current character: the call must leave the sidekick
    // in place.
    control.ChangeCharacter(other, 0, TQelObjRef());
    EXPECT_EQ(control.GetCurrentCharacter()->GetName().ToWide(), L"sidekick");
  }
}

}  // namespace
