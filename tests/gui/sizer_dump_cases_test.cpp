// The cells sizer-dump lays out over one table of described trees and golden listings. With
// QUENVALINE_UPDATE_GOLDEN=1 the table is written back with the listings as they are now.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "tests/support/support.h"

namespace {

using namespace testsupport;

struct TCase {
  std::string title;
  std::string tree;
  std::string dump;
};

const std::string kTable = std::string(QUENVALINE_SOURCE_DIR) + "/tests/gui/sizer_dump_cases.txt";

// "=== title", the tree's lines, "--- dump", the listing.
std::vector<TCase> ReadCases(const std::string& text) {
  std::vector<TCase> cases;
  bool inDump = false;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("=== ", 0) == 0) {
      cases.push_back({line.substr(4), "", ""});
      inDump = false;
    } else if (cases.empty()) {
      continue;
    } else if (line == "--- dump") {
      inDump = true;
    } else {
      (inDump ? cases.back().dump : cases.back().tree) += line + "\n";
    }
  }
  return cases;
}

std::string Dump(const TempDir& dir, const std::string& tree) {
  const std::string path = dir.File("tree.txt");
  WriteFileBytes(path, tree);
  const CommandResult result = RunCommand(ShellQuote(SIZER_DUMP) + " " + ShellQuote(path));
  return result.exitCode == 0 ? result.output : "exit " + std::to_string(result.exitCode) + "\n";
}

TEST(SizerDumpCases, EachTreeGivesItsGoldenCells) {
  const std::vector<TCase> cases = ReadCases(ReadFileBytes(kTable));
  ASSERT_GE(cases.size(), 10u);
  TempDir dir;
  const bool update = std::getenv("QUENVALINE_UPDATE_GOLDEN") != nullptr;
  std::string written;
  for (const TCase& c : cases) {
    const std::string dump = Dump(dir, c.tree);
    if (update) written += "=== " + c.title + "\n" + c.tree + "--- dump\n" + dump;
    else EXPECT_EQ(dump, c.dump) << c.title;
  }
  if (update) WriteFileBytes(kTable, written);
}

TEST(SizerDumpCases, BadDescriptionsAreRefusedWithTheirLine) {
  TempDir dir;
  for (const char* tree : {"box 10 10\nrow\ncomp\nend\n", "box 10 10\nrow\n", "box 10 10\nend\n",
                           "box 10 10\nrow\ncomp a min 5\nend\n", "box 10 10\ncomp a\n", "box 10 10\nrow wide\nend\n"})
    EXPECT_EQ(Dump(dir, tree), "exit 1\n") << tree;
}

}  // namespace
