// The handles on data objects as scripts use them: made by engine code and by the list and
// table operations, the accessors of list, link and scalar fields, and their answers for null
// handles, objects with id -1, fields of another kind and null arrays.
#include "data/bitvector.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "script/binding/binding_tables.h"
#include "script/binding/handle_natives.h"
#include "script/binding/qel_handles.h"
#include "script/frontend/script_calls.h"
#include "script/runtime/arrays.h"
#include "script/runtime/script_objects.h"
#include "tests/script/binding/binding_fixture.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using ArrayGetter = ScriptArray* (*)(QelObj*, int32_t);
using ArraySetter = void (*)(QelObj*, int32_t, const ScriptArray*);

// Calls the accessors that scripts use on data objects directly from C++, without compiling a
// script. Accessors are found by field kind and kept without their type, so each call casts them
// to the signature of that kind. Handles, arrays and link lists are counted objects, and a test
// releases each one it creates or is given. Written values are read back through the matching
// getter, and odd input must end in a default, an empty list or a failed call with the field left
// alone.
class Handles : public BindingFixture {
protected:
  void SetUp() override {
    BindingFixture::SetUp();
    game = QelObj::Create(game_->GetGameObjectRef());
  }
  void TearDown() override {
    StructDeref(game);
    BindingFixture::TearDown();
  }

  // The scene is created inside the game's scene list, so it counts in that list and in the scene
  // table at once.
  TQelObjRef NewScene(const char* name) {
    TQelObjRef scene = game_->CreateObject(eScenes, game_->GetGameObjectRef(), fGameSceneLinks, false);
    scene.SetName(name);
    return scene;
  }

  // The cast fits only kinds whose getter returns an array. The caller owns the array that comes
  // back.
  static ScriptArray* Read(int32_t kind, QelObj* self, int32_t field) {
    return reinterpret_cast<ArrayGetter>(AccessorsOfKind(kind).getter)(self, field);
  }
  static void Write(int32_t kind, QelObj* self, int32_t field, const ScriptArray* array) {
    reinterpret_cast<ArraySetter>(AccessorsOfKind(kind).setter)(self, field, array);
  }
  // The size must be that of one element of the chosen kind, as the bytes are copied in without
  // conversion. For a count of zero the copy is skipped, because an empty vector may give a null
  // pointer and memcpy must not receive one.
  static ScriptArray* ArrayOf(EArrayOf element, const void* bytes, size_t count, size_t size) {
    ScriptArray* array = NewArray(ArrayTableOf(element), static_cast<int64_t>(count));
    if (count) std::memcpy(array->Elements(), bytes, count * size);
    return array;
  }

  QelObj* game = nullptr;
};

// Equality looks at the object and not at the handle: found and made have different class tables
// and are still equal. With one scene in the table, 0 is the only valid index, and -1 and 1 both
// give null.
TEST_F(Handles, HandlesCarryTheClassOfTheirTableOrThePlainOne) {
  const TQelObjRef scene = NewScene("Hall");
  QelObj* made = QelObj::Create(scene);
  // Class tables are shifted by one, as slot 0 is taken by the class that a handle without an
  // object gets.
  EXPECT_EQ(made->vtable, QelObjClassVtables()[eScenes + 1]);
  EXPECT_EQ(made->count, 1u);
  QelObj* found = QelObjTableIndexAt(eScenes, 0);
  QelObj* named = QelObjTableIndexByName(eScenes, nullptr);  // no text: no such name
  QelObj* theGame = QelObjGetGame();
  ASSERT_TRUE(found);
  EXPECT_EQ(found->vtable, QelObjPlainTable());
  EXPECT_EQ(theGame->vtable, QelObjPlainTable());
  EXPECT_TRUE(QelObjEq(found, made));
  EXPECT_EQ(named, nullptr);
  EXPECT_EQ(QelObjTableIndexAt(eScenes, -1), nullptr);
  EXPECT_EQ(QelObjTableIndexAt(eScenes, 1), nullptr);
  EXPECT_EQ(QelObjTableLen(eScenes), 1);
  for (QelObj* handle : {made, found, theGame}) StructDeref(handle);
}

// Every read of a link makes a new handle, so two reads differ as pointers but are equal as
// objects. An unset link still gives a handle, with no object in it, and writing null clears the
// link.
TEST_F(Handles, LinksReadAsNewHandlesOnTheSameObject) {
  QelObj* empty = reinterpret_cast<QelObj* (*)(QelObj*, int32_t)>(AccessorsOfKind(ftLink).getter)(game, fGameCurrentScene);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->object.IsNull());
  EXPECT_EQ(empty->vtable, QelObjClassVtables()[0]);  // the class "Game"
  QelObj* scene = QelObj::Create(NewScene("Hall"));
  auto setLink = reinterpret_cast<void (*)(QelObj*, int32_t, QelObj*)>(AccessorsOfKind(ftLink).setter);
  setLink(game, fGameCurrentScene, scene);
  auto getLink = reinterpret_cast<QelObj* (*)(QelObj*, int32_t)>(AccessorsOfKind(ftLink).getter);
  QelObj* first = getLink(game, fGameCurrentScene);
  QelObj* second = getLink(game, fGameCurrentScene);
  EXPECT_NE(first, second);
  EXPECT_TRUE(QelObjEq(first, second));
  EXPECT_FALSE(QelObjNeq(first, second));
  EXPECT_FALSE(QelObjEq(first, nullptr));
  EXPECT_TRUE(QelObjNeq(first, nullptr));
  EXPECT_EQ(first->vtable, QelObjClassVtables()[eScenes + 1]);
  setLink(game, fGameCurrentScene, nullptr);
  EXPECT_TRUE(game_->GetGameObjectRef().GetLink(fGameCurrentScene).IsNull());
  for (QelObj* handle : {empty, scene, first, second}) StructDeref(handle);
}

TEST_F(Handles, TextFormAndOwnProperties) {
  TQelObjRef door = game_->CreateObjectWithId(eActions, TObjectKey(5, eActions), 0);
  door.SetName("Door");
  QelObj* handle = QelObj::Create(door);
  // Room for one script string, 24 bytes, which is also the distance between strings in an array.
  uint8_t text[24];
  QelObjToString(text, handle);
  EXPECT_EQ(TestString::Text(text), "qelobj:Door,5,7");
  TestString::CleanUp(text);
  QelObjName(text, handle);
  EXPECT_EQ(TestString::Text(text), "Door");
  TestString::CleanUp(text);
  EXPECT_EQ(QelObjId(handle), 5);
  EXPECT_EQ(QelObjTableId(handle), eActions);
  QelObj* none = QelObj::Create(TQelObjRef());
  // A handle without an object and a null handle must give the same answers. Even then the parent
  // is a real handle that has to be released.
  for (QelObj* each : {none, static_cast<QelObj*>(nullptr)}) {
    EXPECT_EQ(QelObjId(each), -1);
    EXPECT_EQ(QelObjTableId(each), -1);
    EXPECT_EQ(QelObjParentField(each), -1);
    QelObj* parent = QelObjGetParent(each);
    ASSERT_TRUE(parent);
    EXPECT_TRUE(parent->object.IsNull());
    StructDeref(parent);
  }
  StructDeref(handle);
  StructDeref(none);
}

TEST_F(Handles, ListFieldsRoundTrip) {
  {
    const auto [table, field] = TableFieldOfKind(ftBoolList);
    ASSERT_NE(field, -1);
    QelObj* object = QelObj::Create(ObjectOfTable(table));
    // Any byte other than 0 counts as true and is read back as 1, so 0, 2, 1 returns as 0, 1, 1.
    const uint8_t bytes[] = {0, 2, 1};
    ScriptArray* written = ArrayOf(EArrayOf::Bool, bytes, 3, 1);
    Write(ftBoolList, object, field, written);
    ScriptArray* read = Read(ftBoolList, object, field);
    ASSERT_EQ(read->length, 3u);
    EXPECT_EQ(std::vector<uint8_t>(read->Elements(), read->Elements() + 3), (std::vector<uint8_t>{0, 1, 1}));
    StructDeref(written);
    StructDeref(read);
    StructDeref(object);
  }
  const auto [table, field] = TableFieldOfKind(ftIntList);
  ASSERT_NE(field, -1);
  QelObj* object = QelObj::Create(ObjectOfTable(table));
  // One field is written with 3, 0, 1 and 1000 elements in turn, so it has to shrink, become empty
  // and grow, with nothing left over from the write before.
  for (const size_t count : {size_t{3}, size_t{0}, size_t{1}, size_t{1000}}) {
    std::vector<int32_t> values(count);
    // Gives -3, 4, 11 and so on, so a negative number is among the values.
    for (size_t i = 0; i < count; ++i) values[i] = static_cast<int32_t>(i * 7) - 3;
    ScriptArray* written = ArrayOf(EArrayOf::Int, values.data(), count, 4);
    Write(ftIntList, object, field, written);
    ScriptArray* read = Read(ftIntList, object, field);
    ASSERT_EQ(read->length, count);
    const auto* ints = reinterpret_cast<const int32_t*>(read->Elements());
    EXPECT_EQ(std::vector<int32_t>(ints, ints + count), values);
    StructDeref(written);
    StructDeref(read);
  }
  StructDeref(object);
}

TEST_F(Handles, PointsAndRectsRoundTripByAddress) {
  using Get = void (*)(void*, QelObj*, int32_t);
  using Set = void (*)(QelObj*, int32_t, const void*);
  for (const int32_t kind : {ftPoint, ftRect}) {
    const auto [table, field] = TableFieldOfKind(kind);
    ASSERT_NE(field, -1) << kind;
    QelObj* object = QelObj::Create(ObjectOfTable(table));
    // Points and rects travel by address, and the getter takes the place for its result as first
    // argument. A point uses only the first two numbers, which is why the comparison is cut to 2
    // or 4.
    const int32_t written[4] = {-3, 7, 640, 480};
    reinterpret_cast<Set>(AccessorsOfKind(kind).setter)(object, field, written);
    int32_t read[4] = {0, 0, 0, 0};
    reinterpret_cast<Get>(AccessorsOfKind(kind).getter)(read, object, field);
    const size_t count = kind == ftPoint ? 2 : 4;
    EXPECT_EQ(std::vector<int32_t>(read, read + count), std::vector<int32_t>(written, written + count)) << kind;
    StructDeref(object);
  }
}

TEST_F(Handles, StringAndPathListsReadAsArraysOfString) {
  for (const int32_t kind : {ftStringList, ftPathList}) {
    const auto [table, field] = TableFieldOfKind(kind);
    ASSERT_NE(field, -1) << kind;
    QelObj* handle = QelObj::Create(ObjectOfTable(table));
    ScriptArray* written = NewArray(ArrayTableOf(EArrayOf::String), 2);
    TestString::Set(written->Elements(), "abc");
    TestString::Set(written->Elements() + 24, "gfx/hall.png");
    Write(kind, handle, field, written);
    ScriptArray* read = Read(kind, handle, field);
    ASSERT_EQ(read->length, 2u) << kind;
    EXPECT_EQ(TestString::Text(read->Elements()), "abc");
    EXPECT_EQ(TestString::Text(read->Elements()).size(), 3u);
    EXPECT_EQ(TestString::Text(read->Elements() + 24), "gfx/hall.png");
    StructDeref(written);
    StructDeref(read);
    StructDeref(handle);
  }
}

// Looks scenes up by name and index, changes the order of the list, and turns lists into arrays
// and back.
TEST_F(Handles, LinkListsAndTheListClass) {
  QelObj* hall = QelObj::Create(NewScene("Hall"));
  QelObj* garden = QelObj::Create(NewScene("Garden"));
  QelLinks* links = QelObjGetLinkList(game, fGameSceneLinks);
  EXPECT_EQ(QelLinksLen(links), 2);
  uint8_t name[24];
  // Names match only as a whole and in the same case, so garden, Gard and the empty text find
  // nothing.
  for (const auto& [text, found] : {std::pair{"Garden", true}, {"garden", false}, {"Gard", false}, {"", false}}) {
    MakeText(name, text);
    QelObj* byName = QelLinksIndexByName(links, name);
    QelObj* inTable = QelObjTableIndexByName(eScenes, name);
    EXPECT_EQ(byName != nullptr, found) << text;
    EXPECT_EQ(inTable != nullptr, found) << text;
    if (found) {
      EXPECT_TRUE(QelObjEq(byName, garden));
      EXPECT_EQ(byName->vtable, QelObjClassVtables()[eScenes + 1]);
      // Both lookups find the same scene, but the list gives a handle of the scene's class and the
      // table a plain one.
      EXPECT_EQ(inTable->vtable, QelObjPlainTable());
    }
    StructDeref(byName);
    StructDeref(inTable);
    TestString::CleanUp(name);
  }
  EXPECT_EQ(QelLinksIndexAt(links, -1), nullptr);
  EXPECT_EQ(QelLinksIndexAt(links, 2), nullptr);
  // The game owns its scenes: a removal written back is refused (it would delete the scene),
  // and the list taking both again is a new order.
  QelLinksRemove(links, hall);
  EXPECT_EQ(game_->GetGameObjectRef().GetListCount(fGameSceneLinks), 2);
  QelLinksRemove(links, hall);  // not in the list: written back all the same
  QelLinksAdd(links, hall);
  // Adding null leaves the count at 2.
  QelLinksAdd(links, nullptr);
  EXPECT_EQ(game_->GetGameObjectRef().GetListCount(fGameSceneLinks), 2);
  QelObj* last = QelLinksIndexAt(links, 1);
  // Hall was removed and added again, so it now stands behind Garden at index 1.
  EXPECT_TRUE(QelObjEq(last, hall));
  EXPECT_EQ(last->vtable, QelObjClassVtables()[eScenes + 1]);
  ScriptArray* array = QelLinksToArray(links);
  EXPECT_EQ(array->length, 2u);
  EXPECT_EQ(array->object.vtable, QelObjArrayVtables()[eScenes + 1]);
  // A list made from an array belongs to no field, which the field number -1 marks.
  QelLinks* detached = QelLinksFromArray(array);
  EXPECT_EQ(detached->fieldId, -1);
  EXPECT_EQ(QelLinksLen(detached), 2);
  QelLinks* none = QelLinksFromArray(nullptr);
  ScriptArray* empty = QelLinksToArray(none);
  EXPECT_EQ(empty->length, 0u);
  // An empty list gives a plain array of objects, unlike the list of scenes above, whose array has
  // the scenes' own class.
  EXPECT_EQ(empty->object.vtable, ArrayTableOf(EArrayOf::Object));
  QelObjSetLinkList(game, fGameSceneLinks, none);
  EXPECT_EQ(game_->GetGameObjectRef().GetListCount(fGameSceneLinks), 2) << "owned scenes are never replaced";
  StructDeref(array);
  StructDeref(empty);
  StructDeref(last);
  for (QelLinks* list : {links, detached, none}) StructDeref(list);
  StructDeref(hall);
  StructDeref(garden);
}

// The natives a failing setter is called from run under the guard, as script calls do.
QelObj* gTarget = nullptr;
// The guarded call takes a plain function without arguments, so target, field and kind are handed
// over through these globals. They must be set before each call.
int32_t gField = -1;
int32_t gKind = -1;

// The 1 is returned only if the setter comes back, which a failed call does not.
uint64_t SetNullLinks() {
  QelObjSetLinkList(gTarget, gField, nullptr);
  return 1;
}
uint64_t SetNullArray() {
  reinterpret_cast<ArraySetter>(AccessorsOfKind(gKind).setter)(gTarget, gField, nullptr);
  return 1;
}

TEST_F(Handles, NullListsFailTheCallAndLeaveTheField) {
  QelObj* hall = QelObj::Create(NewScene("Hall"));
  gTarget = game;
  gField = fGameSceneLinks;
  uint64_t result = 0;
  // False means the native ended with a script failure. The scene list must still hold its one
  // scene, and the int list further down its two numbers.
  EXPECT_FALSE(TryRunScriptNative(reinterpret_cast<void*>(&SetNullLinks), result));
  EXPECT_EQ(game_->GetGameObjectRef().GetListCount(fGameSceneLinks), 1);
  EXPECT_TRUE(std::any_of(log_.lines.begin(), log_.lines.end(),
                          [](const std::string& line) { return line.find("fail: links is null") != std::string::npos; }));
  const auto [table, field] = TableFieldOfKind(ftIntList);
  QelObj* object = QelObj::Create(ObjectOfTable(table));
  gTarget = object;
  // Only SetNullArray reads the kind, so it is set for this second half alone.
  gKind = ftIntList;
  gField = field;
  const int32_t values[] = {4, 5};
  ScriptArray* written = ArrayOf(EArrayOf::Int, values, 2, 4);
  Write(ftIntList, object, field, written);
  EXPECT_FALSE(TryRunScriptNative(reinterpret_cast<void*>(&SetNullArray), result));
  EXPECT_EQ(object->object.GetListCount(field), 2);
  StructDeref(written);
  StructDeref(object);
  StructDeref(hall);
}

TEST_F(Handles, NullHandlesAndDeletedObjectsReadDefaultsAndWriteNothing) {
  QelObj* none = QelObj::Create(TQelObjRef());
  QelObj* nullObject = QelObj::Create(game_->GetNullObjectRef());
  // Three forms of nothing are tried: a handle without an object, a handle on the game's null
  // object, and no handle at all. All of them must read the same defaults.
  for (QelObj* each : {none, nullObject, static_cast<QelObj*>(nullptr)}) {
    EXPECT_EQ(reinterpret_cast<int32_t (*)(QelObj*, int32_t)>(AccessorsOfKind(ftInt).getter)(each, fGameHoldTime), -1);
    EXPECT_FALSE(reinterpret_cast<bool (*)(QelObj*, int32_t)>(AccessorsOfKind(ftBool).getter)(each, fGameQuake));
    EXPECT_EQ(reinterpret_cast<float (*)(QelObj*, int32_t)>(AccessorsOfKind(ftFloat).getter)(each, fGameSceneBrightness), 0.0f);
    // If this 5 landed in a shared null object, the int read of a later round would show it
    // instead of -1.
    reinterpret_cast<void (*)(QelObj*, int32_t, int32_t)>(AccessorsOfKind(ftInt).setter)(each, fGameHoldTime, 5);
    // Filled with 7 beforehand, so the zeros below prove that the getter writes its result even
    // without an object.
    int32_t point[2] = {7, 7};
    reinterpret_cast<void (*)(void*, QelObj*, int32_t)>(AccessorsOfKind(ftPoint).getter)(point, each, fGameWindowResolution);
    EXPECT_EQ(point[0], 0);
    EXPECT_EQ(point[1], 0);
    ScriptArray* list = Read(ftIntList, each, TableFieldOfKind(ftIntList).second);
    EXPECT_EQ(list->length, 0u);
    StructDeref(list);
    QelLinks* links = QelObjGetLinkList(each, fGameSceneLinks);
    EXPECT_EQ(QelLinksLen(links), 0);
    StructDeref(links);
  }
  StructDeref(none);
  StructDeref(nullObject);
}

TEST_F(Handles, AListGetterOnAFieldOfAnotherKindReadsEmptyAndSaysSo) {
  const int32_t before = gLogLevel;
  // The message is looked for at log level 1, and the old level is put back before the checks, so
  // that it is restored whatever they find.
  SetLogLevel(1);
  ScriptArray* read = Read(ftIntList, game, fGameHoldTime);
  SetLogLevel(before);
  // The field holds a single int, not a list, so the getter gives an empty array and not null.
  EXPECT_EQ(read->length, 0u);
  EXPECT_TRUE(std::any_of(log_.lines.begin(), log_.lines.end(), [](const std::string& line) {
    return line.find("TDataGroup::GetValue: Cannot find field in object: ") != std::string::npos;
  }));
  StructDeref(read);
}

}  // namespace
