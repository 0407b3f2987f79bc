// Event scripts replayed by textbox-replay against one table of golden listings. With
// QUENVALINE_UPDATE_GOLDEN=1 the table is written back with the listings as they are now.
#include <gtest/gtest.h>

#include "tests/gui/golden_cases.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

namespace {

using namespace testsupport;

// Runs the replay program on event scripts and compares what it prints with a table of expected
// listings. Each script goes through one temporary file that the next overwrites, so the runs must
// follow one another. In update mode the comparison is replaced by collecting the new listings.
const std::string kTable = testsupport::SourceDir() + "/tests/gui/widgets/textbox_replay_cases.txt";

std::string Replay(const TempDir& dir, const std::string& script) {
  const std::string path = dir.File("script.txt");
  WriteFileBytes(path, script);
  // Error output is merged in, so messages about bad scripts become part of the compared text.
  const CommandResult result = RunCommand(ShellQuote(TEXTBOX_REPLAY) + " " + ShellQuote(path) + " 2>&1");
  return result.exitCode == 0 ? result.output : result.output + "exit " + std::to_string(result.exitCode) + "\n";
}

TEST(TextBoxReplayCases, EachScriptGivesItsGoldenListing) {
  std::vector<GoldenCase> cases = ReadGoldenCases(ReadFileBytes(kTable), {"output"});
  // Guards against a table that was cut short or misread, with which the loop would pass having
  // checked little.
  ASSERT_GE(cases.size(), 20u);
  TempDir dir;
  for (GoldenCase& c : cases) {
    const std::string output = Replay(dir, c.input);
    if (UpdatingGoldens()) c.sections[0] = output;
    else EXPECT_EQ(output, c.sections[0]) << c.title;
  }
  // Written once after the loop, so the cases keep their order and their scripts.
  if (UpdatingGoldens()) WriteFileBytes(kTable, WriteGoldenCases(cases, {"output"}));
}

TEST(TextBoxReplayCases, BadScriptsAreRefusedWithTheirLine) {
  TempDir dir;
  // The listing of the good first line still comes out: a script runs up to its first bad line and
  // then ends with exit code 1.
  EXPECT_EQ(Replay(dir, "print\nkey f13\n"), "text \"\" caret 0 selection 0 0 column 0\n  row 0 0 0\n  line 0 0\n"
                                             "line 2: unknown key f13\nexit 1\n");
  EXPECT_EQ(Replay(dir, "jump 1\n"), "line 1: unknown command jump\nexit 1\n");
}

}  // namespace
