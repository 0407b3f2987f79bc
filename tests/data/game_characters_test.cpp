// The inventory operations of characters and the scrolling of their item interface.
#include "data/game/game_characters.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/game/game_fields.h"
#include "data/qelobjref.h"
#include "tests/data/schemadb.h"

namespace {

// Each test gets a fresh database and one character in it, without items or interfaces.
class CharacterItemsTest : public ::testing::Test {
protected:
  void SetUp() override { character = db.Create(eCharacters); }

  TQuenvalineObject* Item() { return db.Create(eObjects); }
  // An interface of the character with the given button types, scroll step and position.
  TQuenvalineObject* Interface(std::vector<int32_t> buttonTypes, int32_t step, int32_t position) {
    TQuenvalineObject* interface = db.Create(eInterfaces);
    for (int32_t type : buttonTypes) {
      TQuenvalineObject* button = db.Create(eButtons);
      button->SetInt(fButtonType, type, 2);
      // The last argument is false as for the other links here; one call per button builds up the
      // list.
      interface->SetLink(fInterfaceButtons, button->GetKey(), false);
    }
    interface->SetInt(fInterfaceScrollStepSize, step, 2);
    interface->SetInt(fInterfaceItemsScrollPosition, position, 2);
    // Interfaces join in the order of the calls, which decides which one is the first with slots.
    character->SetLink(fCharacterInterfaces, interface->GetKey(), false);
    return interface;
  }
  // Keys are read in stored order, so comparing them checks the order of the items as well as
  // their presence.
  std::vector<TObjectKey> Items() const {
    TQelObjList list;
    character->GetLinkList(fCharacterItems, kStoredOrder, list);
    std::vector<TObjectKey> keys;
    for (TQuenvalineObject* o : list) keys.push_back(o->GetKey());
    return keys;
  }

  datatest::TSchemaDatabase db;
  TQuenvalineObject* character = nullptr;
};

// The return value is the number of entries changed: 1 for a new or removed item, 0 for one
// already held or already gone.
TEST_F(CharacterItemsTest, AddRemoveAndTestKeepOneEntryPerItem) {
  TQuenvalineObject* a = Item();
  TQuenvalineObject* b = Item();
  EXPECT_EQ(AddCharacterItem(character, a, false), 1);
  EXPECT_EQ(AddCharacterItem(character, b, false), 1);
  EXPECT_EQ(AddCharacterItem(character, a, false), 0);
  EXPECT_EQ(Items(), (std::vector<TObjectKey>{a->GetKey(), b->GetKey()}));
  EXPECT_TRUE(HasCharacterItem(character, b));

  EXPECT_EQ(RemoveCharacterItem(character, a), 1);
  EXPECT_EQ(RemoveCharacterItem(character, a), 0);
  EXPECT_FALSE(HasCharacterItem(character, a));
  EXPECT_EQ(Items(), (std::vector<TObjectKey>{b->GetKey()}));

  // Many at once: the held one and a repeat are skipped, the order kept.
  TQuenvalineObject* c = Item();
  TQelObjList more;
  // With b held, c is appended, b is skipped, a is appended and the second c is skipped, which
  // leaves b, c, a.
  for (TQuenvalineObject* o : {c, b, a, c}) more.PushBack(o);
  AddCharacterItems(character, more);
  EXPECT_EQ(Items(), (std::vector<TObjectKey>{b->GetKey(), c->GetKey(), a->GetKey()}));

  // Null handles change nothing.
  EXPECT_EQ(AddCharacterItem(TQelObjRef(), a, false), 0);
  EXPECT_EQ(AddCharacterItem(character, TQelObjRef(), false), 0);
  EXPECT_EQ(RemoveCharacterItem(character, TQelObjRef()), 0);
  EXPECT_FALSE(HasCharacterItem(TQelObjRef(), a));
  EXPECT_EQ(Items().size(), 3u);
}

// Buttons of type 0 are the slots, four of them in the interface under test. The position grows by
// the step's absolute value until slots plus position reach the item count, so a step of -3 moves
// from 0 to 3.
TEST_F(CharacterItemsTest, AddingScrollsTheFirstInterfaceWithSlots) {
  const struct {
    int32_t step, position, items, expected;
  } cases[] = {
      {-3, 0, 6, 3},  // 4 + 0 < 6, 4 + 3 >= 6
      {-3, 0, 4, 0},  // all four fit
      {2, 1, 9, 5},   // 4 + 1, + 2, + 2 reach 9
      {0, 0, 6, 0},   // no step: no scrolling
  };
  for (const auto& c : cases) {
    // A new character per case keeps items and interfaces of the previous row out of the count.
    character = db.Create(eCharacters);
    Interface({3, 3}, 5, 0);  // no slots: passed over
    TQuenvalineObject* slots = Interface({0, 0, 1, 0, 0, 2}, c.step, c.position);
    TQuenvalineObject* later = Interface({0}, 1, 0);
    // All items but the last are added with false, which must leave the position alone. The last
    // call then has to catch up at once, in the third row by two steps from 1 to 5.
    for (int32_t i = 1; i < c.items; ++i) AddCharacterItem(character, Item(), false);
    EXPECT_EQ(slots->GetInt(fInterfaceItemsScrollPosition), c.position);
    AddCharacterItem(character, Item(), true);
    EXPECT_EQ(slots->GetInt(fInterfaceItemsScrollPosition), c.expected) << c.step << " " << c.items;
    // One slot and a step of 1 would have to scroll for these item counts, so 0 proves that the
    // search stops at the first interface with slots.
    EXPECT_EQ(later->GetInt(fInterfaceItemsScrollPosition), 0);
  }
}

}  // namespace
