// Field values: missing-value fallbacks, start and reset values, parsing, comparing, copying,
// destroying, memory use and writing.
#include "data/fieldvalue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "base/log.h"
#include "data/textpool.h"
#include "data/xmlnames.h"
#include "tests/data/fakes.h"
#include "tests/support/log_capture.h"

namespace {

using datatest::TFakeLinkDatabase;
using datatest::TRecordingWriter;
using datatest::TStored;

// Plain links to objects 5 and 6 of table 2, both with field id 100 and no flags, so they differ
// in the object id alone.
const TLink kLinkA(TObjectKey(5, 2), 100, 0);
const TLink kLinkB(TObjectKey(6, 2), 100, 0);

// Sets the global log level for one block. The level found on entry comes back at the end, so
// scopes can nest and a failing test can't leak its level into the next one.
class LogLevelScope {
public:
  explicit LogLevelScope(int level) : saved_(gLogLevel) { gLogLevel = level; }
  ~LogLevelScope() { gLogLevel = saved_; }

private:
  int saved_;
};

// Searches the whole captured output for a substring, so a caller that cares where a message ends
// must include the newline in the text.
bool Logged(const testsupport::TLogCapture& log, const std::string& text) {
  return log.Bytes().find(text) != std::string::npos;
}

// Reads through a null pointer twice per view: at level 2 the message must appear, at level 1 it
// must not.
TEST(MissingValue, EachViewLogsItsMessageAtInfoLevel) {
  const struct {
    std::function<void()> read;
    const char* message;
  } cases[] = {
      {[] { ValueAsBool(nullptr); }, "value for bool is NULL"},
      {[] { ValueAsInt(nullptr); }, "value for int is NULL"},
      {[] { ValueAsFloat(nullptr); }, "value for float is NULL"},
      {[] { ValueAsString(nullptr); }, "value for string is NULL"},
      {[] { ValueAsPath(nullptr); }, "value for path is NULL"},
      {[] { ValueAsPoint(nullptr); }, "value for point is NULL"},
      {[] { ValueAsRect(nullptr); }, "value for rect is NULL"},
      {[] { ValueAsSprite(nullptr); }, "value for sprite is NULL"},
      {[] { ValueAsLink(nullptr); }, "value for TLink is NULL"},
      {[] { ValueAsLinkList(nullptr); }, "value for list is NULL"},
      {[] { ValueAsBoolList(nullptr); }, "value for list is NULL"},
      {[] { ValueAsRecordList(nullptr); }, "value for list is NULL"},
  };
  for (const auto& c : cases) {
    // A new capture per case is needed because the three list views share one message; an earlier
    // case's output would otherwise satisfy a later one.
    testsupport::TLogCapture log;
    {
      LogLevelScope info(2);
      c.read();
    }
    // The added newline makes sure that nothing follows the message on its line.
    EXPECT_TRUE(Logged(log, std::string(c.message) + "\n")) << c.message << ": " << log.Bytes();
    {
      LogLevelScope warnings(1);
      c.read();
    }
    // Exactly one line over both reads: the first one logged, the second stayed silent.
    EXPECT_EQ(log.Lines().size(), 1u) << c.message;
  }
}

// The views return writable references even for a null pointer. Each write here is followed by a
// new call, which has to show the zero value again, so one caller's write can't reach the next.
TEST(MissingValue, FallbacksAreZeroAndWhatCallersWriteDoesNotStay) {
  LogLevelScope quiet(0);
  EXPECT_EQ(ValueAsInt(nullptr), 0);
  ValueAsInt(nullptr) = 5;
  EXPECT_EQ(ValueAsInt(nullptr), 0);

  ValueAsFloat(nullptr) = 2.5f;
  EXPECT_EQ(ValueAsFloat(nullptr), 0.0f);
  ValueAsBool(nullptr) = true;
  EXPECT_FALSE(ValueAsBool(nullptr));

  ValueAsString(nullptr) = "abc";
  EXPECT_FALSE(ValueAsString(nullptr).IsSet());
  ValueAsPath(nullptr) = "a/b";
  EXPECT_FALSE(ValueAsPath(nullptr).IsSet());

  ValueAsPoint(nullptr) = TPoint(3, 4);
  EXPECT_EQ(ValueAsPoint(nullptr), TPoint(0, 0));
  ValueAsRect(nullptr) = TRect(1, 2, 3, 4);
  EXPECT_EQ(ValueAsRect(nullptr), TRect(0, 0, 0, 0));

  // All three changes go through one reference; only the next call to ValueAsSprite has to bring
  // back the defaults.
  TSprite& sprite = ValueAsSprite(nullptr);
  sprite.SetSize(10, 20);
  sprite.GetPath() = "pic.png";
  sprite.SetTransparency(eTransparencyNone);
  // Checked on its own, because sprite equality ignores the size and the next line would pass with
  // a width of 10.
  EXPECT_EQ(ValueAsSprite(nullptr).GetWidth(), 0);
  EXPECT_TRUE(ValueAsSprite(nullptr) == TSprite());

  ValueAsLink(nullptr) = kLinkA;
  EXPECT_EQ(ValueAsLink(nullptr).GetKey(), TObjectKey());
  // For lists the fallback has to be emptied again, or entries would pile up from call to call.
  ValueAsLinkList(nullptr).push_back(kLinkA);
  EXPECT_TRUE(ValueAsLinkList(nullptr).empty());
  ValueAsIntList(nullptr).push_back(1);
  EXPECT_TRUE(ValueAsIntList(nullptr).empty());
  ValueAsBoolList(nullptr).PushBack(true);
  EXPECT_EQ(ValueAsBoolList(nullptr).Count(), 0);
}

// Covers two sets of defaults that aren't the same: a point starts at (0, 0) but resets to (-1,
// -1), and a rect behaves alike, while int and float are -1 in both.
TEST(FieldValue, StartAndResetValues) {
  TStored<ftInt> i;
  TStored<ftFloat> f;
  TStored<ftBool> b;
  TStored<ftPoint> p;
  TStored<ftRect> r;
  TStored<ftSprite> s;
  TStored<ftString> text;
  TStored<ftLink> link;
  TStored<ftIntList> list;
  TStored<ftBoolList> bits;
  // A stored int starts at -1, unlike a missing one, which reads as 0.
  EXPECT_EQ(*i, -1);
  EXPECT_EQ(*f, -1.0f);
  EXPECT_FALSE(*b);
  EXPECT_EQ(*p, TPoint(0, 0));
  EXPECT_EQ(*r, TRect(0, 0, 0, 0));
  EXPECT_TRUE(*s == TSprite());
  EXPECT_EQ(s->GetTransparency(), eTransparencyAlpha);
  EXPECT_EQ(s->GetPause(), -1);
  EXPECT_FALSE(text->IsSet());
  EXPECT_EQ(link->GetKey(), TObjectKey());
  EXPECT_TRUE(list->empty());

  *i = 7;
  *f = 2.0f;
  *b = true;
  *p = TPoint(3, 4);
  s->SetSize(30, 40);
  s->GetPath() = "a.png";
  s->SetPause(5);
  *text = "abc";
  *link = kLinkA;
  list->assign({1, 2});
  bits->PushBack(true);
  // Pairs the type id with an untyped pointer so that one loop can reset them all. The id must
  // match the storage, since nothing else tells ResetFieldValue what lies there.
  const std::pair<int32_t, void*> values[] = {
      {ftInt, i.Ptr()},         {ftFloat, f.Ptr()},   {ftBool, b.Ptr()},       {ftPoint, p.Ptr()},
      {ftRect, r.Ptr()},        {ftSprite, s.Ptr()},  {ftString, text.Ptr()},  {ftLink, link.Ptr()},
      {ftIntList, list.Ptr()},  {ftBoolList, bits.Ptr()},
  };
  for (const auto& [type, value] : values) ResetFieldValue(type, value);
  EXPECT_EQ(*i, -1);
  EXPECT_EQ(*f, -1.0f);
  EXPECT_FALSE(*b);
  EXPECT_EQ(*p, TPoint(-1, -1));
  EXPECT_EQ(*r, TRect(-1, -1, -1, -1));
  // Holds although the size is still 30 by 40, since the comparison leaves it out; hence the
  // separate size checks.
  EXPECT_TRUE(*s == TSprite());
  EXPECT_EQ(s->GetWidth(), 30);  // a reset keeps the size
  EXPECT_EQ(s->GetHeight(), 40);
  EXPECT_FALSE(text->IsSet());
  EXPECT_EQ(link->GetKey(), TObjectKey());
  EXPECT_TRUE(list->empty());
  EXPECT_EQ(bits->Count(), 0);
}

// Ids that stand for no value type have size 0, and init, reset and copy must leave the memory
// they are given alone.
TEST(FieldValue, TypesWithoutAValueTakeNoStorage) {
  for (int32_t type : {5, 19, 21, -1, 1000}) EXPECT_EQ(FieldTypeSize(type), 0) << type;
  // Pins the size that the sprite list case of the memory test counts per entry.
  EXPECT_EQ(FieldTypeSize(ftSprite), 80);
  // Any write through the pointer would change the 42.
  int32_t untouched = 42;
  InitFieldValue(5, &untouched);
  ResetFieldValue(19, &untouched);
  CopyFieldValue(21, &untouched, &untouched);
  EXPECT_EQ(untouched, 42);
  // Even the same address compares as different when the type has no value.
  EXPECT_EQ(CompareFieldValues(5, &untouched, &untouched), -1);
}

// Upper and lower case "t" both count, but "true" and "1" give false. Such texts aren't errors:
// the parse still returns true and stores false.
TEST(ParseFieldValue, BoolIsTrueOnlyForASingleT) {
  const struct {
    const char* text;
    bool value;
  } cases[] = {{"T", true}, {"t", true}, {"true", false}, {"1", false}, {"F", false}, {"", false}, {"TT", false}};
  for (const auto& c : cases) {
    // The value is first set to the opposite of the expected one, so a parse that stored nothing
    // would be noticed.
    TStored<ftBool> b;
    *b = !c.value;
    std::string text = c.text;
    EXPECT_TRUE(ParseFieldValue(text.data(), text.data() + text.size(), ftBool, b.Ptr()));
    EXPECT_EQ(*b, c.value) << c.text;
  }
}

// A refused text must leave the stored value as it was, which is why 9, a number no accepted case
// yields, is put there first. The limits are exact: 2147483647 is taken, and 2147483648 is refused
// instead of wrapping to a negative number.
TEST(ParseFieldValue, IntTakesOnlyDecimalDigits) {
  const struct {
    const char* text;
    bool ok;
    int32_t value;  // the value afterwards; 9 was stored before
  } cases[] = {
      {"-42", true, -42},           {"0", true, 0},
      {"2147483647", true, 2147483647}, {"-2147483648", true, INT32_MIN},
      {"12a", false, 9},            {"5x", false, 9},
      {"", false, 9},               {"-", false, 9},
      {" 1", false, 9},             {"1.5", false, 9},
      {"2147483648", false, 9},     {"+3", false, 9},
  };
  for (const auto& c : cases) {
    TStored<ftInt> i;
    *i = 9;
    testsupport::TLogCapture log;
    std::string text = c.text;
    EXPECT_EQ(ParseFieldValue(text.data(), text.data() + text.size(), ftInt, i.Ptr()), c.ok) << c.text;
    EXPECT_EQ(*i, c.value) << c.text;
    // Comparing with !c.ok checks both directions: a refused text logs the message with the text
    // in quotes, an accepted one does not.
    EXPECT_EQ(Logged(log, "Invalid integer value '" + text + "'"), !c.ok) << c.text;
  }
}

// The same values with and without a text pool: pooled texts must read as the heap ones do.
TEST(ParseFieldValue, TextsFloatsAndPaths) {
  // Declared outside the loop so that it outlives the values parsed with it.
  TTextPool pool;
  // The cast gives both list entries the same type; a bare nullptr beside &pool would not compile
  // here.
  for (TTextPool* texts : {static_cast<TTextPool*>(nullptr), &pool}) {
    SCOPED_TRACE(texts ? "pooled" : "own allocation");
    const std::string digits = "0.5 trailing";
    TStored<ftFloat> f;
    // The range covers only "0.5", so the parser has to stop at the end pointer and not at the
    // string's NUL.
    EXPECT_TRUE(ParseFieldValue(digits.data(), digits.data() + 3, ftFloat, f.Ptr(), texts));
    EXPECT_EQ(*f, 0.5f);
    // Longer than a short text's buffer: the exponent at its end still counts.
    const std::string longFloat = "1" + std::string(70, '0') + "e-70";
    // The 75 characters stand for 1e70 times 1e-70, which is 1. If the tail were cut off, the
    // digits alone would exceed the range of a float.
    EXPECT_TRUE(ParseFieldValue(longFloat.data(), longFloat.data() + longFloat.size(), ftFloat, f.Ptr(), texts));
    EXPECT_EQ(*f, 1.0f);

    const std::string text = "abcdef";  // a range without its NUL
    TStored<ftString> s;
    // Two characters of "abcdef" are taken. Size() then says 3, as it counts the closing NUL.
    EXPECT_TRUE(ParseFieldValue(text.data(), text.data() + 2, ftString, s.Ptr(), texts));
    EXPECT_STREQ(s->CStr(), "ab");
    EXPECT_EQ(s->Size(), 3);
    // Parsing an empty range over the stored "ab" leaves the string unset, so old text doesn't
    // remain.
    EXPECT_TRUE(ParseFieldValue(text.data(), text.data(), ftString, s.Ptr(), texts));
    EXPECT_FALSE(s->IsSet());

    // Either separator ends up as a forward slash. The path has 16 characters, 17 with its NUL.
    for (const char* path : {"pics\\scene\\a.png", "pics/scene/a.png"}) {
      TStored<ftPath> p;
      EXPECT_TRUE(ParseFieldValue(path, path + std::strlen(path), ftPath, p.Ptr(), texts));
      EXPECT_STREQ(p->CStr(), "pics/scene/a.png");
      EXPECT_EQ(p->Size(), 17);
    }

    // A point can't be parsed from text: the call returns false and the start value stays.
    TStored<ftPoint> point;
    EXPECT_FALSE(ParseFieldValue(text.data(), text.data() + 1, ftPoint, point.Ptr(), texts));
    EXPECT_EQ(*point, TPoint(0, 0));
  }
}

TEST(CompareFieldValues, EqualityRulesPerType) {
  TStored<ftFloat> nan1;
  *nan1 = std::nanf("");
  // The same storage is passed twice, yet the result is "different", so the comparison must go by
  // value and may not shortcut on equal addresses.
  EXPECT_EQ(CompareFieldValues(ftFloat, nan1.Ptr(), nan1.Ptr()), -1);

  TStored<ftString> empty, a, a2;
  *a = "a";
  *a2 = "a";
  // Two unset strings are equal, while an unset one differs from "a".
  EXPECT_EQ(CompareFieldValues(ftString, empty.Ptr(), empty.Ptr()), 0);
  EXPECT_EQ(CompareFieldValues(ftString, empty.Ptr(), a.Ptr()), -1);
  EXPECT_EQ(CompareFieldValues(ftPath, a.Ptr(), a2.Ptr()), 0);

  // Sprites: the size never counts, the colour only in colour-key mode.
  TStored<ftSprite> s1, s2;
  s1->SetSize(5, 5);
  s1->SetTransparentColor(7);
  EXPECT_EQ(CompareFieldValues(ftSprite, s1.Ptr(), s2.Ptr()), 0);
  s1->SetTransparency(eTransparencyColorKey);
  s2->SetTransparency(eTransparencyColorKey);
  // Now that both sprites use the colour key, the 7 set above counts and makes them differ.
  EXPECT_EQ(CompareFieldValues(ftSprite, s1.Ptr(), s2.Ptr()), -1);

  TStored<ftBoolList> bits1, bits2;
  // A single false bit against no bits: the length counts, even where no bit is set.
  bits1->PushBack(false);
  EXPECT_EQ(CompareFieldValues(ftBoolList, bits1.Ptr(), bits2.Ptr()), -1);
  bits2->PushBack(false);
  EXPECT_EQ(CompareFieldValues(ftBoolList, bits1.Ptr(), bits2.Ptr()), 0);

  TStored<ftStringList> l1, l2;
  l1->emplace_back("x");
  l2->emplace_back("x");
  EXPECT_EQ(CompareFieldValues(ftStringList, l1.Ptr(), l2.Ptr()), 0);
  // An unset entry still makes the list one longer, and so different.
  l2->emplace_back();
  // The answer is 0 for equal and -1 for different, as with CompareFieldValues, so it must not be
  // read as a sort order.
  EXPECT_EQ(FieldValueDiffers(ftStringList, l1.Ptr(), l2.Ptr()), -1);

  LogLevelScope quiet(0);
  TStored<ftInt> minusOne;
  // Two missing ints both read as 0 and are equal. The stored one below starts at -1, so it
  // differs from a missing one.
  EXPECT_EQ(CompareFieldValues(ftInt, nullptr, nullptr), 0);
  EXPECT_EQ(CompareFieldValues(ftInt, minusOne.Ptr(), nullptr), -1);  // a missing int reads 0
}

// Order is free but repeats count: {A, A, B} and {A, B, B} have the same length and the same
// distinct links, yet differ, because a link may be matched only once.
TEST(CompareFieldValues, LinkListsMatchLinksOneForOneInAnyOrder) {
  using Links = std::vector<TLink>;
  // Same key and field as kLinkA with only the parent flag added, which is enough to make the
  // links differ. Between two "any" links, by contrast, the key plays no part, as the last case
  // shows.
  const TLink parentA(kLinkA.GetKey(), 100, TLink::kParentLink);
  const struct {
    Links a, b;
    bool equal;
  } cases[] = {
      {{}, {}, true},
      {{kLinkA, kLinkB}, {kLinkB, kLinkA}, true},
      {{kLinkA, kLinkA, kLinkB}, {kLinkA, kLinkB, kLinkB}, false},
      {{kLinkA}, {kLinkA, kLinkA}, false},
      {{kLinkA, kLinkA}, {kLinkA, kLinkB}, false},
      {{kLinkA}, {parentA}, false},
      {{TLink(true)}, {TLink(TObjectKey(9, 9), 1, TLink::kAny)}, true},
  };
  for (const auto& c : cases) {
    TStored<ftLinkList> a, b;
    *a = c.a;
    *b = c.b;
    EXPECT_EQ(CompareFieldValues(ftLinkList, a.Ptr(), b.Ptr()), c.equal ? 0 : -1);
    // The swapped call catches a one-sided search: both entries of {A, A} occur in {A, B}, but B
    // has no partner the other way round.
    EXPECT_EQ(CompareFieldValues(ftLinkList, b.Ptr(), a.Ptr()), c.equal ? 0 : -1);
  }
}

// The copy lives in its own storage, so it can only compare equal by content. After that, changing
// any one of language, text or speech path must be enough to make the records differ.
TEST(CompareFieldValues, RecordListsCompareByContent) {
  TStored<ftRecordList> a, b;
  a->push_back({"Hello", "speech/hello.ogg", 3});
  EXPECT_EQ(CompareFieldValues(ftRecordList, a.Ptr(), a.Ptr()), 0);
  CopyFieldValue(ftRecordList, b.Ptr(), a.Ptr());
  EXPECT_EQ(FieldValueDiffers(ftRecordList, a.Ptr(), b.Ptr()), 0);
  const std::function<void(TTextRecord&)> changes[] = {
      [](TTextRecord& r) { r.language = 4; },
      [](TTextRecord& r) { r.text = "Hallo"; },
      [](TTextRecord& r) { r.speechPath.Clear(); },
  };
  // The list is copied afresh each round, so that a single change at a time is tested.
  for (const auto& change : changes) {
    *b = *a;
    change((*b)[0]);
    EXPECT_EQ(FieldValueDiffers(ftRecordList, a.Ptr(), b.Ptr()), -1);
  }
}

// A value of each type that differs from its start and reset values.
const struct {
  int32_t type;
  // Receives storage that InitFieldValue has already set up. Link types are absent from the table
  // because CopyFieldValue doesn't carry links over, so the copy checks below would fail for them.
  std::function<void(void*)> fill;
} kFilled[] = {
    {ftBool, [](void* v) { ValueAsBool(v) = true; }},
    {ftInt, [](void* v) { ValueAsInt(v) = 12; }},
    {ftString, [](void* v) { ValueAsString(v) = "text"; }},
    {ftPath, [](void* v) { ValueAsPath(v) = "a/b.png"; }},
    {ftFloat, [](void* v) { ValueAsFloat(v) = 0.25f; }},
    {ftRectList, [](void* v) { ValueAsRectList(v) = {TRect(1, 2, 3, 4)}; }},
    {ftSpriteList, [](void* v) { ValueAsSpriteList(v).resize(2); }},
    {ftPointList, [](void* v) { ValueAsPointList(v) = {TPoint(1, 2)}; }},
    {ftStringList, [](void* v) { ValueAsStringList(v) = {"a", "b"}; }},
    {ftIntList, [](void* v) { ValueAsIntList(v) = {1}; }},
    {ftPathList, [](void* v) { ValueAsPathList(v) = {"x/y"}; }},
    {ftFloatList, [](void* v) { ValueAsFloatList(v) = {1.0f, 2.0f}; }},
    {ftPoint, [](void* v) { ValueAsPoint(v) = TPoint(5, 6); }},
    {ftRect, [](void* v) { ValueAsRect(v) = TRect(1, 1, 2, 2); }},
    {ftSprite, [](void* v) { ValueAsSprite(v).GetPath() = "s.png"; }},
    {ftRecordList, [](void* v) { ValueAsRecordList(v) = {{"hi", "hi.ogg", 2}}; }},
    {ftBoolList, [](void* v) { ValueAsBoolList(v).PushBack(true); }},
};

// Runs one sequence for each table entry: a is filled, b starts out different, becomes equal by
// copying and different again by a reset.
TEST(FieldValue, CopyCompareAndResetAgreeForEveryValueType) {
  for (const auto& c : kFilled) {
    SCOPED_TRACE(c.type);
    // One buffer size serves all types in the table; the 80-byte sprite fits with room to spare.
    alignas(16) unsigned char a[128], b[128], fresh[128];
    InitFieldValue(c.type, a);
    InitFieldValue(c.type, b);
    InitFieldValue(c.type, fresh);
    c.fill(a);
    EXPECT_EQ(CompareFieldValues(c.type, a, a), 0);
    EXPECT_EQ(CompareFieldValues(c.type, a, b), -1);
    CopyFieldValue(c.type, b, a);
    EXPECT_EQ(CompareFieldValues(c.type, a, b), 0);
    EXPECT_EQ(FieldValueDiffers(c.type, b, a), 0);
    ResetFieldValue(c.type, b);
    EXPECT_EQ(CompareFieldValues(c.type, a, b), -1);
    // The untouched value must be reset as well, since start and reset values can differ, as for
    // points. Afterwards both must match: a reset may not depend on what was stored before.
    ResetFieldValue(c.type, fresh);
    EXPECT_EQ(CompareFieldValues(c.type, b, fresh), 0);
    // Raw buffers have no destructor, so strings and lists inside them would leak without this
    // call.
    for (void* value : {a, b, fresh}) DestroyFieldValue(c.type, value, TObjectKey(), nullptr);
  }
}

TEST(CopyFieldValue, CopiesValuesButNotLinks) {
  TStored<ftSprite> s1, s2;
  s1->GetPath() = "a.png";
  s1->GetName() = "b.png";
  s1->SetSize(3, 4);
  s1->SetPosition(TPoint(5, 6));
  s1->SetTransparency(eTransparencyColorKey);
  s1->SetTransparentColor(0xff00);
  s1->SetMirrored(true);
  s1->SetPause(12);
  CopyFieldValue(ftSprite, s2.Ptr(), s1.Ptr());
  // Sprite equality says nothing about the size, so the width and height need their own checks
  // below.
  EXPECT_TRUE(*s1 == *s2);
  EXPECT_TRUE(s2->IsMirrored());
  // The size belongs to a picture read from the file, not to the stored description.
  EXPECT_EQ(s2->GetWidth(), 0);
  EXPECT_EQ(s2->GetHeight(), 0);

  TStored<ftBoolList> big, small;
  // 130 bits go well past one machine word, and the pattern with every third bit set would expose
  // shifted or lost words.
  for (int k = 0; k < 130; ++k) big->PushBack(k % 3 == 0);
  CopyFieldValue(ftBoolList, small.Ptr(), big.Ptr());
  EXPECT_EQ(CompareFieldValues(ftBoolList, small.Ptr(), big.Ptr()), 0);
  small->Clear();
  small->PushBack(true);
  CopyFieldValue(ftBoolList, big.Ptr(), small.Ptr());  // into room that is larger
  // The target held 130 bits before; the count must drop to 1 and not keep the old length.
  EXPECT_EQ(big->Count(), 1);
  EXPECT_TRUE(big->Get(0));

  TStored<ftPathList> paths;
  paths->emplace_back("x/y");
  // Copying a value onto itself must keep the content, so the target can't simply be emptied
  // before the source is read.
  CopyFieldValue(ftPathList, paths.Ptr(), paths.Ptr());
  ASSERT_EQ(paths->size(), 1u);
  EXPECT_STREQ((*paths)[0].CStr(), "x/y");
  TStored<ftString> text;
  *text = "self";
  CopyFieldValue(ftString, text.Ptr(), text.Ptr());
  EXPECT_STREQ(text->CStr(), "self");

  TStored<ftLink> l1, l2;
  *l1 = kLinkA;
  CopyFieldValue(ftLink, l2.Ptr(), l1.Ptr());
  // Copying a link leaves the target at its default key; a link list below likewise stays empty.
  EXPECT_EQ(l2->GetKey(), TObjectKey());
  TStored<ftLinkList> ll1, ll2;
  ll1->push_back(kLinkA);
  CopyFieldValue(ftLinkList, ll2.Ptr(), ll1.Ptr());
  EXPECT_TRUE(ll2->empty());
}

// The owner's key becomes the source of a dropped back link, while the target and the field id
// come from the link itself.
TEST(DestroyFieldValue, DropsBackLinksOfPlainLinksOnly) {
  const TObjectKey owner(1, 4);
  TFakeLinkDatabase database;
  using Drop = TFakeLinkDatabase::Drop;

  // Raw storage instead of TStored, whose destructor would destroy the value a second time and
  // always without a database.
  alignas(TLink) unsigned char link[sizeof(TLink)];
  for (const TLink& value : {kLinkA, TLink(kLinkA.GetKey(), 100, TLink::kParentLink), TLink()}) {
    // The previous round ended the object's life, so a new link has to be built in the same bytes.
    new (link) TLink(value);
    DestroyFieldValue(ftLink, link, owner, &database);
  }
  // Three links were destroyed, but only the plain one asks for a drop; the parent link and the
  // empty link do not.
  EXPECT_EQ(database.drops, (std::vector<Drop>{{owner, kLinkA.GetKey(), 100}}));

  database.drops.clear();
  alignas(std::vector<TLink>) unsigned char list[sizeof(std::vector<TLink>)];
  new (list) std::vector<TLink>{kLinkA, TLink(), TLink(TObjectKey(6, 2), 101, 0)};
  DestroyFieldValue(ftLinkList, list, owner, &database);
  // The empty link in the middle is skipped, and the drops follow list order with each link's own
  // field id, 100 and then 101.
  EXPECT_EQ(database.drops, (std::vector<Drop>{{owner, kLinkA.GetKey(), 100}, {owner, TObjectKey(6, 2), 101}}));

  // Without a database (none, or one being cleared) links just go.
  database.drops.clear();
  new (list) std::vector<TLink>{kLinkA};
  DestroyFieldValue(ftLinkList, list, owner, nullptr);
  EXPECT_TRUE(database.drops.empty());
}

// Counts what a value owns on the heap and not the value's own bytes, so a single link or an int
// gives 0.
TEST(FieldValueMemorySize, HeapBytesPerType) {
  TStored<ftString> text;
  *text = "abc";
  TStored<ftSprite> sprite;
  sprite->GetPath() = "ab";
  // With their NULs, "ab" takes 3 bytes and "abcd" 5, which makes 8 for the sprite.
  sprite->GetName() = "abcd";
  TStored<ftSpriteList> sprites;
  sprites->push_back(*sprite);
  // An entry without texts still costs its 80 bytes, hence 80 + 8 + 80 for the list.
  sprites->emplace_back();
  TStored<ftPathList> paths;
  paths->emplace_back("abc");
  // Path entries take 16 bytes each; only "abc" adds its 4 bytes of text.
  paths->emplace_back();
  TStored<ftRecordList> records;
  // 40 bytes for the record plus 3 for "hi" with its NUL; the empty speech path adds nothing.
  records->push_back({"hi", "", 1});
  TStored<ftBoolList> bits;
  for (int k = 0; k < 100; ++k) bits->PushBack(true);
  TStored<ftIntList> ints;
  ints->assign({1, 2, 3});
  TStored<ftRectList> rects;
  rects->resize(2);
  TStored<ftLinkList> links;
  links->assign({kLinkA, kLinkB});
  TStored<ftLink> link;
  *link = kLinkA;
  TStored<ftInt> number;

  const struct {
    int32_t type;
    void* value;
    int64_t bytes;
  } cases[] = {
      {ftString, text.Ptr(), 4},        {ftPath, text.Ptr(), 4},
      {ftSprite, sprite.Ptr(), 8},      {ftSpriteList, sprites.Ptr(), 80 + 8 + 80},
      {ftPathList, paths.Ptr(), 16 + 4 + 16}, {ftRecordList, records.Ptr(), 40 + 3},
      {ftBoolList, bits.Ptr(), 100},    {ftIntList, ints.Ptr(), 12},
      {ftRectList, rects.Ptr(), 32},    {ftLinkList, links.Ptr(), 24},
      {ftLink, link.Ptr(), 0},          {ftInt, number.Ptr(), 0},
      {ftInt, nullptr, 0},              {19, number.Ptr(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(FieldValueMemorySize(c.type, c.value), c.bytes) << c.type;
}

// The two write functions split the types between them. Handing a value to the wrong one writes
// nothing, so the final list has no entry for field 104 and just one for 101.
TEST(WriteFieldValue, SimpleValuesAreAttributesNamedByTheField) {
  TRecordingWriter writer;
  TStored<ftBool> b;
  *b = true;
  TStored<ftInt> i;
  TStored<ftString> s;
  *s = "name";
  TStored<ftPath> p;
  *p = "a/b";
  TStored<ftPoint> point;
  WriteSimpleFieldValue(writer, ftBool, 100, b.Ptr());
  WriteSimpleFieldValue(writer, ftInt, 101, i.Ptr());
  WriteSimpleFieldValue(writer, ftString, 102, s.Ptr());
  WriteSimpleFieldValue(writer, ftPath, 103, p.Ptr());
  WriteSimpleFieldValue(writer, ftPoint, 104, point.Ptr());  // a compound value: nothing
  // Returns true although an int isn't compound and nothing is written.
  EXPECT_TRUE(WriteCompoundFieldValue(writer, ftInt, 101, i.Ptr()));
  {
    testsupport::TLogCapture log;
    LogLevelScope info(2);
    // A missing int is written as 0 and reported in the log, whereas the stored start value above
    // is written as -1.
    WriteSimpleFieldValue(writer, ftInt, 105, nullptr);
    EXPECT_TRUE(Logged(log, "value for int is NULL"));
  }
  EXPECT_EQ(writer.calls, (std::vector<std::string>{"BoolAttribute(100,T)", "IntAttribute(101,-1)", "TextAttribute(102,name)",
                                                    "TextAttribute(103,a/b)", "IntAttribute(105,0)"}));
}

// All values are at their start state, so lists show n=0 and the sprite has no path. String lists
// and path lists share one writer operation.
TEST(WriteFieldValue, CompoundValuesGoToTheirWriterOperation) {
  const struct {
    int32_t type;
    const char* call;
  } cases[] = {
      {ftPoint, "PointElement(100,0,0)"},         {ftRect, "RectElement(100,0)"},
      {ftSprite, "SpriteElement(100)"},           {ftRectList, "RectListElement(100,n=0)"},
      {ftSpriteList, "SpriteListElement(100,n=0)"}, {ftStringList, "TextListElement(100,n=0)"},
      {ftPathList, "TextListElement(100,n=0)"}, {ftPointList, "PointListElement(100,n=0)"},
      {ftIntList, "IntListElement(100,n=0)"},     {ftFloatList, "FloatListElement(100,n=0)"},
      {ftRecordList, "RecordListElement(100,n=0)"}, {ftBoolList, "BoolListElement(100,n=0)"},
  };
  for (const auto& c : cases) {
    alignas(16) unsigned char storage[128];
    InitFieldValue(c.type, storage);
    TRecordingWriter writer;
    EXPECT_TRUE(WriteCompoundFieldValue(writer, c.type, 100, storage));
    // Must add nothing for a compound type; the comparison below would show a second call.
    WriteSimpleFieldValue(writer, c.type, 100, storage);
    EXPECT_EQ(writer.calls, std::vector<std::string>{c.call});
    DestroyFieldValue(c.type, storage, TObjectKey(), nullptr);
  }
}

}  // namespace
