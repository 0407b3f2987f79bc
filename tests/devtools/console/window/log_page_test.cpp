// The Log page against the log file it shows: all of it after the first frame with the newest
// row centred, new lines every 31st frame (every 301st past 100000 bytes), the log written on correctly after each read, and
// logs with zero bytes, broken UTF-8 or a size past 2 GiB.
#include "base/log_file.h"
#include "tests/devtools/console/window/console_window_fixture.h"

#include "base/log.h"
#include "devtools/console/window/log_view.h"
#include "devtools/debugger/editor/script_editor.h"
#include "gui/widgets/scroll_pane.h"
#include "tests/support/log_capture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

class LogPageTest : public ConsoleWindowTest {
protected:
  void SetUp() override {
    ConsoleWindowTest::SetUp();
    Open();
    Tab();
    DrawFrame();
  }
  ScriptEditor* View() {
    auto* page = static_cast<Container*>(window->GetPageHost()->GetShown());
    auto* pane = static_cast<ScrollPane*>(page->GetChildren().at(0));
    return static_cast<ScriptEditor*>(pane->GetChild());
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) window->pageUpdate();
  }
  /// The bytes written straight into the log file, as another program's would be.
  void WriteRaw(const std::string& bytes) {
    fwrite(bytes.data(), 1, bytes.size(), log.File());
    fflush(log.File());
  }

  testsupport::TLogCapture log;
};

TEST_F(LogPageTest, TheFirstFrameShowsTheWholeLogWithItsNewestRowCentred) {
  for (int i = 0; i < 200; ++i) LogMessage(kLogInfo, L"line %d of the ten kilobyte log, with some words to fill it", i);
  ASSERT_GT(log.Bytes().size(), 10000u);
  window->ShowLogPage();
  ScriptEditor* view = View();
  EXPECT_FALSE(view->wordWrap);
  EXPECT_FALSE(view->IsEnabled());
  DrawFrame();
  EXPECT_EQ(view->GetText(), log.Bytes());
  // Centred as far as the pane scrolls: the newest row is in the pane.
  const int pitch = view->font->lineHeight;
  ASSERT_GT(pitch, 0);
  const auto* pane = static_cast<ScrollPane*>(view->GetParent());
  const int lastTop = static_cast<int>(view->rows.size() - 1) * pitch + view->scrollOffset.y;
  EXPECT_GT(lastTop, 0);
  EXPECT_LE(lastTop + pitch, static_cast<int>(pane->bounds.height));
}

TEST_F(LogPageTest, ALineLoggedLaterShowsOnThe31stFrameAndAfter100000BytesOnThe301st) {
  struct Case {
    size_t shownBefore;
    int interval;
  };
  for (const Case& c : {Case{0, 31}, Case{99999, 31}, Case{100000, 301}}) {
    ASSERT_TRUE(ClearLogFile());
    // Lines of 100 bytes, the last one cut to reach the size.
    std::string filler;
    while (filler.size() < c.shownBefore) filler += std::string(99, 'f') + "\n";
    filler.resize(c.shownBefore);
    WriteRaw(filler);
    window->ShowLogPage();
    Frames(1);
    ASSERT_EQ(View()->GetText().size(), c.shownBefore);
    LogMessage(kLogInfo, L"after");
    Frames(c.interval - 1);
    EXPECT_EQ(View()->GetText().find("after"), std::string::npos) << c.shownBefore;
    Frames(1);
    EXPECT_EQ(View()->GetText(), log.Bytes()) << c.shownBefore;
  }
}

TEST_F(LogPageTest, TheLogIsWrittenOnCorrectlyAfterEachRead) {
  window->ShowLogPage();
  std::vector<std::string> logged;
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < 3; ++i) {
      logged.push_back("round " + std::to_string(round) + " line " + std::to_string(i));
      LogMessage(kLogInfo, L"%ls", FromUTF8(logged.back()).c_str());
    }
    Frames(31);
    EXPECT_EQ(View()->GetText(), log.Bytes());
  }
  // Every line whole, with its time stamp, ours in the order logged among the window's own.
  std::vector<std::string> ours;
  for (const std::string& line : log.Lines()) {
    const size_t text = line.find(": ");
    ASSERT_NE(text, std::string::npos) << line;
    EXPECT_LE(text, 12u) << line;
    if (line.compare(text + 2, 6, "round ") == 0) ours.push_back(line.substr(text + 2));
  }
  EXPECT_EQ(ours, logged);
}

TEST_F(LogPageTest, AnEmptiedLogIsShownAgainFromItsStart) {
  LogMessage(kLogInfo, L"old line");
  window->ShowLogPage();
  Frames(1);
  ASSERT_TRUE(ClearLogFile());
  LogMessage(kLogInfo, L"new");
  Frames(31);
  EXPECT_EQ(View()->GetText(), log.Bytes());
}

TEST_F(LogPageTest, ZeroBytesBrokenUtf8AndAHugeSparseLogKeepThePageWorking) {
  const char raw[] = "first\n\xFF\xFE\xC3 broken\nzero\0hidden\n";
  WriteRaw(std::string(raw, sizeof raw - 1));
  window->ShowLogPage();
  DrawFrame();
  // Up to the zero byte; what follows it in the same read is passed over.
  const std::string shown = "first\n\xFF\xFE\xC3 broken\nzero";
  ASSERT_GE(View()->GetText().size(), shown.size());
  EXPECT_EQ(View()->GetText().substr(View()->GetText().size() - shown.size()), shown);
  LogMessage(kLogInfo, L"later");
  Frames(31);
  EXPECT_NE(View()->GetText().find("later"), std::string::npos);
  DrawFrame();

  // A 3 GiB log of which only the end was written: the view reads the newest bytes only, and
  // the zero bytes before them end that read.
  const off_t huge = off_t{3} << 30;
  ASSERT_EQ(ftruncate(fileno(log.File()), huge), 0);
  ASSERT_EQ(fseeko(log.File(), 0, SEEK_END), 0);
  LogMessage(kLogInfo, L"past three gigabytes");
  window->ShowLogPage();
  DrawFrame();
  EXPECT_EQ(View()->GetText(), "");
  LogMessage(kLogInfo, L"and one more");
  Frames(301);
  EXPECT_NE(View()->GetText().find("and one more"), std::string::npos);
  struct stat status {};
  ASSERT_EQ(fstat(fileno(log.File()), &status), 0);
  EXPECT_GT(status.st_size, huge);
}

TEST_F(LogPageTest, AViewThatOutgrowsItsRowsKeepsItsNewestLines) {
  window->ShowLogPage();
  Frames(1);
  std::string lines;
  for (size_t i = 0; i < TextBox::kMaxRows + 10; ++i) lines += "x\n";
  WriteRaw(lines + "newest\n");
  Frames(31);
  ScriptEditor* view = View();
  EXPECT_LE(view->rows.size(), TextBox::kMaxRows);
  const TextRow& last = view->rows[view->rows.size() - 2];
  EXPECT_EQ(view->GetText().substr(last.start, last.length), "newest\n");
}

}  // namespace
