// The string and wstring natives as the registration binds them: range indexing and storing
// through ranges, the empty string's range, texts that grow by appending themselves and by
// appends in a loop, and the byte string's split that stops at a zero byte.
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/type_names.h"
#include "script/builtins/inline_text.h"
#include "script/builtins/native_registration.h"
#include "script/builtins/script_strings.h"
#include "script/frontend/script_calls.h"
#include "script/runtime/arrays.h"
#include "script/runtime/script_objects.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Fixture that registers the whole table and finds the string routines through the definitions, so
// a test also covers which routine each name is bound to. The tests make their strings in local
// storage and own them: each needs Init or MakeScriptString before use and Free once it may hold
// text.
class StringNatives : public ::testing::Test {
protected:
  void SetUp() override {
    ResetGlobalDefinitions();
    ResetTypeNames();
    // Nothing can be looked up unless registration succeeded, so a refusal stops the test here.
    ASSERT_TRUE(RegisterNativeTypes().empty());
    InstallScriptStrings();
  }
  void TearDown() override { ResetGlobalDefinitions(); }

  /// The routine of the nth form of the member, in table order.
  template <class TRoutine>
  static TRoutine Member(const ClassDef& owner, const std::string& name, size_t form = 0) {
    // Counts only the methods whose name matches. Form 1 of "Index" is therefore the second Index,
    // whatever lies between the two.
    size_t seen = 0;
    for (const NodePtr& method : owner.methods) {
      auto& function = static_cast<FunctionDef&>(*method);
      if (function.name == name && seen++ == form) return reinterpret_cast<TRoutine>(function.nativeEntry);
    }
    ADD_FAILURE() << name;
    return nullptr;
  }
  template <class TRoutine>
  static TRoutine Getter(const ClassDef& owner, const std::string& name) {
    for (const NodePtr& property : owner.properties)
      if (static_cast<FieldDef&>(*property).name == name)
        return reinterpret_cast<TRoutine>(static_cast<FieldDef&>(*property).nativeGetter);
    ADD_FAILURE() << name;
    return nullptr;
  }
  // Byte strings are a basic kind and are found by kind; wide strings are a library class and are
  // found by name.
  static const ClassDef& Bytes() { return *BasicTypeClasses().Find(kStringKind)->value; }
  static const ClassDef& Wide() { return *LibraryClasses().Find("wstring")->value; }

  /// Whether the call ran to its end rather than failing under the script guard.
  static bool Completes(std::function<void()> call) {
    // The runner takes a plain function address, so the lambda passed to it can capture nothing,
    // and the call reaches it through this static. One call can be pending at a time: a nested
    // Completes would replace it.
    static std::function<void()> pending;
    pending = std::move(call);
    uint64_t result = 0;
    return TryRunScriptNative(reinterpret_cast<void*>(+[] { pending(); }), result);
  }

  testsupport::TLogCapture log_;
};

// One range over "hello" and the text it selects. A negative bound counts from the end,
// kMissingBound leaves a side open, and mode 1 excludes the end while mode 0 includes it.
struct RangeCase {
  int32_t from, to, mode;
  const char* expected;  ///< null: the call fails
};

// With five characters, -2 to -1 means 3 to 4 and gives "lo". An end past the text is cut to it,
// and a start of 5 gives an empty text, but a start of 6 or of -9 (which is -4) fails the call.
TEST_F(StringNatives, RangeIndexingGivesTheTablesTextsInBothTypes) {
  const RangeCase cases[] = {
      {1, 3, 0, "ell"}, {1, 3, 1, "el"}, {-2, -1, 0, "lo"}, {3, 1, 0, ""}, {0, -1, 1, "hell"},
      {kMissingBound, 1, 0, "he"}, {2, kMissingBound, 0, "llo"}, {kMissingBound, kMissingBound, 0, "hello"},
      {2, 99, 0, "llo"}, {5, kMissingBound, 0, ""}, {6, kMissingBound, 0, nullptr}, {-9, -1, 0, nullptr},
  };
  using Index = void (*)(void*, const void*, const ScriptRange*);
  // Form 0 of Index is passed over; the second form is the one that takes a range.
  const auto index = Member<Index>(Bytes(), "Index", 1);
  const auto wideIndex = Member<Index>(Wide(), "Index", 1);
  TScriptString hello;
  MakeScriptString(&hello, "hello");
  TScriptWideString wideHello;
  wideHello.Init();
  for (char c : std::string("hello")) wideHello.Append(static_cast<char32_t>(c));
  for (const RangeCase& test : cases) {
    SCOPED_TRACE(std::to_string(test.from) + " " + std::to_string(test.to) + " " + std::to_string(test.mode));
    const ScriptRange range{test.from, test.to, 1, test.mode};
    TScriptString got;
    TScriptWideString wideGot;
    // The routine writes its result through this storage, so it has to be a valid string before
    // the call. It also has to stay one when the call fails, because it is freed either way.
    got.Init();
    wideGot.Init();
    EXPECT_EQ(Completes([&] { index(&got, &hello, &range); }), test.expected != nullptr);
    EXPECT_EQ(Completes([&] { wideIndex(&wideGot, &wideHello, &range); }), test.expected != nullptr);
    if (test.expected) {
      EXPECT_EQ(ScriptStringText(&got), test.expected);
      EXPECT_EQ(ScriptWideStringText(&wideGot), test.expected);
    }
    got.Free();
    wideGot.Free();
  }
  hello.Free();
  wideHello.Free();
}

// With the end excluded, 1 to 3 covers "el", which gives "h" + "XYZ" + "lo". The replacement may
// be longer than the span, so the text can grow.
TEST_F(StringNatives, StoringThroughARangeReplacesItsSpanAndAnInvertedOneFails) {
  using Newindex = void (*)(void*, const ScriptRange*, const void*);
  const auto store = Member<Newindex>(Bytes(), "Newindex", 1);
  TScriptString text, replacement;
  MakeScriptString(&text, "hello");
  MakeScriptString(&replacement, "XYZ");
  const ScriptRange middle{1, 3, 1, 1};
  ASSERT_TRUE(Completes([&] { store(&text, &middle, &replacement); }));
  EXPECT_EQ(ScriptStringText(&text), "hXYZlo");
  // The replacement may be the text itself.
  const ScriptRange all{kMissingBound, kMissingBound, 1, 0};
  ASSERT_TRUE(Completes([&] { store(&text, &all, &text); }));
  EXPECT_EQ(ScriptStringText(&text), "hXYZlo");
  // Reading through an inverted range gives an empty text, but storing through one fails, and the
  // text has to be left as it was.
  const ScriptRange inverted{3, 1, 1, 0};
  EXPECT_FALSE(Completes([&] { store(&text, &inverted, &replacement); }));
  EXPECT_NE(log_.Bytes().find("rangecheck fail"), std::string::npos);
  EXPECT_EQ(ScriptStringText(&text), "hXYZlo");
  text.Free();
  replacement.Free();
}

// The range runs from 0 to the length less one, so an empty string gives 0 to -1. Code that reads
// this -1 as "the last character" would be wrong for an empty text.
TEST_F(StringNatives, TheEmptyStringHasLengthZeroAndTheRangeZeroToMinusOne) {
  TScriptString empty;
  empty.Init();
  ScriptRange range{};
  Getter<void (*)(ScriptRange*, const void*)>(Bytes(), "Range")(&range, &empty);
  EXPECT_EQ(range.from, 0);
  EXPECT_EQ(range.to, -1);
  EXPECT_EQ(range.step, 1);
  EXPECT_EQ(range.mode, 0);
  EXPECT_EQ(Getter<int32_t (*)(const void*)>(Bytes(), "Len")(&empty), 0);
  EXPECT_EQ(Getter<int32_t (*)(const void*)>(Wide(), "Len")(&empty), 0);
}

TEST_F(StringNatives, TextsAppendedToThemselvesGrowPastTheShortForm) {
  using Append = void (*)(void*, const void*);
  const auto append = Member<Append>(Bytes(), "AddAssign");
  const auto wideAppend = Member<Append>(Wide(), "AddAssign");
  TScriptString text;
  TScriptWideString wide;
  MakeScriptString(&text, "ab");
  wide.Init();
  // The first character lies beyond 16 bits, so it survives only if each wide element holds a
  // whole code point. Two elements are appended.
  wide.Append(U"\U0001F600x", 2);
  std::string model = "ab";
  std::u32string wideModel = U"\U0001F600x";
  // Each round doubles the length, from 2 to 2 * 2^7 = 256 elements. Source and target are the
  // same string, so when the buffer is replaced the old text must stay readable until it has been
  // copied.
  for (int round = 0; round < 7; ++round) {
    append(&text, &text);
    wideAppend(&wide, &wide);
    model += model;
    wideModel += wideModel;
    ASSERT_EQ(ScriptStringText(&text), model);
    ASSERT_EQ(std::u32string(wide.Data(), wide.Size()), wideModel);
    // A zero byte has to follow the text after every append; it is not counted in the size.
    ASSERT_EQ(text.Data()[text.Size()], 0);
  }
  text.Free();
  wide.Free();
}

// A text built by appending in a loop: each new buffer has at least twice the room, so the
// loop copies the text a few times in all, not once per append.
TEST_F(StringNatives, AppendingAtLeastDoublesTheRoom) {
  const auto append = Member<void (*)(void*, const void*)>(Bytes(), "AddAssign");
  TScriptString text, piece;
  text.Init();
  MakeScriptString(&piece, "abc");
  int grown = 0;
  for (int round = 0; round < 10000; ++round) {
    const size_t before = text.Capacity();
    append(&text, &piece);
    // An unchanged capacity means that the append fitted in the room there was, so only real
    // growth is counted.
    if (text.Capacity() == before) continue;
    ++grown;
    ASSERT_GE(text.Capacity(), 2 * before) << round;
  }
  EXPECT_EQ(text.Size(), 30000u);
  // Doubling from a room of 8 reaches 32768 in twelve steps, enough for the 30000 bytes. Growth by
  // a fixed amount would need far more.
  EXPECT_LE(grown, 12);
  text.Free();
  piece.Free();
}

TEST_F(StringNatives, SplittingBytesStopsAtTheFirstZeroByte) {
  const auto split = Member<void* (*)(const void*, const void*)>(Bytes(), "Split");
  TScriptString text, comma;
  // The length is given because a plain literal would end at the zero byte. The six bytes are a,
  // comma, b, zero, comma and c.
  MakeScriptString(&text, std::string("a,b\0,c", 6));
  MakeScriptString(&comma, ",");
  void* pieces = nullptr;
  ASSERT_TRUE(Completes([&] { pieces = split(&text, &comma); }));
  auto& array = *static_cast<ScriptArray*>(pieces);
  // Only "a" and "b" come back: the comma and the c after the zero byte are never looked at.
  ASSERT_EQ(array.length, 2u);
  EXPECT_EQ(ScriptStringText(array.Elements()), "a");
  // Elements are addressed in bytes, and one byte string takes 24, so this is the second piece.
  EXPECT_EQ(ScriptStringText(array.Elements() + 24), "b");
  // The array came with a reference for the caller, which is dropped here.
  StructDeref(pieces);
  text.Free();
  comma.Free();
}

}  // namespace
