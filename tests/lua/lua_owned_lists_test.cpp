// Writing a link list from Lua: a list that owns its children is reordered in place and refuses
// to lose or take in objects; a plain list is replaced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/lua/lua_fixture.h"

namespace {

using luatest::LuaGameFixture;
using luatest::Logged;

class LuaOwnedLists : public ::testing::Test {
protected:
  LuaOwnedLists() {
    for (const auto& [name, object] : {std::pair{"hall", f.hall}, {"door", f.door}, {"window", f.window},
                                       {"secondDoor", f.secondDoor}, {"block", f.block}, {"animation", f.animation}})
      f.SetGlobal(name, object);
  }

  // The hall's objects as the engine sees them: by order, and in the list's own order.
  std::vector<TQuenvalineObject*> ByOrder() const { return Read(kByObjectOrder); }
  std::vector<TQuenvalineObject*> Stored() const { return Read(kStoredOrder); }

  LuaGameFixture f;

private:
  std::vector<TQuenvalineObject*> Read(TLinkListOrder order) const {
    TQelObjList objects;
    f.hall.GetLinkList(fSceneObjects, order, objects);
    return {objects.begin(), objects.end()};
  }
};

TEST_F(LuaOwnedLists, ReorderingKeepsTheChildrenAndTheirTrees) {
  // Equal orders too: the new order must not be left to the sort of equal siblings.
  for (const bool equalOrders : {false, true}) {
    SCOPED_TRACE(equalOrders ? "equal orders" : "distinct orders");
    if (equalOrders)
      for (TQelObjRef* child : {&f.door, &f.window, &f.secondDoor}) child->Get()->SetOrder(4);
    f.db.SetModified(false);
    ASSERT_EQ(f.Run("hall.SceneObjects = {secondDoor, window, door}"), "");
    const std::vector<TQuenvalineObject*> wanted{f.secondDoor.Get(), f.window.Get(), f.door.Get()};
    EXPECT_EQ(Stored(), wanted);
    EXPECT_EQ(ByOrder(), wanted);
    // The orders are what a saved game keeps, and a loaded one sorts by.
    EXPECT_LT(wanted[0]->GetOrder(), wanted[1]->GetOrder());
    EXPECT_LT(wanted[1]->GetOrder(), wanted[2]->GetOrder());
    for (TQuenvalineObject* child : wanted) {
      EXPECT_EQ(f.db.FindObject(child->GetKey()), child);
      EXPECT_EQ(child->GetParent(), f.hall.Get());
    }
    EXPECT_EQ(f.db.FindObject(f.animation.GetKey()), f.animation.Get());
    EXPECT_TRUE(f.db.IsModified());
    // Lua reads the new order too, through a fresh array, and by setValue the same way.
    EXPECT_EQ(f.Run("local now = hall.SceneObjects"
                    " assert(rawequal(now[1], secondDoor) and rawequal(now[2], window) and rawequal(now[3], door))"
                    " hall:setValue(VSceneObjects, {door, 'Objects[Window]', secondDoor})"),
              "");
    EXPECT_EQ(ByOrder(), (std::vector{f.door.Get(), f.window.Get(), f.secondDoor.Get()}));
  }
}

// Each of these would take a child out of the database or make one of another owner's.
TEST_F(LuaOwnedLists, AListThatWouldLoseOrTakeInObjectsIsRefusedWhole) {
  const struct {
    const char* name;
    const char* list;
  } kCases[] = {
      {"a child dropped", "{door, window}"},
      {"all dropped", "{}"},
      {"an object of no one added", "{door, window, secondDoor, block}"},
      {"an object of another owner added", "{door, window, secondDoor, animation}"},
      {"a child twice for another", "{door, door, window}"},
  };
  const std::vector<TQuenvalineObject*> before = ByOrder();
  std::vector<int32_t> orders;
  for (TQuenvalineObject* child : before) orders.push_back(child->GetOrder());
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    testsupport::TLogCapture log;
    const std::string error = f.Run(std::string("hall.SceneObjects = ") + c.list);
    EXPECT_NE(error.find("call to setValue on object Hall (eScenes,"), std::string::npos) << error;
    EXPECT_TRUE(Logged(log, "can only be reordered")) << log.Bytes();
    EXPECT_EQ(Stored(), before);
    for (size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(f.db.FindObject(before[i]->GetKey()), before[i]);
      EXPECT_EQ(before[i]->GetOrder(), orders[i]);
    }
    EXPECT_EQ(f.db.FindObject(f.animation.GetKey()), f.animation.Get());
    EXPECT_EQ(f.animation.Get()->GetParent(), f.door.Get());
  }
}

// An entry whose object left its table cannot be named from Lua; it does not block a reorder.
TEST_F(LuaOwnedLists, AnEntryNamingNoObjectStaysBehindTheReorderedOnes) {
  ASSERT_TRUE(f.db.RemoveFromTable(f.secondDoor));
  ASSERT_EQ(f.Run("assert(#hall.SceneObjects == 2) hall.SceneObjects = {window, door}"), "");
  EXPECT_EQ(ByOrder(), (std::vector{f.window.Get(), f.door.Get()}));
  EXPECT_EQ(f.hall.GetListCount(fSceneObjects), 3);
}

// A plain list is replaced: the objects it no longer names stay where they are.
TEST_F(LuaOwnedLists, APlainListIsReplacedAndDropsNoObject) {
  ASSERT_EQ(f.Run("block.Links = {window, door}"
                  " block.Links = {door}"
                  " assert(#block.Links == 1 and rawequal(block.Links[1], door))"),
            "");
  EXPECT_EQ(f.db.FindObject(f.window.GetKey()), f.window.Get());
  EXPECT_EQ(f.window.Get()->GetParent(), f.hall.Get());
  EXPECT_EQ(Stored().size(), 3u);
}

}  // namespace
