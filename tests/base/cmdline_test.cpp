// The command-line parser against a small option table.
#include "base/cmdline.h"

#include <gtest/gtest.h>

namespace {

// The kEnd row closes the table: SetDesc gets no count, just the array. The scale entry has a null
// long name, so lookups by long name must cope with null.
const TCmdLineEntryDesc kTable[] = {
    {TCmdLineEntryDesc::kUsage, "h", "help", "usage text", 0, 0},
    {TCmdLineEntryDesc::kSwitch, "w", "window", "windowed", 0, 0},
    {TCmdLineEntryDesc::kOption, "ll", "loglevel", "log level", 1, 0},
    {TCmdLineEntryDesc::kOption, "s", "savegame", "savegame to load", 0, 0},
    {TCmdLineEntryDesc::kOption, "scale", nullptr, "scale factor", 1, 0},
    {TCmdLineEntryDesc::kParam, "file", "file", "game file", 0, 0},
    {TCmdLineEntryDesc::kEnd, nullptr, nullptr, nullptr, 0, 0},
};

// Puts a program path in front, because the parser skips argv[0]; without it the first real
// argument would be lost. The pointer array dies on return, so the returned parser can't go back
// to it for its results.
TCmdLineParser Parsed(std::vector<const char*> args) {
  args.insert(args.begin(), "/path/to/player");
  TCmdLineParser p(static_cast<int>(args.size()), args.data());
  p.SetDesc(kTable);
  EXPECT_EQ(p.Parse(), 0);
  return p;
}

TEST(CmdLine, SwitchesOptionsAndParameters) {
  TCmdLineParser p = Parsed({"-w", "-ll", "info", "game.qbin"});
  // Starts with other text to show that finding a switch, which has no value, empties the output.
  TString value(L"stale");
  EXPECT_TRUE(p.Found(L"w", &value));
  EXPECT_EQ(value, L"");
  EXPECT_TRUE(p.Found(L"ll", &value));
  EXPECT_EQ(value, L"info");
  // Either name finds an entry, whichever one was typed.
  EXPECT_TRUE(p.Found(L"loglevel"));
  EXPECT_TRUE(p.Found(L"window"));
  EXPECT_FALSE(p.Found(L"s"));
  EXPECT_FALSE(p.Found(L"h"));
  EXPECT_EQ(p.GetParamCount(), 1);
  EXPECT_EQ(p.GetParam(), L"game.qbin");

  TCmdLineParser copy(p);
  EXPECT_TRUE(copy.Found(L"loglevel", &value));
  EXPECT_EQ(copy.GetParam(), L"game.qbin");
}

TEST(CmdLine, SetsAsideWhatItDoesNotKnow) {
  // Of these eight, "-" and the last become parameters and six are unknown: names are
  // case-sensitive, two dashes don't introduce a long name, and usage and parameter entries don't
  // match as switches.
  TCmdLineParser p = Parsed({"--window", "-x", "-", "--", "-help", "-file", "-W", "caf\xC3\xA9"});
  EXPECT_EQ(p.GetUnknown(), (wxArrayString{L"--window", L"-x", L"--", L"-help", L"-file", L"-W"}));
  EXPECT_TRUE(p.GetValueless().empty());
  EXPECT_FALSE(p.Found(L"w"));
  EXPECT_FALSE(p.Found(L"window"));
  EXPECT_FALSE(p.Found(L"x"));
  EXPECT_FALSE(p.Found(L"file"));
  EXPECT_FALSE(p.Found(L""));
  EXPECT_EQ(p.GetParamCount(), 2);
  EXPECT_EQ(p.GetParam(), L"-");

  EXPECT_EQ(Parsed({}).GetParam(), L"");
  EXPECT_EQ(Parsed({}).GetParamCount(), 0);
}

TEST(CmdLine, OptionValuesAreTakenWhateverTheyLookLike) {
  // An option takes the next argument even if it looks like a switch, so -w is used up here.
  TCmdLineParser p = Parsed({"-ll", "-w"});
  TString value;
  EXPECT_TRUE(p.Found(L"ll", &value));
  EXPECT_EQ(value, L"-w");
  EXPECT_FALSE(p.Found(L"w"));

  // With nothing after it, -ll is reported as typed among the valueless, not the unknown.
  TCmdLineParser last = Parsed({"-w", "-ll"});
  EXPECT_FALSE(last.Found(L"ll"));
  EXPECT_EQ(last.GetValueless(), wxArrayString{L"-ll"});
  EXPECT_TRUE(last.GetUnknown().empty());
}

TEST(CmdLine, FirstValueWinsAndNumbersAreRead) {
  // Both names fill one entry, which keeps "one".
  TCmdLineParser p = Parsed({"-s", "one", "-savegame", "x", "-s", "two", "-ll", "3", "-scale", "1.5"});
  TString value;
  EXPECT_TRUE(p.Found(L"savegame", &value));
  EXPECT_EQ(value, L"one");
  EXPECT_FALSE(p.Found(L"x"));
  long level = 0;
  EXPECT_TRUE(p.Found(L"loglevel", &level));
  EXPECT_EQ(level, 3);
  double scale = 0;
  EXPECT_TRUE(p.Found(L"scale", &scale));
  EXPECT_EQ(scale, 1.5);
  // A value that isn't a number still counts as found and reads as 0.
  long number = 7;
  EXPECT_TRUE(p.Found(L"s", &number));
  EXPECT_EQ(number, 0);
}

}  // namespace
