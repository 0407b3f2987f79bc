// The listing of css-dump over one table of sheets, paths and golden listings. With
// QUENVALINE_UPDATE_GOLDEN=1 the table is written back with the listings as they are now.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "gui/css_dump.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

namespace {

struct TCase {
  std::string title;
  std::string sheet;
  std::vector<std::string> paths;
  std::string dump;
};

const std::string kTable = testsupport::SourceDir() + "/tests/gui/css_dump_cases.txt";

// "=== title", the sheet's lines, "--- paths", one path a line, "--- dump", the listing.
std::vector<TCase> ReadCases(const std::string& text) {
  std::vector<TCase> cases;
  enum { kSheet, kPaths, kDump } part = kSheet;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("=== ", 0) == 0) {
      cases.push_back({line.substr(4), "", {}, ""});
      part = kSheet;
    } else if (cases.empty()) {
      continue;
    } else if (line == "--- paths") {
      part = kPaths;
    } else if (line == "--- dump") {
      part = kDump;
    } else if (part == kSheet) {
      cases.back().sheet += line + "\n";
    } else if (part == kPaths) {
      cases.back().paths.push_back(line);
    } else {
      cases.back().dump += line + "\n";
    }
  }
  return cases;
}

std::string WriteCases(const std::vector<TCase>& cases) {
  std::string text;
  for (const TCase& c : cases) {
    text += "=== " + c.title + "\n" + c.sheet + "--- paths\n";
    for (const std::string& path : c.paths) text += path + "\n";
    text += "--- dump\n" + c.dump;
  }
  return text;
}

TEST(CssDumpCases, EverySheetListsAsItsGolden) {
  std::vector<TCase> cases = ReadCases(testsupport::ReadFileBytes(kTable));
  ASSERT_GE(cases.size(), 20u);
  const char* update = std::getenv("QUENVALINE_UPDATE_GOLDEN");
  for (TCase& c : cases) {
    CssStyleSheet sheet;
    sheet.Parse(c.sheet);
    const std::string dump = DumpStyleSheet(sheet, c.paths);
    if (update && std::string(update) == "1")
      c.dump = dump;
    else
      EXPECT_EQ(dump, c.dump) << c.title;
  }
  if (update && std::string(update) == "1") testsupport::WriteFileBytes(kTable, WriteCases(cases));
}

// The tool prints the same listing for a sheet file and its paths, variants among them.
TEST(CssDumpTool, PrintsTheListingOfASheetFileAndRefusesBadArguments) {
  const std::vector<TCase> cases = ReadCases(testsupport::ReadFileBytes(kTable));
  testsupport::TempDir folder;
  const std::string tool = testsupport::ShellQuote(CSS_DUMP);
  int run = 0;
  for (const TCase& c : cases) {
    if (c.title.find("style variant") == std::string::npos) continue;
    ++run;
    testsupport::WriteFileBytes(folder.File("skin.css"), c.sheet);
    std::string command = tool + " " + testsupport::ShellQuote(folder.File("skin.css"));
    for (const std::string& path : c.paths) command += " " + testsupport::ShellQuote(path);
    const auto result = testsupport::RunCommand(command);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, c.dump);
  }
  EXPECT_EQ(run, 1);
  EXPECT_EQ(testsupport::RunCommand(tool + " 2>/dev/null").exitCode, 2);
  const std::string missing = testsupport::ShellQuote(folder.File("none.css"));
  EXPECT_EQ(testsupport::RunCommand(tool + " " + missing + " 2>/dev/null").exitCode, 1);
}

}  // namespace
