// Array release, clearing, copying and slicing over strings, structs, counted references and
// plain ints, with the slicing compared with a Python model of its rules.
#include "base/script_guard.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "tests/script/runtime/runtime_classes.h"
#include "tests/script/runtime/test_strings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Count of destructor runs for the fixture's classes, shared by all tests here. SetUp sets it to
// zero before each one, so the expected numbers are totals since the test began.
int gReleased = 0;
void CountRelease(void*) { ++gReleased; }

/// A struct element owning a heap int: made by its constructor, freed by its clean-up.
struct Boxed {
  // Owned by exactly one element; Make must have run before Assign or a read goes through it.
  int* value;
  static void Make(void* target) { static_cast<Boxed*>(target)->value = new int(0); }
  static void CleanUp(void* target) {
    delete static_cast<Boxed*>(target)->value;
    static_cast<Boxed*>(target)->value = nullptr;
  }
  // Writes through the pointer the target already has, so two elements never end up sharing one
  // heap int and each CleanUp frees its own.
  static void Assign(void* target, const void* source) {
    *static_cast<Boxed*>(target)->value = *static_cast<const Boxed*>(source)->value;
  }
};

// Fixture with one array class per element kind, so that each kind's way of clearing and copying
// can be tested. The element helpers index raw storage without a bounds check, and a test releases
// the arrays it makes with StructDeref.
class Arrays : public testing::Test {
protected:
  void SetUp() override {
    gReleased = 0;
    ResetScriptGuard();
    classes.SetDestructor(&CountRelease);
    element = &classes.Class("ArrayItem", nullptr);
    auto structClass = MakeNode<ClassDef>();
    structClass->isStruct = 1;
    // One pointer on a 64-bit platform; it has to agree with the size given to ArrayClass below
    // and with the stride StructAt gets from Boxed.
    structClass->structSize = 8;
    structClass->cleanUpFn = reinterpret_cast<void*>(&Boxed::CleanUp);
    structClass->assignFn = reinterpret_cast<void*>(&Boxed::Assign);
    auto constructors = MakeNode<OverloadNode>();
    auto make = MakeNode<FunctionDef>();
    make->nativeEntry = reinterpret_cast<void*>(&Boxed::Make);
    constructors->overloads.push_back(std::move(make));
    structClass->constructors = std::move(constructors);
    bpType structType = bpType::Named(kStructKind, static_cast<uint16_t>(InternTypeName("ArrayBoxed")));
    // Has to come before the move on the next line, after which structClass no longer holds the
    // definition. The fixture member then keeps the pointed-to definition alive for the test.
    structType.definition = structClass.get();
    structDefinition = std::move(structClass);
    bpType itemType = bpType::Named(kClassKind, static_cast<uint16_t>(element->nameId));
    itemType.definition = element;
    ints = &classes.ArrayClass(IntType, 4);
    floats = &classes.ArrayClass(FloatType, 4);
    strings = &classes.ArrayClass(StringType, 24);
    items = &classes.ArrayClass(itemType, 8);
    structs = &classes.ArrayClass(structType, 8);
  }
  void TearDown() override { ResetScriptGuard(); }

  // Each element holds its own index, so a value read later tells which position it came from.
  ScriptArray* IntArray(int64_t length) {
    ScriptArray* array = NewArray(ints->vtables[0], length);
    for (int64_t i = 0; i < length; ++i) IntAt(*array, i) = static_cast<int32_t>(i);
    return array;
  }
  static int32_t& IntAt(ScriptArray& array, int64_t i) { return reinterpret_cast<int32_t*>(array.Elements())[i]; }
  // The stride of 24 is the element size the string array class is made with in SetUp.
  static void* StringAt(ScriptArray& array, int64_t i) { return array.Elements() + 24 * i; }
  // Returns the slot itself, so ItemArray can store a reference through it and tests can compare
  // it with null.
  static void*& ItemAt(ScriptArray& array, int64_t i) { return reinterpret_cast<void**>(array.Elements())[i]; }
  static Boxed& StructAt(ScriptArray& array, int64_t i) { return reinterpret_cast<Boxed*>(array.Elements())[i]; }

  ScriptArray* StringArray(const std::vector<std::string>& texts) {
    ScriptArray* array = NewArray(strings->vtables[0], static_cast<int64_t>(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i) TestString::Set(StringAt(*array, static_cast<int64_t>(i)), texts[i]);
    return array;
  }
  // Cleared strings show up as nothing between commas, which keeps their positions visible.
  static std::string Texts(ScriptArray& array) {
    std::string joined;
    for (uint64_t i = 0; i < array.length; ++i) joined += (i ? "," : "") + TestString::Text(StringAt(array, static_cast<int64_t>(i)));
    return joined;
  }
  ScriptArray* ItemArray(int64_t length) {
    ScriptArray* array = NewArray(items->vtables[0], length);
    for (int64_t i = 0; i < length; ++i) ItemAt(*array, i) = RuntimeClasses::New(*element);
    return array;
  }

  // Declared before the class registry, so it is constructed earlier and destroyed later than the
  // classes that use strings.
  TestStringsInstalled installed;
  RuntimeClasses classes;
  Owned<ClassDef> structDefinition;
  ClassDef* element = nullptr;
  ClassDef *ints = nullptr, *floats = nullptr, *strings = nullptr, *items = nullptr, *structs = nullptr;
};

TEST_F(Arrays, ClearResetsExactlyTheStretchOfEachKind) {
  ScriptArray* texts = StringArray({"a", "b", "c", "d", "e"});
  ArrayClear(texts, 2, 3);
  EXPECT_EQ(Texts(*texts), "a,b,,,");
  ScriptArray* references = ItemArray(5);
  ArrayClear(references, 2, 3);
  EXPECT_EQ(gReleased, 3);
  for (int64_t i = 0; i < 5; ++i) EXPECT_EQ(ItemAt(*references, i) == nullptr, i >= 2) << i;
  ScriptArray* numbers = IntArray(5);
  ArrayClear(numbers, 1, 2);
  // Starting from 0,1,2,3,4, clearing indexes 1 and 2 leaves 0+0+0+3; untouched elements would add
  // up to 6.
  EXPECT_EQ(IntAt(*numbers, 0) + IntAt(*numbers, 1) + IntAt(*numbers, 2) + IntAt(*numbers, 3), 3);
  ScriptArray* values = NewArray(structs->vtables[0], 3);
  *StructAt(*values, 1).value = 7;
  ArrayClear(values, 0, 3);
  EXPECT_EQ(*StructAt(*values, 1).value, 0);  // destroyed, then made again
  for (ScriptArray* array : {texts, references, numbers, values}) StructDeref(array);
  // Three references went in the clear and the remaining two with the array; the null slots add
  // nothing.
  EXPECT_EQ(gReleased, 5);
}

TEST_F(Arrays, StretchesOutsideTheArrayFailTheCallAndChangeNothing) {
  ScriptArray* texts = StringArray({"a", "b", "c", "d", "e"});
  ScriptArray* other = StringArray({"v", "w", "x", "y", "z"});
  struct Stretch {
    int32_t start;
    int32_t count;
  };
  // One past the end, negative starts and counts, and sums that wrap in 32 bits.
  for (Stretch bad : {Stretch{3, 3}, Stretch{-1, 2}, Stretch{1, -1}, Stretch{0x7FFFFFFF, 2}, Stretch{2, 0x7FFFFFFF},
                      Stretch{-2, -0x7FFFFFFF}}) {
    // For the wrapping cases, 0x7FFFFFFF + 2 becomes a negative 32-bit number, which a plain
    // comparison of the end with the length 5 would let through.
    SCOPED_TRACE(std::to_string(bad.start) + " " + std::to_string(bad.count));
    EXPECT_FALSE(GuardedCall([&] { ArrayClear(texts, bad.start, bad.count); }));
    // The bad start is tried on the source side here and on the destination side next, with the
    // other side starting at 0.
    EXPECT_FALSE(GuardedCall([&] { ArrayCopy(other, bad.start, texts, 0, bad.count); }));
    EXPECT_FALSE(GuardedCall([&] { ArrayCopy(other, 0, texts, bad.start, bad.count); }));
  }
  EXPECT_EQ(Texts(*texts), "a,b,c,d,e");
  // An empty stretch may start right at the end: 5 + 0 does not exceed the length.
  EXPECT_TRUE(GuardedCall([&] { ArrayClear(texts, 5, 0); }));
  StructDeref(texts);
  StructDeref(other);
}

TEST_F(Arrays, CopyAssignsInlineValuesAndCountsWhatItTakesAndOverwrites) {
  ScriptArray* from = StringArray({"p", "q", "r"});
  ScriptArray* to = StringArray({"a", "b", "c", "d"});
  ArrayCopy(from, 1, to, 2, 2);
  EXPECT_EQ(Texts(*to), "a,b,q,r");
  // Copying front to back one by one would spread the first element and give a,a,a,a.
  ArrayCopy(to, 0, to, 1, 3);  // overlapping, towards the end
  EXPECT_EQ(Texts(*to), "a,a,b,q");
  // The reverse hazard: from a,a,b,q, copying back to front would give q,q,q,q.
  ArrayCopy(to, 1, to, 0, 3);  // overlapping, towards the start
  EXPECT_EQ(Texts(*to), "a,b,q,q");

  ScriptArray* taken = ItemArray(2);
  ScriptArray* held = ItemArray(3);
  void* kept = ItemAt(*held, 2);
  ArrayCopy(taken, 0, held, 0, 2);
  EXPECT_EQ(gReleased, 2);  // the two overwritten references
  // The copy shares the object, so one reference belongs to each array.
  EXPECT_EQ(ObjectStart(ItemAt(*taken, 0))->count, 2u);
  EXPECT_EQ(ItemAt(*held, 2), kept);

  ScriptArray* numbers = IntArray(4);
  ScriptArray* floatsArray = NewArray(floats->vtables[0], 4);
  ArrayCopy(numbers, 0, floatsArray, 0, 4);  // two classes: nothing happens
  EXPECT_EQ(IntAt(*floatsArray, 3), 0);
  ArrayCopy(numbers, 0, numbers, 1, 3);
  EXPECT_EQ(IntAt(*numbers, 3), 2);

  for (ScriptArray* array : {from, to, taken, held, numbers, floatsArray}) StructDeref(array);
  // Two overwritten objects, the two now shared by both arrays, and the kept one. The shared ones
  // are destroyed once, when the second array lets go.
  EXPECT_EQ(gReleased, 5);
}

TEST_F(Arrays, RangesSelectWhatThePythonModelSelects) {
  std::string ours;
  const int32_t missing = kMissingBound;
  std::vector<int32_t> bounds{missing};
  // Goes two past the longest length, 12, in both directions, so bounds beyond either end are
  // covered for every length.
  for (int32_t b = -14; b <= 14; ++b) bounds.push_back(b);
  for (int64_t length = 0; length <= 12; ++length) {
    ScriptArray* array = IntArray(length);
    for (int32_t mode = 0; mode < 3; ++mode)
      for (int32_t from : bounds)
        for (int32_t to : bounds) {
          const ScriptRange range{from, to, 1, mode};
          void* slice = nullptr;
          // A refused range is a result to compare, not a test failure, so it is recorded as
          // "fail" in the line.
          const bool made = GuardedCall([&] { slice = ArrayRange(array, &range); });
          std::string line = std::to_string(length) + " " + std::to_string(mode) + " " + std::to_string(from) + " " +
                             std::to_string(to) + ":";
          if (!made) {
            line += " fail";
          } else {
            auto& chosen = *static_cast<ScriptArray*>(slice);
            // The slice arrives with a single reference, which the StructDeref below gives up.
            EXPECT_EQ(chosen.object.count, 1u);
            for (uint64_t i = 0; i < chosen.length; ++i) line += " " + std::to_string(IntAt(chosen, static_cast<int64_t>(i)));
            StructDeref(slice);
          }
          // The whole text is compared at once, so the loop order, with the missing bound ahead of
          // the numbers, must match the order the model prints in.
          ours += line + "\n";
        }
    StructDeref(array);
  }
  std::string model;
  // The macro must expand to a string literal, as it is joined to the command at compile time.
  FILE* pipe = popen("python3 " ARRAY_RANGE_MODEL, "r");
  ASSERT_NE(pipe, nullptr);
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) model.append(buffer, got);
  // popen can succeed even when the command itself fails, since a shell starts it; the exit status
  // reveals that.
  ASSERT_EQ(pclose(pipe), 0);
  // The model writes an empty selection as "n m f t: " with its trailing space.
  std::string normalised;
  for (size_t at = 0, end; at < model.size(); at = end + 1) {
    end = model.find('\n', at);
    std::string line = model.substr(at, end - at);
    if (!line.empty() && line.back() == ' ') line.pop_back();
    normalised += line + "\n";
  }
  EXPECT_EQ(ours, normalised);
}

TEST_F(Arrays, SlicesOfStringsAndReferencesOwnTheirElements) {
  ScriptArray* texts = StringArray({"a", "b", "c", "d"});
  const ScriptRange tail{1, kMissingBound, 1, 0};
  auto* slice = static_cast<ScriptArray*>(ArrayRange(texts, &tail));
  EXPECT_EQ(Texts(*slice), "b,c,d");
  // Releasing the source first shows that the slice holds its own text.
  StructDeref(texts);
  EXPECT_EQ(Texts(*slice), "b,c,d");
  StructDeref(slice);
  ScriptArray* references = ItemArray(3);
  // A negative start counts from the end: -1 in a length of 3 selects index 2 alone.
  const ScriptRange last{-1, kMissingBound, 1, 0};
  auto* lastOne = static_cast<ScriptArray*>(ArrayRange(references, &last));
  ASSERT_EQ(lastOne->length, 1u);
  EXPECT_EQ(ObjectStart(ItemAt(*lastOne, 0))->count, 2u);
  StructDeref(references);
  // The third object survives its array because the slice still holds a reference.
  EXPECT_EQ(gReleased, 2);
  StructDeref(lastOne);
  EXPECT_EQ(gReleased, 3);
}

}  // namespace
