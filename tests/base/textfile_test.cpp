// Text files: line splitting on read, CRLF on write, reading past the end.
#include "base/textfile.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/support.h"

namespace {

using testsupport::RunCommand;
using testsupport::ShellQuote;
using testsupport::WriteFileBytes;

// Each case rewrites the same file and opens it in a fresh TTextFile, so no lines carry over. A
// final line break closes the last line and doesn't start another: "a\r\nb\n" gives two lines, and
// a lone "\r\n" gives one empty line.
TEST(TextFile, SplitsLines) {
  testsupport::TempDir dir;
  struct Case {
    // A std::string can hold a NUL. The fifth case passes its length, 7, because the literal would
    // otherwise end after the b.
    std::string bytes;
    std::vector<std::wstring> lines;
  } cases[] = {
      {"a\r\nb\n", {L"a", L"b"}},
      {"a\n\nb", {L"a", L"", L"b"}},
      {"a\r\r\nb\r", {L"a\r", L"b"}},  // one CR comes off each line
      {"\r\n", {L""}},
      {std::string("a\nb\0c\nd", 7), {L"a", std::wstring(L"b\0c", 3), L"d"}},  // a NUL is a character
      {"\xc3\xa9\r\n", {L"\u00e9"}},
  };
  for (const Case& c : cases) {
    WriteFileBytes(dir.File("t"), c.bytes);
    TTextFile file;
    ASSERT_TRUE(file.Open(FromUTF8(dir.File("t"))));
    std::vector<std::wstring> lines;
    for (int i = 0; i < file.GetLineCount(); ++i) lines.push_back(file.GetLine(i));
    EXPECT_EQ(lines, c.lines) << testing::PrintToString(c.bytes);
  }
}

TEST(TextFile, MissingOrEmptyFileFails) {
  testsupport::TempDir dir;
  WriteFileBytes(dir.File("empty"), "");
  TTextFile file;
  // This line must survive both failed opens, which is why the count is still 1 at the end.
  file.AddLine(L"kept");
  EXPECT_FALSE(file.Open(FromUTF8(dir.File("none"))));
  EXPECT_FALSE(file.Open(FromUTF8(dir.File("empty"))));
  EXPECT_EQ(file.GetLineCount(), 1);
}

TEST(TextFile, ReadingPastTheEndGivesEmptyLines) {
  testsupport::TempDir dir;
  WriteFileBytes(dir.File("t"), "a\nb\n");
  TTextFile file;
  ASSERT_TRUE(file.Open(FromUTF8(dir.File("t"))));
  EXPECT_TRUE(file.Exists());
  EXPECT_EQ(file.GetFirstLine(), L"a");
  EXPECT_FALSE(file.Eof());
  EXPECT_EQ(file.GetNextLine(), L"b");
  // The file has two lines, so this read is the first one past the end. Eof is true after it, and
  // further reads keep giving empty lines.
  EXPECT_EQ(file.GetNextLine(), L"");
  EXPECT_TRUE(file.Eof());
  EXPECT_EQ(file.GetNextLine(), L"");
  EXPECT_EQ(file.GetLine(5), L"");
  EXPECT_EQ(file.GetLine(-1), L"");
  // Going back to the first line works even after the end was passed.
  EXPECT_EQ(file.GetFirstLine(), L"a");
  TTextFile empty;
  EXPECT_EQ(empty.GetFirstLine(), L"");
}

TEST(TextFile, WritesCRLFLines) {
  testsupport::TempDir dir;
  std::string path = dir.File("out.txt");
  TTextFile file;
  for (const wchar_t* line : {L"a", L"b", L"", L"\u00e9t\u00e9", L"last"}) file.AddLine(line);
  ASSERT_TRUE(file.Create(FromUTF8(path)));
  EXPECT_TRUE(file.Write());
  EXPECT_EQ(file.Close(), 0);
  // Every line gets its CRLF, the last one too, and the empty line is a bare CRLF.
  EXPECT_EQ(testsupport::ReadFileBytes(path), "a\r\nb\r\n\r\n\xc3\xa9t\xc3\xa9\r\nlast\r\n");
  // dos2unix counts DOS, Unix and Mac line breaks.
  std::istringstream info(RunCommand("dos2unix --info=dum " + ShellQuote(path)).output);
  // If dos2unix prints nothing, the extractions store nothing and the counts stay at -1, which
  // fails the checks below.
  int dos = -1, lf = -1, mac = -1;
  info >> dos >> lf >> mac;
  EXPECT_EQ(dos, 5);
  EXPECT_EQ(lf, 0);
  EXPECT_EQ(mac, 0);
  TTextFile back;
  ASSERT_TRUE(back.Open(FromUTF8(path)));
  EXPECT_EQ(back.GetLineCount(), 5);
  EXPECT_EQ(back.GetLine(3), L"\u00e9t\u00e9");
}

}  // namespace
