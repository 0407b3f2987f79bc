// Boxes of value types: the layout generated code writes, round trips of strings, structs,
// ranges and closures that release what they own once, and unboxing as the wrong type.
#include "base/script_guard.h"
#include "script/ast/definition_nodes.h"
#include "script/runtime/boxes_and_casts.h"
#include "tests/script/runtime/runtime_classes.h"
#include "tests/script/runtime/test_strings.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>

namespace {

int gClosuresDestroyed = 0;
int gStructsReleased = 0;
int gTokensDestroyed = 0;
void DestroyClosure(void*) { ++gClosuresDestroyed; }
void DestroyToken(void*) { ++gTokensDestroyed; }

/// A struct of two ints whose clean-up is counted.
struct Pair {
  int32_t a, b;
  static void CleanUp(void*) { ++gStructsReleased; }
  static void Assign(void* target, const void* source) { *static_cast<Pair*>(target) = *static_cast<const Pair*>(source); }
};

class Boxes : public testing::Test {
protected:
  void SetUp() override {
    gClosuresDestroyed = 0;
    gStructsReleased = 0;
    gTokensDestroyed = 0;
    ResetScriptGuard();
  }
  void TearDown() override { ResetScriptGuard(); }
  TestStringsInstalled installed;
};

TEST_F(Boxes, AnIntBoxIsTwentyEightBytesAndUnboxesOnlyAsInt) {
  const BoxInfo* ints = GetBoxInfo(IntType);
  const BoxInfo* floats = GetBoxInfo(FloatType);
  EXPECT_EQ(ints, GetBoxInfo(IntType));
  EXPECT_EQ(ints->size, 4);
  EXPECT_EQ(ints->release, nullptr);
  const int32_t five = 5;
  BoxObject* box = BoxValue(ints, &five);
  EXPECT_EQ(box->vtable, BoxClassTable());
  EXPECT_EQ(box->count, 1u);
  EXPECT_EQ(box->info, ints);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(box->Payload()) + 4 - reinterpret_cast<uint8_t*>(box), 28);
  EXPECT_TRUE(IsBoxOf(box, ints));
  EXPECT_FALSE(IsBoxOf(box, floats));
  EXPECT_FALSE(IsBoxOf(nullptr, ints));
  int32_t back = 0;
  UnboxValue(&back, box, ints);
  EXPECT_EQ(back, 5);
  float wrong = 0;
  EXPECT_FALSE(GuardedCall([&] { UnboxValue(&wrong, box, floats); }));
  EXPECT_FALSE(GuardedCall([&] { UnboxValue(&back, nullptr, ints); }));
  RuntimeClasses classes;
  ScriptObject* notABox = RuntimeClasses::New(classes.Class("BoxNot", nullptr));
  EXPECT_FALSE(IsBoxOf(notABox, ints));
  EXPECT_FALSE(GuardedCall([&] { UnboxValue(&back, notABox, ints); }));
  ScriptFree(notABox);
  StructDeref(box);
}

// What generated code calls: each typed routine reads only a box of its own record, and the
// value routine without a destination only checks and gives the payload's address.
TEST_F(Boxes, TheTypedUnboxingsReadOnlyABoxOfTheirOwnType) {
  const int32_t seven = 7;
  const int64_t large = 5000000000;
  const float half = 0.5f;
  const double third = 1.0 / 3.0;
  BoxObject* boxes[] = {BoxValue(GetBoxInfo(IntType), &seven), BoxValue(GetBoxInfo(LongType), &large),
                        BoxValue(GetBoxInfo(FloatType), &half), BoxValue(GetBoxInfo(DoubleType), &third)};
  EXPECT_EQ(UnboxInt(boxes[0], GetBoxInfo(IntType)), 7);
  EXPECT_EQ(UnboxLong(boxes[1], GetBoxInfo(LongType)), large);
  EXPECT_EQ(UnboxFloat(boxes[2], GetBoxInfo(FloatType)), half);
  EXPECT_EQ(UnboxDouble(boxes[3], GetBoxInfo(DoubleType)), third);
  EXPECT_EQ(UnboxValue(nullptr, boxes[0], GetBoxInfo(IntType)), boxes[0]->Payload());
  // Every other pairing of box and routine fails, as null does: a float read of an int box
  // would be a wrong value, a long read of it a read past the box.
  const std::function<void(void*)> readers[] = {
      [](void* box) { UnboxInt(box, GetBoxInfo(IntType)); },
      [](void* box) { UnboxLong(box, GetBoxInfo(LongType)); },
      [](void* box) { UnboxFloat(box, GetBoxInfo(FloatType)); },
      [](void* box) { UnboxDouble(box, GetBoxInfo(DoubleType)); },
  };
  for (size_t reader = 0; reader < 4; ++reader) {
    EXPECT_FALSE(GuardedCall([&] { readers[reader](nullptr); })) << reader;
    for (size_t box = 0; box < 4; ++box) {
      if (box == reader) continue;
      EXPECT_FALSE(GuardedCall([&] { readers[reader](boxes[box]); })) << reader << " " << box;
    }
  }
  EXPECT_FALSE(GuardedCall([&] { UnboxValue(nullptr, boxes[0], GetBoxInfo(FloatType)); }));
  for (BoxObject* box : boxes) StructDeref(box);
}

TEST_F(Boxes, StringsStructsRangesAndClosuresRoundTripAndReleaseOnce) {
  // A string: its own copy in the box, freed with the box.
  TestString text;
  TestString::Init(&text);
  TestString::Set(&text, "boxed text");
  const BoxInfo* strings = GetBoxInfo(StringType);
  EXPECT_EQ(strings->size, 24);
  BoxObject* stringBox = BoxValue(strings, &text);
  TestString::CleanUp(&text);
  TestString back;
  TestString::Init(&back);
  UnboxValue(&back, stringBox, strings);
  EXPECT_EQ(TestString::Text(&back), "boxed text");
  StructDeref(stringBox);
  EXPECT_EQ(TestString::Text(&back), "boxed text");
  TestString::CleanUp(&back);

  // A struct of 8 bytes: the whole value comes back, not a word of it.
  ClassDef pairClass;
  pairClass.isStruct = 1;
  pairClass.structSize = 8;
  pairClass.cleanUpFn = reinterpret_cast<void*>(&Pair::CleanUp);
  bpType pairType = bpType::Named(kStructKind, static_cast<uint16_t>(InternTypeName("BoxPair")));
  pairType.definition = &pairClass;
  const BoxInfo* pairs = GetBoxInfo(pairType);
  const Pair pair{3, 4};
  BoxObject* pairBox = BoxValue(pairs, &pair);
  Pair pairBack{0, 0};
  UnboxValue(&pairBack, pairBox, pairs);
  EXPECT_EQ(pairBack.a, 3);
  EXPECT_EQ(pairBack.b, 4);
  StructDeref(pairBox);
  EXPECT_EQ(gStructsReleased, 1);

  // A range: 16 bytes without routines.
  const BoxInfo* ranges = GetBoxInfo(bpType(kRangeKind));
  const ScriptRange range{2, 9, 1, 1};
  BoxObject* rangeBox = BoxValue(ranges, &range);
  ScriptRange rangeBack{};
  UnboxValue(&rangeBack, rangeBox, ranges);
  EXPECT_EQ(rangeBack.to, 9);
  EXPECT_EQ(rangeBack.mode, 1);
  StructDeref(rangeBox);

  // A closure: the box and the unboxed value each hold a reference; it dies with the last.
  RuntimeClasses classes;
  classes.SetDestructor(&DestroyClosure);
  ScriptObject* closure = RuntimeClasses::New(classes.Class("BoxClosure", nullptr));
  const BoxInfo* closures = GetBoxInfo(bpType(kClosureKind, IntType));
  EXPECT_EQ(closures->byPointer, 1);
  void* held = closure;
  BoxObject* closureBox = BoxValue(closures, &held);
  StructDeref(closure);  // the box's reference keeps it
  void* unboxed = nullptr;
  UnboxValue(&unboxed, closureBox, closures);
  EXPECT_EQ(unboxed, closure);
  StructDeref(closureBox);
  EXPECT_EQ(gClosuresDestroyed, 0);
  StructDeref(unboxed);
  EXPECT_EQ(gClosuresDestroyed, 1);
}

/// A script struct { string name; Token token; int n; } as the class check lays it out.
struct Owner {
  TestString name;
  uint8_t token[8];  // packed: any offset
  int32_t n;
};

void AddField(ClassDef& owner, const bpType& type, int32_t offset) {
  auto field = MakeNode<VariableDef>();
  field->type = std::make_unique<bpType>(type);
  field->offset = offset;
  owner.fields.push_back(std::move(field));
}

TEST_F(Boxes, AScriptStructsBoxTakesItsOwnTextAndReferenceAndReleasesThem) {
  RuntimeClasses classes;
  classes.SetDestructor(&DestroyToken);
  ClassDef& tokenClass = classes.Class("BoxToken", nullptr);
  auto ownerClass = MakeNode<ClassDef>();
  ownerClass->isStruct = 1;
  ownerClass->structSize = sizeof(Owner);
  bpType tokenType = bpType::Named(kClassKind, static_cast<uint16_t>(tokenClass.nameId));
  tokenType.definition = &tokenClass;
  AddField(*ownerClass, StringType, offsetof(Owner, name));
  AddField(*ownerClass, tokenType, offsetof(Owner, token));
  AddField(*ownerClass, IntType, offsetof(Owner, n));
  bpType ownerType = bpType::Named(kStructKind, static_cast<uint16_t>(InternTypeName("BoxOwner")));
  ownerType.definition = ownerClass.get();
  const BoxInfo* owners = GetBoxInfo(ownerType);

  auto token = [](const Owner& value) {
    void* held;
    std::memcpy(&held, value.token, sizeof held);
    return held;
  };
  Owner value{};
  TestString::Init(&value.name);
  TestString::Set(&value.name, "a name long enough for a heap buffer");
  void* made = RuntimeClasses::New(tokenClass);
  std::memcpy(value.token, &made, sizeof made);
  value.n = 7;
  BoxObject* box = BoxValue(owners, &value);
  TestString::CleanUp(&value.name);
  StructDeref(token(value));
  EXPECT_EQ(gTokensDestroyed, 0);

  Owner back{};
  TestString::Init(&back.name);
  UnboxValue(&back, box, owners);
  StructDeref(box);
  EXPECT_EQ(gTokensDestroyed, 0);
  EXPECT_EQ(TestString::Text(&back.name), "a name long enough for a heap buffer");
  EXPECT_EQ(token(back), made);
  EXPECT_EQ(back.n, 7);
  TestString::CleanUp(&back.name);
  StructDeref(token(back));
  EXPECT_EQ(gTokensDestroyed, 1);
}

}  // namespace
