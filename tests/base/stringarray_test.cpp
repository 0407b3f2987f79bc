/*
 * Checks string splitting, the tokenizer and the string hashes on both byte and wide text. One
 * table of pieces is put through SplitUTF8, SplitString, SplitAt and SplitLines, so a change to
 * the rule in one of them shows up against the others. The hashes are compared with fixed values,
 * between byte and wide forms of a text, and with a Python model on random keys.
 */
#include "base/stringarray.h"

#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace {

TEST(Split, PiecesFollowOneRuleForEveryUnitType) {
  struct Case {
    const char* text;
    std::vector<std::string> pieces;
  };
  // A separator ends a piece, and only a non-empty rest adds a last one: "a," gives one piece,
  // ",," two empty ones and "" none. Blanks are kept.
  const Case cases[] = {
      {"", {}},
      {"abc", {"abc"}},
      {"a,b,c", {"a", "b", "c"}},
      {"a,,b", {"a", "", "b"}},
      {",a", {"", "a"}},
      {"a,", {"a"}},
      {",,", {"", ""}},
      {",", {""}},
      {" a , b", {" a ", " b"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> bytes;
    SplitUTF8(bytes, c.text, ',');
    EXPECT_EQ(bytes, c.pieces) << c.text;

    TString wide = FromUTF8(c.text);
    wxArrayString expected;
    for (const auto& p : c.pieces) expected.Add(FromUTF8(p));
    // The stale entry shows that the splitter empties the array before filling it.
    wxArrayString got{L"stale"};
    SplitString(got, wide.c_str(), L',');
    EXPECT_EQ(got, expected) << c.text;
    EXPECT_EQ(SplitAt(wide, L','), expected) << c.text;
    SplitLines(got, c.text, ',');
    EXPECT_EQ(got, expected) << c.text;
  }
  wxArrayString none{L"stale"};
  // Null text counts as empty text, and the array is still cleared.
  SplitString(none, nullptr, L',');
  EXPECT_TRUE(none.empty());
  // A separator of 0 splits nothing here: the whole text is one piece.
  EXPECT_EQ(SplitAt(L"ab", 0).GetCount(), 1);
}

TEST(Split, LinesDecodeUTF8AndDropInvalidBytes) {
  wxArrayString lines;
  // 0x80 and 0xFF cannot start a UTF-8 character, so both are dropped, but their line remains as
  // an empty piece. The last line is the single character U+1F600, stored as the surrogate pair
  // D83D DE00.
  SplitLines(lines, "caf\xC3\xA9\n\x80\xFF\n\xF0\x9F\x98\x80", '\n');
  ASSERT_EQ(lines.GetCount(), 3);
  EXPECT_EQ(lines.Item(0), L"caf\u00E9");
  EXPECT_TRUE(lines.Item(1).IsEmpty());
  EXPECT_EQ(lines.Item(2), TString({wchar_t(0xD83D), wchar_t(0xDE00)}));
}

TEST(Tokenizer, VisitsEachPieceOnceThenGivesEmpty) {
  TStringTokenizer t(L"x,y", L',');
  EXPECT_EQ(t.CountTokens(), 2);
  EXPECT_TRUE(t.HasMoreTokens());
  EXPECT_EQ(t.GetNextToken(), L"x");
  EXPECT_TRUE(t.HasMoreTokens());
  EXPECT_EQ(t.GetNextToken(), L"y");
  EXPECT_FALSE(t.HasMoreTokens());
  // Asking past the end gives the same empty string as an empty piece would, so only HasMoreTokens
  // tells the two apart.
  EXPECT_EQ(t.GetNextToken(), L"");
  EXPECT_EQ(t.GetNextToken(), L"");
  EXPECT_FALSE(t.HasMoreTokens());

  TStringTokenizer empty(L"", L',');
  EXPECT_EQ(empty.CountTokens(), 0);
  EXPECT_FALSE(empty.HasMoreTokens());
}

TEST(Hash, OneAtATimeWithWideAccumulator) {
  EXPECT_EQ(HashString(""), 0u);
  EXPECT_EQ(HashString(TString()), 0u);
  // Short keys never carry past 32 bits, so they match the published 32-bit values.
  EXPECT_EQ(HashString("a"), 0xca2e9442u);
  // Longer ones do, and the 64-bit accumulator must not be cut to 32 bits.
  EXPECT_NE(HashString("The quick brown fox jumps over the lazy dog"), 0x519e91f5u);

  EXPECT_EQ(HashString(std::string("Scenes")), HashString(L"Scenes"));
  EXPECT_EQ(HashString("Scenes"), HashString(TString(L"Scenes")));
  // Bytes are sign-extended: 0xE9 adds -23, the unit U+00E9 adds 233.
  EXPECT_NE(HashString("caf\xE9"), HashString(L"caf\u00E9"));
  // Sign-extended, 0xFF is -1, so it must hash like a wide unit of that value.
  const wchar_t minusOne[] = {static_cast<wchar_t>(-1), 0};
  EXPECT_EQ(HashString("\xFF"), HashString(minusOne));

  EXPECT_TRUE(StringsEqual(TString(L"ab"), TString(L"ab")));
  EXPECT_FALSE(StringsEqual(TString(L"ab"), TString(L"abc")));
  EXPECT_TRUE(StringsEqual("ab", "ab"));
  EXPECT_FALSE(StringsEqual("ab", "aB"));
  EXPECT_EQ(HashInt(-1), 0xFFFFFFFFu);
  EXPECT_EQ(HashZero(42), 0u);
}

TEST(Hash, AgreesWithAPythonModelOnRandomBytes) {
  // The fixed seed gives the same keys on every run, so a mismatch can be repeated.
  std::mt19937 rng(11);
  std::vector<std::string> keys;
  std::ostringstream hex;
  for (int i = 0; i < 300; ++i) {
    std::string key;
    int len = 1 + static_cast<int>(rng() % 200);
    // Bytes run from 1 to 255: no zero can end a key early, and about half are negative when
    // sign-extended.
    for (int k = 0; k < len; ++k) key += static_cast<char>(1 + rng() % 255);
    keys.push_back(key);
    // Written as hex, a key may contain a newline byte and still take exactly one line of the
    // file.
    for (unsigned char b : key) hex << "0123456789abcdef"[b >> 4] << "0123456789abcdef"[b & 15];
    hex << '\n';
  }
  testsupport::TempDir dir;
  testsupport::WriteFileBytes(dir.File("keys"), hex.str());
  // Python integers do not overflow, so the masks imitate the 64-bit accumulator and the 32-bit
  // result. For "a" the loop leaves 0x18270, the next addition gives 0xD95F0, the shift and xor
  // 0xD9442, and the last step 0xCA2E9442, the value expected in the test above.
  testsupport::WriteFileBytes(dir.File("model.py"), R"(import sys
M = (1 << 64) - 1
for line in open(sys.argv[1]):
    a = 0
    for x in bytes.fromhex(line.strip()):
        a = (a + (x - 256 if x >= 128 else x)) & M
        a = (a + (a << 10)) & M
        a ^= a >> 6
    a = (a + (a << 3)) & M
    h = (a ^ (a >> 11)) & 0xFFFFFFFF
    print((h + (h << 15)) & 0xFFFFFFFF)
)");
  auto result = testsupport::RunCommand(std::string(testsupport::DebianPython()) + " " +
                                        testsupport::ShellQuote(dir.File("model.py")) + " " +
                                        testsupport::ShellQuote(dir.File("keys")));
  ASSERT_EQ(result.exitCode, 0);
  std::istringstream lines(result.output);
  for (const auto& key : keys) {
    uint64_t expected = 0;
    // The model prints one number per key in file order; the read fails if it printed too few.
    ASSERT_TRUE(lines >> expected);
    EXPECT_EQ(HashString(key), expected);
  }
}

}  // namespace
