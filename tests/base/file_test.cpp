// Local files: wxFile modes and positions, status, copying, loaders and small helpers.
#include "base/digest.h"
#include "base/file.h"
#include "base/filename.h"
#include "base/fileops.h"
#include "base/xmldocument.h"

#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/support/support.h"

namespace {

using testsupport::ReadFileBytes;
using testsupport::RunCommand;
using testsupport::ShellQuote;
using testsupport::WriteFileBytes;

// gtest builds a new fixture object for each test, so every test has its own directory object and
// log capture.
class Files : public ::testing::Test {
protected:
  std::string Path(const std::string& name) const { return dir_.File(name); }
  TString WPath(const std::string& name) const { return FromUTF8(Path(name)); }

  testsupport::TempDir dir_;
  testsupport::TLogCapture log_;
};

TEST_F(Files, OpenModes) {
  WriteFileBytes(Path("f"), "0123456789");
  {
    wxFile file;
    // Mode 3 neither truncates nor creates: writing "ab" replaces the first two digits and leaves
    // the other eight, and a missing file fails to open.
    ASSERT_TRUE(file.OpenMode(WPath("f"), 3));  // r+b: updates in place
    EXPECT_EQ(file.Write("ab", 2), 2u);
    EXPECT_EQ(file.Close(), 0);
  }
  EXPECT_EQ(ReadFileBytes(Path("f")), "ab23456789");
  wxFile missing;
  EXPECT_FALSE(missing.OpenMode(WPath("none"), 3));
  EXPECT_FALSE(missing.IsOpened());
  {
    // This block has no Close call, so the read after it relies on the wxFile destructor to write
    // out and close the file.
    wxFile file;
    ASSERT_TRUE(file.OpenMode(WPath("f"), 2));  // wb truncates
    // Three letters plus CR LF make 5. The count is in bytes, so the single character written next
    // counts as 2 in UTF-8.
    EXPECT_EQ(file.WriteLine(L"abc"), 5u);
    EXPECT_EQ(file.WriteString(L"\u00e9"), 2u);
  }
  EXPECT_EQ(ReadFileBytes(Path("f")), "abc\r\n\xc3\xa9");
  wxFile reader(WPath("f"));
  ASSERT_TRUE(reader.IsOpened());
  EXPECT_EQ(reader.Write("x", 1), 0u);  // opened "rb"
}

TEST_F(Files, OnlyRegularFilesOpenAndOthersAreLoggedWithoutBlocking) {
  // A plain open of a FIFO for reading waits until a writer appears, so a missing type check would
  // hang the test instead of failing it.
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(Path("folder"));
  for (const std::string& path : {Path("fifo"), Path("folder"), std::string("/dev/zero")}) {
    for (const wchar_t* mode : {L"rb", L"r+b", L"wb"}) {
      SCOPED_TRACE(path + " " + ToUTF8(mode));
      // A capture per round keeps the message of an earlier path or mode from satisfying the
      // search below.
      testsupport::TLogCapture log;
      wxFile file;
      // Only writing to a device is allowed: it can't block, and a full one shows as an error.
      const bool opens = path == "/dev/zero" && mode == std::wstring(L"wb");
      EXPECT_EQ(file.Open(FromUTF8(path), mode), opens);
      // The message has to appear exactly when the open is refused, so a silent refusal fails and
      // so does a logged success.
      EXPECT_EQ(log.Bytes().find("'" + path + "' is not a regular file; it is not opened") != std::string::npos, !opens);
    }
  }
  EXPECT_EQ(LoadXMLDocument(Path("fifo").c_str()), nullptr);
  EXPECT_EQ(MD5OfFile(Path("fifo").c_str()), nullptr);
  // The "wb" attempt above must not have replaced the FIFO with a regular file.
  EXPECT_TRUE(std::filesystem::is_fifo(Path("fifo")));
  // A regular file behind a link is still one.
  WriteFileBytes(Path("target"), "x");
  std::filesystem::create_symlink(Path("target"), Path("link"));
  wxFile linked;
  EXPECT_TRUE(linked.Open(WPath("link"), L"rb"));
}

TEST_F(Files, LocalPositions) {
  WriteFileBytes(Path("f"), std::string(120, 'x'));
  wxFile file(WPath("f"));
  EXPECT_EQ(file.Length(), 120);
  // 120 - 10 gives position 110, which leaves 10 bytes for the read below.
  EXPECT_TRUE(file.Seek(-10, 2));  // local: from the end forwards, as fseek
  EXPECT_EQ(file.Tell(), 110);
  EXPECT_EQ(file.Length(), 120);
  EXPECT_EQ(file.Tell(), 110);  // measuring doesn't move
  char buffer[100];
  // The buffer asks for 100 bytes but 10 remain; the short count and the end-of-file flag report
  // this, not an error.
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 10u);
  EXPECT_TRUE(file.Eof());
  EXPECT_FALSE(file.Seek(-1, 0));
  wxFile closed;
  // An unopened file reports -1 as its length, reads nothing, and still closes with 0.
  EXPECT_EQ(closed.Length(), -1);
  EXPECT_EQ(closed.Read(buffer, 1), 0u);
  EXPECT_EQ(closed.Close(), 0);
}

TEST_F(Files, ExistenceAndStatusAgreeWithStat) {
  WriteFileBytes(Path("f"), "hello");
  EXPECT_TRUE(FileExists(WPath("f")));
  // A directory doesn't count as an existing file.
  EXPECT_FALSE(FileExists(FromUTF8(dir_.Path().string())));
  EXPECT_FALSE(FileExists(WPath("none")));

  TFileStat status;
  StatFile(WPath("f"), status);
  // The order of the format letters must match the chain of reads below: size, mode, modification,
  // access and change time, inode, links, user.
  std::istringstream reference(RunCommand("stat -c '%s %f %Y %X %Z %i %h %u' " + ShellQuote(Path("f"))).output);
  long long size, mtime, atime, ctime, inode, links, uid;
  std::string modeHex;
  reference >> size >> modeHex >> mtime >> atime >> ctime >> inode >> links >> uid;
  EXPECT_EQ(status.size, size);
  // stat's %f prints the raw mode in hexadecimal, file type bits included, so it is read as text
  // and parsed in base 16.
  EXPECT_EQ(status.mode, std::stoi(modeHex, nullptr, 16));
  EXPECT_EQ(status.modificationTime, mtime);
  EXPECT_EQ(status.accessTime, atime);
  EXPECT_EQ(status.changeTime, ctime);
  // The status holds the low 16 bits of the inode number: 65537 would show as 1. It can't identify
  // a file uniquely.
  EXPECT_EQ(status.inode, static_cast<uint16_t>(inode));
  EXPECT_EQ(status.linkCount, links);
  EXPECT_EQ(status.userId, uid);
  EXPECT_EQ(GetFileTime(FromUTF8(dir_.Path().string() + "//f")), mtime);

  TDateTime modified, changed;
  EXPECT_TRUE(wxFileName(WPath("f")).GetTimes(nullptr, &modified, &changed));
  EXPECT_EQ(modified.GetTicks(), mtime);
  EXPECT_EQ(changed.GetTicks(), ctime);
  // GetTimes returns true even for a missing file and sets the time to 0, so a caller has to look
  // at the time, not the result.
  EXPECT_TRUE(wxFileName(WPath("none")).GetTimes(nullptr, &modified, nullptr));
  EXPECT_EQ(modified.GetTicks(), 0);

  // The status still holds the values of the real file, so the zero bytes below show that a failed
  // call clears it.
  StatFile(WPath("none"), status);
  TFileStat zero{};
  EXPECT_EQ(std::memcmp(&status, &zero, sizeof zero), 0);
  EXPECT_EQ(GetFileTime(WPath("none")), 0);
}

TEST_F(Files, RemoveAndRenameLogFailures) {
  WriteFileBytes(Path("a"), "x");
  EXPECT_TRUE(RenameFile(WPath("a"), WPath("b")));
  EXPECT_TRUE(RemoveFile(WPath("b")));
  // Success logs nothing, so the two lines counted later belong to the two failures.
  EXPECT_TRUE(log_.Lines().empty());
  EXPECT_FALSE(RemoveFile(WPath("b")));
  EXPECT_FALSE(RenameFile(WPath("b"), WPath("c")));
  std::vector<std::string> lines = log_.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("couldn't unlink " + Path("b")), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("couldn't rename " + Path("b") + " to " + Path("c")), std::string::npos) << lines[1];
}

TEST_F(Files, CopyFileKeepsBytesAndModeAndReportsErrors) {
  std::string bytes;
  // As 7 is odd, i * 7 runs through all 256 byte values, including NUL and line ends, which a
  // text-mode copy could damage.
  for (int i = 0; i < 30000; ++i) bytes += static_cast<char>(i * 7);
  WriteFileBytes(Path("src"), bytes);
  // A mode unlike the common default of 0644, so finding it on the copy shows that it was carried
  // over.
  chmod(Path("src").c_str(), 0640);
  ASSERT_TRUE(CopyFile(WPath("src"), WPath("dst")));
  // Feeding the file through standard input keeps its name out of md5sum's output; otherwise the
  // two results would differ even for equal bytes.
  auto md5 = [](const std::string& path) { return RunCommand("md5sum < " + ShellQuote(path)).output; };
  EXPECT_EQ(md5(Path("dst")), md5(Path("src")));
  struct stat st;
  ASSERT_EQ(stat(Path("dst").c_str(), &st), 0);
  // The mask drops the file type bits and keeps the permissions.
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  EXPECT_FALSE(CopyFile(WPath("none"), WPath("dst2")));
  EXPECT_FALSE(CopyFile(WPath("src"), WPath("nodir/dst")));
  struct stat full;
  // Writes to /dev/full fail with "no space left", which gives a write error without filling a
  // disk.
  ASSERT_EQ(stat("/dev/full", &full), 0);
  EXPECT_FALSE(CopyFile(WPath("src"), L"/dev/full"));  // write error
  struct stat fullAfter;
  ASSERT_EQ(stat("/dev/full", &fullAfter), 0);
  EXPECT_EQ(fullAfter.st_mode, full.st_mode);  // a failed copy hands on no mode
  EXPECT_FALSE(CopyFile(FromUTF8(dir_.Path().string()), WPath("dst3")));  // read error: a directory
}

TEST_F(Files, LoadFileToString) {
  std::string bytes("a\0b\xff", 4);
  WriteFileBytes(Path("f"), bytes);
  WriteFileBytes(Path("empty"), "");
  EXPECT_EQ(LoadFileToString(Path("f").c_str()), bytes);
  EXPECT_EQ(LoadFileToString(Path("empty").c_str()), "");
  // A missing file gives the same empty string as an empty one; callers that must tell them apart
  // need another check.
  EXPECT_EQ(LoadFileToString(Path("none").c_str()), "");
}

TEST_F(Files, LoadXMLDocument) {
  // The three bytes before the root element are a UTF-8 byte order mark, which the loader has to
  // accept.
  WriteFileBytes(Path("good.xml"), "\xef\xbb\xbf<game name=\"x\"><scene/></game>");
  // The caller owns the returned document and must delete it.
  std::unique_ptr<rapidxml::xml_document<char>> good(LoadXMLDocument(Path("good.xml").c_str()));
  ASSERT_TRUE(good);
  // rapidxml nodes point into the parsed text instead of copying it, so these reads need that text
  // to outlive the loader's return.
  ASSERT_TRUE(good->first_node());
  EXPECT_STREQ(good->first_node()->name(), "game");
  EXPECT_STREQ(good->first_node()->first_attribute("name")->value(), "x");

  WriteFileBytes(Path("bad.xml"), "nothing here");
  EXPECT_EQ(LoadXMLDocument(Path("bad.xml").c_str()), nullptr);
  // Taken before cut.xml is loaded, so the one line expected here comes from bad.xml.
  std::vector<std::string> lines = log_.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("expected <"), std::string::npos) << lines[0];
  WriteFileBytes(Path("cut.xml"), "<game><scene>");
  EXPECT_EQ(LoadXMLDocument(Path("cut.xml").c_str()), nullptr);
  EXPECT_EQ(LoadXMLDocument(Path("none.xml").c_str()), nullptr);
}

// The parser recurses once per level: deeper documents are refused before it sees them.
TEST_F(Files, LoadXMLDocumentRefusesDeepNesting) {
  // nested(2) gives "<a><a></a></a>": well formed, so depth is the reason for a refusal.
  auto nested = [](int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<a>";
    for (int i = 0; i < depth; ++i) text += "</a>";
    return text;
  };
  // Exactly the limit must still load; the limit is inclusive.
  WriteFileBytes(Path("edge.xml"), nested(kMaxXmlDocumentDepth));
  EXPECT_NE(std::unique_ptr<rapidxml::xml_document<char>>(LoadXMLDocument(Path("edge.xml").c_str())), nullptr);
  WriteFileBytes(Path("deep.xml"), nested(100000));
  EXPECT_EQ(LoadXMLDocument(Path("deep.xml").c_str()), nullptr);
  EXPECT_NE(log_.Bytes().find("elements are nested deeper than 64 levels"), std::string::npos) << log_.Bytes();
}

TEST(FileHelpers, IsNumberAndUserName) {
  struct Case {
    const wchar_t* text;
    // Digits and dots are enough, so "1.2.3" passes, while a sign, a letter or an empty text
    // doesn't.
    bool number;
  } cases[] = {{L"1.2.3", true}, {L"42", true}, {L"", false}, {L"12a", false}, {L"-1", false}};
  for (const Case& c : cases) EXPECT_EQ(IsNumber(c.text), c.number) << c.text;
  // Cleared first so that the result doesn't depend on the environment the tests run in.
  unsetenv("username");
  EXPECT_EQ(GetUserName(), L"");
  setenv("username", "j\xc3\xb6rg", 1);
  EXPECT_EQ(GetUserName(), L"j\u00f6rg");
  unsetenv("username");
}

}  // namespace
