// create, duplicate and remove from Lua: temporary objects, copied trees with their links, the
// place among siblings, the parent's one notification, and ownership cycles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/qelobjlist.h"
#include "tests/lua/lua_fixture.h"

namespace {

using luatest::LuaGameFixture;
using luatest::TFieldCounter;

class LuaObjectTrees : public ::testing::Test {
protected:
  LuaObjectTrees() {
    open = f.db.CreateObject(eAnimations, f.door, fObjectAnimations, false);
    open.SetName("Open");
    f.door.Get()->SetLink(fObjectAnimation, f.animation.GetKey(), false);
    f.door.Get()->SetLink(fObjectCondition, f.condition.GetKey(), false);
    for (const auto& [name, object] : {std::pair{"hall", f.hall}, {"door", f.door}, {"window", f.window},
                                       {"secondDoor", f.secondDoor}, {"swing", f.animation}, {"open", open},
                                       {"condition", f.condition}})
      f.SetGlobal(name, object);
    f.hall.Get()->AddEventHandler(&counter, false);
  }
  ~LuaObjectTrees() override { f.hall.Get()->RemoveEventHandler(&counter); }

  int32_t TemporaryCount() {
    int32_t count = 0;
    for (const int32_t table : {eObjects, eAnimations}) {
      TQelObjList objects;
      f.db.GetTableObjects(table, objects, false);
      for (TQuenvalineObject* object : objects) count += object->IsTemporary();
    }
    return count;
  }
  std::vector<std::string> HallNamesByOrder() {
    TQelObjList objects;
    f.hall.GetLinkList(fSceneObjects, kByObjectOrder, objects);
    std::vector<std::string> names;
    for (TQuenvalineObject* object : objects) names.push_back(object->GetName().CStr());
    return names;
  }

  LuaGameFixture f;
  TQelObjRef open;
  TFieldCounter counter;
};

TEST_F(LuaObjectTrees, DuplicatingCopiesTheTreeAndPointsItsLinksAtTheCopies) {
  f.Check(R"lua(
    copy = door:duplicate("Door copy")
    assert(copy.name == "Door copy" and not rawequal(copy, door))
    assert(rawequal(copy:getParent(), hall))
    local animations = copy.ObjectAnimations
    assert(#animations == 2 and animations[1].name == "Swing" and animations[2].name == "Open")
    assert(not rawequal(animations[1], swing) and not rawequal(animations[2], open))
    assert(rawequal(animations[1]:getParent(), copy))
    -- A link inside the copied tree follows the copy; one outside stays.
    assert(rawequal(copy.ObjectAnimation, animations[1]), tostring(copy.ObjectAnimation))
    assert(rawequal(copy.ObjectCondition, condition))
    assert(rawequal(door.ObjectAnimation, swing))
  )lua");
  EXPECT_EQ(TemporaryCount(), 3);
  EXPECT_EQ(HallNamesByOrder(), (std::vector<std::string>{"Door", "Window", "Door", "Door copy"}));
  EXPECT_EQ(counter.fields, (std::vector<int>{fSceneObjects}));
  EXPECT_TRUE(f.db.IsModified());
}

TEST_F(LuaObjectTrees, APositionObjectPutsTheNewObjectJustBeforeIt) {
  EXPECT_EQ(f.Run("window:duplicate('Window copy', nil, -1, door)"), "");
  EXPECT_EQ(HallNamesByOrder(), (std::vector<std::string>{"Window copy", "Door", "Window", "Door"}));
  EXPECT_EQ(counter.fields, (std::vector<int>{fSceneObjects}));
  counter.fields.clear();
  EXPECT_EQ(f.Run("made = hall:create(VSceneObjects, 'Lamp', window) assert(made.name == 'Lamp')"), "");
  EXPECT_EQ(HallNamesByOrder(), (std::vector<std::string>{"Window copy", "Door", "Lamp", "Window", "Door"}));
  EXPECT_EQ(counter.fields, (std::vector<int>{fSceneObjects}));
}

TEST_F(LuaObjectTrees, ParentAndPositionOfAnotherKindCountAsAbsent) {
  EXPECT_EQ(f.Run("local a = window:duplicate('A', 'hall', -1, 7) assert(rawequal(a:getParent(), hall))"
                  " local b = hall:create(VSceneObjects, 'B', {}) assert(b.name == 'B')"),
            "");
  EXPECT_EQ(HallNamesByOrder(), (std::vector<std::string>{"Door", "Window", "Door", "A", "B"}));
}

TEST_F(LuaObjectTrees, CreateMakesATemporaryChildOfTheFieldsTable) {
  f.Check(R"lua(
    local child = door:create(VObjectAnimations, "Close")
    assert(child.tableId == eAnimations and child.name == "Close")
    assert(rawequal(child:getParent(), door) and child.parentField == VObjectAnimations)
    local animations = door.ObjectAnimations
    assert(rawequal(animations[#animations], child))
  )lua");
  EXPECT_EQ(TemporaryCount(), 1);
}

TEST_F(LuaObjectTrees, CreateAndRemoveRefuseWhatTheyCannotDo) {
  const auto noTable = [](int field) { return "don't know which table the field " + std::to_string(field) + " has"; };
  const std::string kNotTemporary = "can't remove an object which is not temporary";
  // The texts alone, without the script's position.
  const struct {
    std::string code;
    std::string error;
  } kExact[] = {
      {"door:create(VObjectSprites, 'x')", noTable(fObjectSprites)},  // a list of no table
      {"door:create(VSceneObjects, 'x')", noTable(fSceneObjects)},    // a field of another table
      {"door:create(123456, 'x')", noTable(123456)},
      {"emptyObject:create(VSceneObjects, 'x')", noTable(fSceneObjects)},
      {"door:remove()", kNotTemporary},
      {"emptyObject:remove()", kNotTemporary},
  };
  for (const auto& c : kExact) EXPECT_EQ(f.Run(c.code), c.error) << c.code;
  f.CheckErrors({
      {"door:create(VObjectAnimations)", "string expected"},
      {"door:create('x', 'y')", "number expected"},
      {"door:duplicate()", "string expected"},
  });
  EXPECT_EQ(TemporaryCount(), 0);
}

TEST_F(LuaObjectTrees, RemoveDeletesTheTemporaryTreeOwnedObjectsFirst) {
  ASSERT_EQ(f.Run("copy = door:duplicate('Door copy') copied = copy.ObjectAnimations[1]"), "");
  lua_getglobal(f.L, "copy");
  TQelObjRef copy;
  LuaToObjectRef(copy, -1);
  lua_pop(f.L, 1);
  const TObjectKey copyKey = copy.GetKey();
  EXPECT_EQ(f.Run("copy:remove() assert(copy.empty and copied.empty)"), "");
  TQelObjRef found;
  EXPECT_FALSE(f.db.GetObject(copyKey, found, false));
  EXPECT_EQ(TemporaryCount(), 0);
  EXPECT_EQ(HallNamesByOrder(), (std::vector<std::string>{"Door", "Window", "Door"}));
  EXPECT_FALSE(f.animation.IsNull());
}

// A crafted file can make an object own its owner; the walks end all the same.
TEST_F(LuaObjectTrees, AnOwnershipCycleIsCopiedAndRemovedOnce) {
  f.animation.Get()->AddLink(fAnimationAction, f.door.GetKey(), false);
  EXPECT_EQ(f.Run("copy = door:duplicate('Door copy') assert(#copy.ObjectAnimations == 2)"), "");
  EXPECT_EQ(TemporaryCount(), 3);
  EXPECT_EQ(f.Run("copy:remove()"), "");
  EXPECT_EQ(TemporaryCount(), 0);
}

}  // namespace
