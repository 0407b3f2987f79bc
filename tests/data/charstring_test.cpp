// Database strings: the NUL rules of construction and copying, conversions, byte order.
#include "data/charstring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks how database strings are built, copied, converted and compared, mostly by looking at
// their exact stored bytes. The size of a string counts its closing NUL, so "abc" has size 4,
// while an unset string has size 0 and no NUL. This helper returns the bytes with that NUL, which
// is why expected values are written with an explicit length such as std::string("abc", 4).
std::string Bytes(const TCharString& s) { return s.ToStdString(); }

TEST(CharString, ConstructionKeepsTheNulRules) {
  const char ab[] = {'a', 'b'};
  const char abNul[] = {'a', 'b', 0};
  const char nulFirst[] = {0, 'x'};
  struct Case {
    const char* what;
    TCharString value;
    std::string bytes;
  } cases[] = {
      {"null C string", TCharString(static_cast<const char*>(nullptr)), ""},
      {"empty C string", TCharString(""), ""},
      {"C string", TCharString("abc"), std::string("abc", 4)},
      {"range without NUL", TCharString(ab, ab + 2), std::string("ab", 3)},
      {"range with NUL", TCharString(abNul, abNul + 3), std::string("ab", 3)},
      {"empty range", TCharString(ab, ab), ""},
      {"reversed range", TCharString(ab + 2, ab), ""},
      {"range starting with NUL", TCharString(nulFirst, nulFirst + 2), std::string("\0x\0", 3)},
      {"wide C string", TCharString(L"\u00e9t\u00e9"), std::string("\xc3\xa9t\xc3\xa9", 6)},
      {"empty wide C string", TCharString(L""), ""},
      {"path", TCharString(wxFileName(L"a\\b//c")), std::string("a/b/c", 6)},
  };
  // A range gets a NUL only if it lacks one at its end: {a, b} and {a, b, 0} both give 3 bytes.
  // Empty and reversed ranges leave the string unset.
  for (const Case& c : cases) {
    EXPECT_EQ(Bytes(c.value), c.bytes) << c.what;
    EXPECT_EQ(c.value.Size(), static_cast<int64_t>(c.bytes.size())) << c.what;
    EXPECT_EQ(c.value.IsSet(), !c.bytes.empty()) << c.what;
  }
}

TEST(CharString, CopyOfValueStartingWithNulIsEmpty) {
  const char nulFirst[] = {0, 'x'};
  TCharString source(nulFirst, nulFirst + 2);
  ASSERT_EQ(source.Size(), 3);
  // Building from a range kept all 3 bytes, but copying and assigning treat a leading NUL as the
  // end of the text and give an unset string.
  TCharString copy(source);
  EXPECT_FALSE(copy.IsSet());
  TCharString assigned("old");
  assigned = source;
  EXPECT_FALSE(assigned.IsSet());
  EXPECT_STREQ(assigned.CStr(), "");
}

TEST(CharString, CopyAndMoveOwnTheirBytes) {
  TCharString a("abc");
  TCharString b(a);
  a.Assign("xyz");
  EXPECT_STREQ(b.CStr(), "abc");
  b = b;
  EXPECT_STREQ(b.CStr(), "abc");
  TCharString c;
  c.MoveFrom(b);
  EXPECT_STREQ(c.CStr(), "abc");
  EXPECT_FALSE(b.IsSet());
  TCharString d(std::move(c));
  EXPECT_EQ(d.Size(), 4);
  EXPECT_EQ(c.Size(), 0);
}

TEST(CharString, AssignForms) {
  TCharString s;
  s.Assign("abcdef", 3);
  EXPECT_EQ(Bytes(s), std::string("abc", 4));  // terminated although the length left out the NUL
  EXPECT_STREQ(s.CStr(), "abc");
  s.Assign("abc", 4);
  EXPECT_EQ(Bytes(s), std::string("abc", 4));
  s.Assign("abc", 0);
  EXPECT_FALSE(s.IsSet());
  s.Assign("abc", -4);
  EXPECT_FALSE(s.IsSet());
  // AssignWide stops at the first NUL and stores 'a' and its NUL, 2 bytes. FromWideString keeps
  // the whole text: a, NUL, b and a closing NUL, 4 bytes.
  s.AssignWide(TString(L"a\0b", 3));
  EXPECT_EQ(Bytes(s), std::string("a", 2));
  EXPECT_EQ(Bytes(TCharString::FromWideString(TString(L"a\0b", 3))), std::string("a\0b", 4));
  EXPECT_FALSE(TCharString::FromWideString(L"").IsSet());
  // Allocate hands out room of exactly this size, and the caller writes the NUL as part of it.
  char* room = s.Allocate(3);
  room[0] = 'x';
  room[1] = 'y';
  room[2] = 0;
  EXPECT_STREQ(s.CStr(), "xy");
  EXPECT_EQ(s.Allocate(0), nullptr);
  EXPECT_FALSE(s.IsSet());
}

TEST(CharString, ConversionsToEngineText) {
  TCharString path("a\\b");
  // The argument decides whether backslashes become slashes; with 0 the text stays as it is.
  EXPECT_EQ(path.ToWidePath(1), L"a/b");
  EXPECT_EQ(path.ToWidePath(0), L"a\\b");
  EXPECT_EQ(TCharString("AbC").ToWideLower(), L"abc");
  EXPECT_EQ(TCharString("x\\y//z").ToFileName(), L"x/y/z");
  EXPECT_EQ(TCharString().ToWide(), L"");
  std::string bytes = TCharString("abc").ToStdString();
  ASSERT_EQ(bytes.size(), 4u);
  EXPECT_EQ(bytes.back(), '\0');
  double value = -1;
  EXPECT_FALSE(TCharString().ToDouble(&value));
  EXPECT_TRUE(TCharString("2.5").ToDouble(&value));
  EXPECT_DOUBLE_EQ(value, 2.5);
}

TEST(CharString, CompareOrdersSignedBytes) {
  struct Case {
    TCharString a, b;
    int compare, compareNoCase;
  } cases[] = {
      {TCharString(), TCharString(), 0, 0},
      {TCharString(), TCharString("a"), -1, -1},
      {TCharString("a"), TCharString(), 1, 1},
      {TCharString("a"), TCharString("ab"), -1, -1},
      {TCharString("\xc3\xa9"), TCharString("z"), -1, -1},  // bytes >= 0x80 before ASCII
      {TCharString("a"), TCharString("a\xc3\xa9"), -1, -1},  // the shorter one first all the same
      {TCharString("ABC"), TCharString("abc"), -1, 0},
      {TCharString("ABC"), TCharString("abd"), -1, -1},
  };
  for (const Case& c : cases) {
    // The results are compared as exact values, so -1, 0 and 1 are expected and not just a sign.
    // As a signed byte 0xC3 is -61, which puts it before 'z' at 122.
    EXPECT_EQ(c.a.Compare(c.b), c.compare) << c.a.CStr() << " vs " << c.b.CStr();
    EXPECT_EQ(c.a.CompareNoCase(c.b), c.compareNoCase) << c.a.CStr() << " vs " << c.b.CStr();
  }
  TCharString noNul;
  // Sizes 3 and 4 still compare as equal, because the closing NUL is no part of the order.
  std::memcpy(noNul.Allocate(3), "abc", 3);
  EXPECT_EQ(noNul.Compare(TCharString("abc")), 0);  // ends at its size, not past it
}

TEST(CharString, Equality) {
  TCharString empty, abc("abc");
  EXPECT_TRUE(empty == TCharString());
  EXPECT_TRUE(abc == TCharString("abc"));
  EXPECT_TRUE(abc != TCharString("abd"));
  EXPECT_TRUE(abc != empty);
  // A null pointer matches just the unset string, and "" does not match it.
  EXPECT_TRUE(empty.Equals(nullptr));
  EXPECT_FALSE(empty.Equals(""));
  EXPECT_FALSE(abc.Equals(nullptr));
  EXPECT_TRUE(abc.Equals("abc"));
  EXPECT_FALSE(abc.Equals("ab"));
  EXPECT_FALSE(empty.EqualsWide(L""));
  EXPECT_TRUE(abc.EqualsWide(L"abc"));
  // Text after an embedded NUL counts here, so the longer value is not equal to its first part.
  EXPECT_FALSE(TCharString::FromWideString(TString(L"abc\0d", 5)).EqualsWide(L"abc"));
  EXPECT_TRUE(TCharString("\xc3\xa9").EqualsWideChars(L"\u00e9"));
  EXPECT_FALSE(empty.EqualsWideChars(L""));
}

}  // namespace
