// Normalising the game's data before a save: outfit animation orders and item animation names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "tests/data/lineproject.h"
#include "tests/support/support.h"

namespace {

// Checks what NormalizeData changes: the animation lists of outfits are sorted and renumbered, and
// the animations of the game's items take the items' names. The tests build objects in a new game,
// normalise directly or through a save, and read orders and names back. Objects are changed in
// place, so pointers taken beforehand serve for the checks.
std::string Name(const TQuenvalineObject* o) { return o->GetName().CStr(); }

class NormalizeTest : public ::testing::Test {
protected:
  NormalizeTest() { db.NewGame(); }

  TQuenvalineObject* New(int32_t table, TQuenvalineObject* parent, int32_t field, const char* name) {
    TQuenvalineObject* o = db.CreateObject(table, TQelObjRef(parent), field, false).Get();
    o->SetName(name);
    return o;
  }
  // An outfit without the animations a new one starts with, holding directions 3, 1, 1 with
  // orders 5, 9, 2 in the field.
  TQuenvalineObject* Outfit(int32_t field) {
    // The field number is part of the id, so the outfits that one test makes for several fields do
    // not collide.
    TQuenvalineObject* outfit =
        db.CreateObjectWithId(eOutfits, TObjectKey(100 + field, eOutfits), 0).Get();
    const struct {
      int32_t direction, order;
      const char* name;
    } animations[] = {{3, 5, "d3"}, {1, 9, "d1 late"}, {1, 2, "d1 early"}};
    for (const auto& a : animations) {
      TQuenvalineObject* animation = New(eAnimations, outfit, field, a.name);
      animation->SetInt(fAnimationDirection, a.direction, 2);
      animation->SetOrder(a.order);
    }
    return outfit;
  }
  // The list as stored, each entry's order its place.
  static std::vector<std::string> ByOrder(const TQuenvalineObject* outfit, int32_t field) {
    TQelObjList list;
    // Reading in stored order shows whether the list itself was rearranged; a sorted read would
    // hide a list left as it was.
    outfit->GetLinkList(field, kStoredOrder, list);
    std::vector<std::string> names;
    for (int32_t i = 0; i < list.Count(); ++i) {
      // Orders must run from 0 without gaps. For the outfit above, old orders 2, 9 and 5 become 0
      // for "d1 early", 1 for "d1 late" and 2 for "d3".
      EXPECT_EQ(list.Get(i)->GetOrder(), i) << Name(list.Get(i));
      names.push_back(Name(list.Get(i)));
    }
    return names;
  }

  TQuenvalineGame db;
};

TEST_F(NormalizeTest, OrdersEachOutfitListByDirectionThenOldOrder) {
  for (int32_t field : {fOutfitWalkAnimations, fOutfitTalkAnimations, fOutfitStandingAnimations}) {
    TQuenvalineObject* outfit = Outfit(field);
    ASSERT_TRUE(db.NormalizeData());
    EXPECT_EQ(ByOrder(outfit, field), (std::vector<std::string>{"d1 early", "d1 late", "d3"})) << field;
  }
  // A new outfit's walking animations: right (0), back (90), left (180), front (270).
  TQuenvalineObject* made = db.CreateObject(eOutfits, TQelObjRef(), -1, false).Get();
  db.NormalizeData();
  EXPECT_EQ(ByOrder(made, 267), (std::vector<std::string>{"right", "back", "left", "front"}));
}

TEST_F(NormalizeTest, ItemAnimationsTakeTheItemsName) {
  TQuenvalineObject* game = db.GetGameObject();
  TQuenvalineObject* key = New(eObjects, game, fGameItems, "Key");
  TQuenvalineObject* shared = New(eAnimations, key, fObjectAnimation, "old");
  TQuenvalineObject* coin = New(eObjects, game, fGameItems, "Coin");
  // The animation now hangs on two items. Key renames it first and Coin, later in the list,
  // overwrites that name.
  coin->SetLink(fObjectAnimation, shared->GetKey(), false);
  New(eObjects, game, fGameItems, "Empty");  // no animation: renames nothing
  TQuenvalineObject* lamp = New(eObjects, game, fGameItems, "Lamp");
  TQuenvalineObject* own = New(eAnimations, lamp, fObjectAnimation, "lamp anim");
  // An object that is not an item keeps its animation's name.
  TQuenvalineObject* other = New(eObjects, nullptr, -1, "Not an item");
  // The setup matches the lamp's except that its object is not among the game's items.
  TQuenvalineObject* untouched = New(eAnimations, other, fObjectAnimation, "untouched");

  ASSERT_TRUE(db.NormalizeData());
  EXPECT_EQ(Name(shared), "Coin");  // the later item in the list wins
  EXPECT_EQ(Name(own), "Lamp");
  EXPECT_EQ(Name(untouched), "untouched");
}

TEST_F(NormalizeTest, EverySaveNormalizesFirst) {
  datatest::TLineService service;
  gProjectFileService.Install(&service);
  testsupport::TempDir dir;
  TQuenvalineObject* game = db.GetGameObject();
  TQuenvalineObject* item = New(eObjects, game, fGameItems, "Key");
  TQuenvalineObject* animation = New(eAnimations, item, fObjectAnimation, "old");

  EXPECT_FALSE(db.SaveToString().empty());
  EXPECT_EQ(Name(animation), "Key");

  // Renaming the item between the two saves means the next check can pass only if Save normalises
  // by itself; the result of SaveToString would still read "Key".
  item->SetName("Rope");
  EXPECT_TRUE(db.Save(FromUTF8(dir.File("game.qed")), nullptr));
  EXPECT_EQ(Name(animation), "Rope");
  // The service is a local, so the global must let go of it before the test returns. The checks
  // above are EXPECTs, which do not end the test when they fail; a failing ASSERT would skip this
  // line.
  gProjectFileService.Install(nullptr);
}

}  // namespace
