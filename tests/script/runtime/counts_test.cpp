// Strong and weak counts of script objects, through whole objects and interface sub-objects.
#include "base/script_guard.h"
#include "tests/script/runtime/runtime_classes.h"

#include <gtest/gtest.h>

namespace {

// Exercises the count word of script objects, whose low 16 bits hold the strong count and whose
// higher bits hold the weak count in steps of 0x10000. The fixture's classes put a counting
// destructor into their tables, so gDestroyed shows when the runtime destroys an object, while the
// count word shows what still holds its memory. References are taken and dropped directly, through
// assigned slots and through interface sub-objects. An object's count may be read only while a
// strong or weak reference remains.
int gDestroyed = 0;
ScriptObject* gRevived = nullptr;

void CountDestruction(void*) { ++gDestroyed; }

/// Takes and drops a reference to its own object, as a destructor calling a method may.
void TouchSelf(void* object) {
  ++gDestroyed;
  // This pair runs while the last strong reference is being released. If its StructDeref counted
  // as another last release, the destructor would be entered again and gDestroyed would pass 1.
  StructIncref(object);
  StructDeref(object);
}

class Counts : public testing::Test {
protected:
  void SetUp() override {
    gDestroyed = 0;
    gRevived = nullptr;
    ResetScriptGuard();
    // Must come before any class is made: Class copies the pointer into the tables it builds, so a
    // later change reaches only classes made afterwards.
    classes.SetDestructor(&CountDestruction);
  }
  void TearDown() override { ResetScriptGuard(); }
  RuntimeClasses classes;
};

TEST_F(Counts, TheLastStrongReferenceDestroysOnceAndTheLastWeakOneFrees) {
  ClassDef& node = classes.Class("CountNode", nullptr);
  ScriptObject* object = RuntimeClasses::New(node);
  StructIncref(object);
  StructWeakIncref(object);
  // New gives one strong reference, StructIncref the second, and the weak one adds 0x10000.
  EXPECT_EQ(object->count, 0x10002u);
  StructDeref(object);
  EXPECT_EQ(gDestroyed, 0);
  StructDeref(object);
  EXPECT_EQ(gDestroyed, 1);
  EXPECT_EQ(object->count, 0x10000u);  // destroyed, the memory kept for the weak holder
  StructDeref(object);                 // one release too many changes nothing
  EXPECT_EQ(object->count, 0x10000u);
  StructWeakDeref(object);  // frees: ASan and valgrind see a leak or a double free otherwise
  EXPECT_EQ(gDestroyed, 1);
  StructIncref(nullptr);
  StructDeref(nullptr);
  StructWeakIncref(nullptr);
  StructWeakDeref(nullptr);
}

TEST_F(Counts, ADestructorTouchingItsOwnObjectRunsOnce) {
  classes.SetDestructor(&TouchSelf);
  ScriptObject* object = RuntimeClasses::New(classes.Class("SelfToucher", nullptr));
  StructDeref(object);
  EXPECT_EQ(gDestroyed, 1);
}

TEST_F(Counts, AssignmentsKeepTheHeldObjectAliveAndReleaseTheOldOne) {
  ClassDef& node = classes.Class("AssignNode_", nullptr);
  ScriptObject* first = RuntimeClasses::New(node);
  ScriptObject* second = RuntimeClasses::New(node);
  void* slot = nullptr;
  ObjectAssign(&slot, first);
  StructDeref(first);  // the slot's reference is the only one left
  // Assigning the object the slot already holds, at count 1: releasing the old value before taking
  // the new one would destroy it here.
  ObjectAssign(&slot, first);
  EXPECT_EQ(first->count, 1u);
  EXPECT_EQ(gDestroyed, 0);
  ObjectAssign(&slot, second);
  EXPECT_EQ(gDestroyed, 1);
  StructDeref(second);
  void* weak = nullptr;
  ObjectAssignWeak(&weak, second);
  EXPECT_EQ(second->count, 0x10001u);
  // Drops the last strong reference, so the destructor runs, but the weak slot still keeps the
  // memory.
  ObjectAssign(&slot, nullptr);
  EXPECT_EQ(gDestroyed, 2);
  ObjectAssignWeak(&weak, nullptr);  // frees the second object's memory
  void* handle = nullptr;
  // Stores the given address itself, not the object found in the slot.
  PObjectAssign(&handle, &slot);
  EXPECT_EQ(handle, &slot);
}

TEST_F(Counts, ReferencesThroughInterfacesReachTheWholeObjectAtAnyOffset) {
  ClassDef& first = classes.Interface("CountFirst");
  ClassDef& second = classes.Interface("CountSecond");
  // 200 bytes of fields before the interfaces: table pointers at offsets 216 and 224.
  ClassDef& wide = classes.Class("CountWide", nullptr, {&first, &second}, 200);
  ASSERT_EQ(wide.interfaceOffsets, (std::vector<int32_t>{216, 224}));
  ScriptObject* object = RuntimeClasses::New(wide);
  void* throughSecond = RuntimeClasses::SubObject(object, wide, 1);
  EXPECT_EQ(ObjectStart(throughSecond), object);
  StructIncref(throughSecond);
  EXPECT_EQ(object->count, 2u);
  // This weak reference keeps the memory after the destructor has run, so the final release can
  // still go through the sub-object.
  StructWeakIncref(RuntimeClasses::SubObject(object, wide, 0));
  StructDeref(throughSecond);
  StructDeref(object);
  EXPECT_EQ(gDestroyed, 1);
  StructWeakDeref(RuntimeClasses::SubObject(object, wide, 0));
}

TEST_F(Counts, AStrongCountPastItsSixteenBitsFailsTheCallInsteadOfBecomingWeak) {
  ScriptObject* object = RuntimeClasses::New(classes.Class("CountMany", nullptr));
  int taken = 1;
  const bool finished = GuardedCall([&] {
    // The failing call leaves the loop before ++taken, so taken counts only references really
    // held, starting with the one from New. One more at 0xFFFF would carry into 0x10000 and read
    // as a weak reference.
    for (int i = 1; i < 70000; ++i, ++taken) StructIncref(object);
  });
  EXPECT_FALSE(finished);
  EXPECT_EQ(taken, 65535);
  EXPECT_EQ(object->count, 0xFFFFu);
  for (int i = 0; i < taken; ++i) StructDeref(object);
  EXPECT_EQ(gDestroyed, 1);
}

TEST_F(Counts, RoutinesAreBoundByName) {
  EXPECT_EQ(RuntimeRoutineByName("StructDeref"), reinterpret_cast<void*>(&StructDeref));
  EXPECT_EQ(RuntimeRoutineByName("StructWeakDeref"), reinterpret_cast<void*>(&StructWeakDeref));
  EXPECT_EQ(RuntimeRoutineByName("ObjectAssign"), reinterpret_cast<void*>(&ObjectAssign));
  EXPECT_EQ(RuntimeRoutineByName("ObjectAssignWeak"), reinterpret_cast<void*>(&ObjectAssignWeak));
  EXPECT_EQ(RuntimeRoutineByName("ArrayRange"), reinterpret_cast<void*>(&ArrayRange));
  // A routine without an entry gives null, just as a null name does.
  EXPECT_EQ(RuntimeRoutineByName("StructIncref"), nullptr);
  EXPECT_EQ(RuntimeRoutineByName(nullptr), nullptr);
}

}  // namespace
