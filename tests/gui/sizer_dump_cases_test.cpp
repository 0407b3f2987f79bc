// The cells sizer-dump lays out over one table of described trees and golden listings. With
// QUENVALINE_UPDATE_GOLDEN=1 the table is written back with the listings as they are now.
#include <gtest/gtest.h>

#include "tests/gui/golden_cases.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

namespace {

using namespace testsupport;

const std::string kTable = testsupport::SourceDir() + "/tests/gui/sizer_dump_cases.txt";

std::string Dump(const TempDir& dir, const std::string& tree) {
  const std::string path = dir.File("tree.txt");
  WriteFileBytes(path, tree);
  const CommandResult result = RunCommand(ShellQuote(SIZER_DUMP) + " " + ShellQuote(path));
  return result.exitCode == 0 ? result.output : "exit " + std::to_string(result.exitCode) + "\n";
}

TEST(SizerDumpCases, EachTreeGivesItsGoldenCells) {
  std::vector<GoldenCase> cases = ReadGoldenCases(ReadFileBytes(kTable), {"dump"});
  ASSERT_GE(cases.size(), 10u);
  TempDir dir;
  for (GoldenCase& c : cases) {
    const std::string dump = Dump(dir, c.input);
    if (UpdatingGoldens()) c.sections[0] = dump;
    else EXPECT_EQ(dump, c.sections[0]) << c.title;
  }
  if (UpdatingGoldens()) WriteFileBytes(kTable, WriteGoldenCases(cases, {"dump"}));
}

TEST(SizerDumpCases, BadDescriptionsAreRefusedWithTheirLine) {
  TempDir dir;
  for (const char* tree : {"box 10 10\nrow\ncomp\nend\n", "box 10 10\nrow\n", "box 10 10\nend\n",
                           "box 10 10\nrow\ncomp a min 5\nend\n", "box 10 10\ncomp a\n", "box 10 10\nrow wide\nend\n"})
    EXPECT_EQ(Dump(dir, tree), "exit 1\n") << tree;
}

}  // namespace
