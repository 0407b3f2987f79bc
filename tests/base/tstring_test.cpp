/*
 * Pins down the string class and the UTF-8 conversions with fixed inputs, mostly at the edges:
 * broken sequences, surrogates, short buffers, null pointers and positions out of range. Two
 * helpers turn strings into lists of numbers and back, so that a failure shows code units and not
 * unprintable text. The expected results show the conventions: invalid input is dropped without an
 * error, and a destination that is too small gives -1.
 */
#include "base/tstring.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint32_t> Decode(const std::string& bytes) {
  TString s = FromUTF8(bytes);
  return std::vector<uint32_t>(s.begin(), s.end());
}

std::string Encode(std::vector<uint32_t> units) {
  TString s;
  for (uint32_t u : units) s.push_back(static_cast<wchar_t>(u));
  return ToUTF8(s);
}

struct DecodeCase {
  std::string bytes;
  std::vector<uint32_t> units;
};

// A character above U+FFFF becomes two units: 0x1F600 less 0x10000 is 0xF600, whose upper ten bits
// give 0xD83D and lower ten 0xDE00. A broken sequence is dropped without the byte that broke it,
// so E2 82 41 still yields the A.
TEST(Utf8, DecodesValidAndDropsInvalid) {
  const DecodeCase cases[] = {
      {"\xC3\xA9", {0xE9}},
      {"\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
      {"\xE2\x82\x41", {0x41}},
      {"\xE2\x82", {}},
      {"\xC0\x80", {}},
      {"\xE0\x80\x80", {}},
      {"\xF4\x90\x80\x80", {}},
      {"\xF5\x80", {}},
      {"\xED\xA0\x80", {0xD800}},
      {"a\x80" "b", {'a', 'b'}},
  };
  for (const auto& c : cases) EXPECT_EQ(Decode(c.bytes), c.units) << testing::PrintToString(c.bytes);
}

TEST(Utf8, EncodesPairsAndDropsLoneSurrogates) {
  EXPECT_EQ(Encode({0xD83D, 0xDE00}), "\xF0\x9F\x98\x80");
  // The encoder also takes the whole code point in one unit and writes the same four bytes as for
  // the pair.
  EXPECT_EQ(Encode({0x1F600}), "\xF0\x9F\x98\x80");
  EXPECT_EQ(Encode({0xD800}), "");
  // Both halves are there but in the wrong order, so each counts as lone and is dropped.
  EXPECT_EQ(Encode({0xDC00, 0xD800}), "");
  EXPECT_EQ(Encode({0xD800, 0x41}), "A");
  EXPECT_EQ(Encode({0xE9, 0x20AC}), "\xC3\xA9\xE2\x82\xAC");
}

TEST(Utf8, TooSmallDestinationsReportMinusOne) {
  wchar_t units[1];
  // The character needs two units and there is room for one.
  EXPECT_EQ(UTF8ToWideChars(0, "\xF0\x9F\x98\x80", 4, units, 1), -1);
  EXPECT_EQ(UTF8ToWideChars(0, "ab", 2, units, 1), -1);
  // Trailing bytes that decode to nothing don't make a measured conversion fail.
  EXPECT_EQ(UTF8ToWideChars(0, "a\x80\xC3", 3, units, 1), 1);
  char bytes[2];
  const wchar_t euro[] = {0x20AC};
  EXPECT_EQ(WideToUTF8Chars(0, euro, 1, bytes, 2), -1);
  // A null destination of size 0 only measures: the euro sign takes three bytes.
  EXPECT_EQ(WideToUTF8Chars(0, euro, 1, nullptr, 0), 3);
}

TEST(Utf8, SequenceDecoderRejectsCodePointsAboveUnicode) {
  const unsigned char bytes[] = {0x90, 0x80, 0x80};
  const unsigned char* pos = bytes;
  // The lead byte is passed by itself and pos starts at the byte after it. F4 90 80 80 would be
  // 0x110000, one above the last code point, 0x10FFFF, which F4 8F BF BF gives below.
  EXPECT_EQ(DecodeUTF8Sequence(0xF4, pos, bytes + 3), 0xFFFFFFFFu);
  const unsigned char ok[] = {0x8F, 0xBF, 0xBF};
  pos = ok;
  EXPECT_EQ(DecodeUTF8Sequence(0xF4, pos, ok + 3), 0x10FFFFu);
  EXPECT_EQ(pos, ok + 3);
  EXPECT_EQ(UTF8SequenceLength(0x41), 1);
  EXPECT_EQ(UTF8SequenceLength(0x80), 1);
  EXPECT_EQ(UTF8SequenceLength(0xE2), 3);
}

// The Assign functions leave the target alone when the result is empty, whether the input was
// empty, null or wholly invalid. FromUTF8 has no old value to keep and gives an empty string.
TEST(Utf8, WrappersKeepTargetOnEmptyResult) {
  TString target(L"old");
  AssignFromUTF8(target, "");
  AssignFromUTF8(target, "\x80\x80");
  AssignFromUTF8(target, nullptr);
  EXPECT_EQ(target, L"old");
  std::string bytes = "old";
  const wchar_t lone[] = {0xD800, 0};
  AssignToUTF8(bytes, lone);
  EXPECT_EQ(bytes, "old");
  EXPECT_TRUE(FromUTF8(static_cast<const char*>(nullptr)).IsEmpty());
}

TEST(TStringOps, TrimStripsOnlyFourBlanks) {
  TString blanks(L"  \t\r\n");
  blanks.Trim();
  EXPECT_TRUE(blanks.IsEmpty());
  TString kept(L"\v\f\u00A0x ");
  kept.Trim();
  EXPECT_EQ(kept, L"\v\f\u00A0x");
}

// The search goes on after the inserted text. In "aaaa" the two pairs each become one "a", and the
// "aa" this leaves isn't matched again; replacing "a" by "aa" ends for the same reason. An empty
// search text matches nothing.
TEST(TStringOps, ReplaceNeverRevisitsInsertedText) {
  struct Case { const wchar_t* text; const wchar_t* from; const wchar_t* to; bool all; const wchar_t* result; int count; };
  const Case cases[] = {
      {L"aaaa", L"aa", L"a", true, L"aa", 2},
      {L"aa", L"a", L"aa", true, L"aaaa", 2},
      {L"abab", L"", L"x", true, L"abab", 0},
      {L"abab", L"b", L"c", false, L"acab", 1},
  };
  for (const auto& c : cases) {
    TString s(c.text);
    EXPECT_EQ(s.Replace(c.from, c.to, c.all), c.count) << c.text;
    EXPECT_EQ(s, c.result);
  }
  TString s(L"x.x.x");
  // The search starts at index 1, so the x at index 0 stays. A start beyond the end replaces
  // nothing.
  EXPECT_EQ(s.ReplacedFrom(L"x", L"y", 1), L"x.y.y");
  EXPECT_EQ(s.ReplaceFrom(L"x", L"y", 9), 0);
  EXPECT_EQ(s, L"x.x.x");
}

TEST(TStringOps, SearchesAndSlices) {
  TString svg(L"a.svg.svg");
  EXPECT_TRUE(svg.EndsWith(L".svg"));
  EXPECT_FALSE(TString(L"abc").EndsWith(L"abcd"));
  EXPECT_TRUE(svg.StartsWith(L""));
  EXPECT_TRUE(svg.EndsWith(L""));
  EXPECT_EQ(svg.Find(L""), 0);
  EXPECT_EQ(svg.Find(L"svg"), 2);
  EXPECT_EQ(svg.Find(L"png"), -1);
  EXPECT_EQ(svg.AfterFirst(L'.'), L"svg.svg");
  EXPECT_EQ(svg.BeforeFirst(L'.'), L"a");
  // Without the delimiter, everything counts as before it and nothing as after it.
  EXPECT_EQ(svg.BeforeFirst(L'#'), svg);
  EXPECT_EQ(svg.AfterFirst(L'#'), L"");
  TString abcd(L"abcd");
  // A length of -1 means up to the end, and one that is too long is cut to what is there.
  EXPECT_EQ(abcd.Mid(2, -1), L"cd");
  EXPECT_EQ(abcd.Mid(1, 100), L"bcd");
  EXPECT_EQ(abcd.GetChar(-1), 0);
  EXPECT_EQ(abcd.GetChar(4), 0);
}

TEST(TStringOps, ComparisonsAreSignedAndNullAware) {
  EXPECT_EQ(TString(L"ab").Cmp(L"abc"), -1);
  EXPECT_EQ(TString(L"abc").Cmp(L"ab"), 1);
  EXPECT_EQ(TString(L"ABC").CmpNoCase(L"abc"), 0);
  EXPECT_EQ(CompareWide(nullptr, L""), -1);
  EXPECT_EQ(CompareWide(nullptr, nullptr), 0);
  EXPECT_EQ(CompareWide(L"", nullptr), 1);
  // As a signed 32-bit value this unit is negative, so it sorts before the letter a.
  const wchar_t high[] = {static_cast<wchar_t>(0x80000000u), 0};
  EXPECT_EQ(CompareWide(high, L"a"), -1);
}

TEST(WideHelpers, CopyReverseLower) {
  wchar_t buf[4];
  // The size includes the terminator: 4 leaves room for three characters, and the number copied is
  // returned.
  EXPECT_EQ(WideCopyN(buf, L"abcdef", 4), 3);
  EXPECT_STREQ(buf, L"abc");
  // With size 0 the source length comes back and the buffer isn't touched; the next line still
  // finds abc in it.
  EXPECT_EQ(WideCopyN(buf, L"abcdef", 0), 6);
  EXPECT_STREQ(WideReverse(buf), L"cba");
  wchar_t up[] = L"AbC";
  EXPECT_STREQ(WideLower(up), L"abc");
  const wchar_t abc[] = L"abc";
  EXPECT_EQ(WideFindChar(abc, L'c'), abc + 2);
  EXPECT_EQ(WideFindChar(abc, L'z'), nullptr);
}

}  // namespace
