/*
 * Drives the log through its public functions and compares what arrives at each output: the file,
 * the system log, the listener, the editor channel and, for plain lines, standard output. The
 * fixture captures the log file and clears the global hooks after each test, while recording hooks
 * note their calls through one shared pointer. A line passes the system log, the listener, the
 * file and then the channel. Further tests cover the time prefix, levels, asserts, text
 * conversion, and threads that log at the same time.
 */
#include "base/log.h"

#include "base/editor_channel.h"
#include "base/clock.h"
#include "base/log_file.h"
#include "base/system_log.h"
#include "base/thread.h"
#include "base/tstring.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <thread>
#include <cctype>
#include <set>
#include <unistd.h>
#include <vector>

namespace {

// Records what reaches each output; static because the hooks are plain functions.
struct Outputs {
  // One list for all outputs, so that their order relative to each other can be compared.
  std::vector<std::string> events;
  std::vector<std::string> systemLog;
  std::vector<std::pair<int, std::string>> listened;
};
// Points to the running test's record between SetUp and TearDown. The hooks use it without a null
// check, so they must not be called outside that span.
Outputs* gOutputs = nullptr;

struct : TSystemLogWriter {
  void Write(const char* line) override {
    gOutputs->events.push_back("system");
    gOutputs->systemLog.push_back(line);
  }
} gRecordSystemLog;

void RecordListener(int level, const std::string& line) {
  gOutputs->events.push_back("listener");
  gOutputs->listened.emplace_back(level, line);
}

// Tries the lock from a second thread, because the caller may itself be the holder and its own
// attempt would not show whether others are shut out. Wait() returns after the probe has finished,
// so its pointer to the local result stays valid.
bool RemoteMutexFreeForOthers() {
  bool taken = false;
  struct Probe : wxThread {
    bool* taken;
    ExitCode Entry() override {
      *taken = GetRemoteMutex().TryLock();
      if (*taken) GetRemoteMutex().Unlock();
      return nullptr;
    }
  } probe;
  probe.taken = &taken;
  probe.Run();
  probe.Wait();
  return taken;
}

// Length of a "H:MM:SS.mmm: " prefix (hour without leading zero), 0 when there is none.
size_t PrefixLength(const std::string& line) {
  // A 'd' stands for one digit and other characters for themselves. The shapes are 13 and 14
  // characters long.
  const std::string shapes[] = {"d:dd:dd.ddd: ", "dd:dd:dd.ddd: "};
  for (const std::string& shape : shapes) {
    bool match = line.size() >= shape.size();
    for (size_t i = 0; match && i < shape.size(); ++i)
      match = shape[i] == 'd' ? isdigit(static_cast<unsigned char>(line[i])) != 0 : line[i] == shape[i];
    // Size 13 is the shape with a one-digit hour, where 0 is allowed: "0:05:03.120: " passes. With
    // two digits a leading zero is refused, so "09:05:03.120: " gives 0.
    if (match && (shape.size() == 13 || line[0] != '0')) return shape.size();
  }
  return 0;
}

class TRecordingChannel : public TEditorChannel {
public:
  bool connected = true;
  std::vector<std::pair<int32_t, std::string>> sent;
  FILE* file = nullptr;  // the log file, to see whether the line reached it before us
  // Stays -1 unless something is sent while file is set.
  long fileSizeAtSend = -1;
  bool remoteMutexHeld = false;

  bool IsConnected() const override { return connected; }
  void Send(int32_t tag, const std::string& payload) override { SendData(tag, payload.data(), payload.size()); }
  void SendData(int32_t tag, const void* data, size_t count) override {
    if (!connected) return;
    gOutputs->events.push_back("channel");
    sent.emplace_back(tag, std::string(static_cast<const char*>(data), count));
    // ftell also counts bytes still in the stream's buffer, so this shows what was written before
    // the send, flushed or not.
    if (file) fileSizeAtSend = ftell(file);
    remoteMutexHeld = !RemoteMutexFreeForOthers();
  }
  int32_t ReceiveMessage(std::string&) override { return -1; }
  void ReportSendError() override {}
};

class LogTest : public testing::Test {
protected:
  void SetUp() override {
    gOutputs = &outputs_;
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a log file.
    ASSERT_NE(log_.File(), nullptr);
    SetLogLevel(kLogMax);
  }
  void TearDown() override {
    // The hooks are global, so they are emptied here to keep later tests from calling into this
    // test's objects. gOutputs goes last because the recording hooks write through it.
    gSystemLogWriter.Install(nullptr);
    gEditorChannel.Install(nullptr);
    gLogListener = nullptr;
    SetLogLevel(kLogMax);
    gOutputs = nullptr;
  }
  std::vector<std::string> FileLines() { return log_.Lines(); }
  // The text of a line behind its "H:MM:SS.mmm: " prefix; fails when the prefix is wrong.
  static std::string Text(const std::string& line) {
    size_t length = PrefixLength(line);
    EXPECT_NE(length, 0u) << line;
    return line.substr(length);
  }

  testsupport::TempDir dir_;
  testsupport::TLogCapture log_;
  Outputs outputs_;
};

TEST_F(LogTest, LineGoesToEveryOutputInOrder) {
  TRecordingChannel channel;
  channel.file = log_.File();
  gEditorChannel.Install(&channel);
  gSystemLogWriter.Install(&gRecordSystemLog);
  gLogListener = RecordListener;

  LogMessage(kLogError, L"%s has %d \u00e9l\u00e9ments", L"sc\u00e8ne", 3);

  std::vector<std::string> order = {"system", "listener", "channel"};
  EXPECT_EQ(outputs_.events, order);
  std::vector<std::string> lines = FileLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Text(lines[0]), "sc\xC3\xA8ne has 3 \xC3\xA9l\xC3\xA9ments");
  EXPECT_EQ(outputs_.systemLog, std::vector<std::string>{lines[0]});
  ASSERT_EQ(channel.sent.size(), 1u);
  EXPECT_EQ(channel.sent[0].first, MakeTag("LOGM"));
  EXPECT_EQ(channel.sent[0].second, lines[0]);  // no newline, no terminator
  // The extra byte is the newline, which only the file gets.
  EXPECT_EQ(channel.fileSizeAtSend, static_cast<long>(lines[0].size() + 1)) << "the file is written first";
  EXPECT_TRUE(channel.remoteMutexHeld);
  EXPECT_EQ(log_.Bytes(), lines[0] + "\n");
}

TEST_F(LogTest, PrefixIsTheLocalHourMinuteSecond) {
  // The second can change while the line is written, so every second from before to after is
  // accepted. With 9:59:59 before and 10:00:00 after, both texts are allowed.
  time_t before = time(nullptr);
  LogMessage(kLogInfo, L"x");
  time_t after = time(nullptr);
  std::string line = FileLines().at(0);
  std::set<std::string> allowed;
  for (time_t t = before; t <= after; ++t) {
    tm local{};
    localtime_r(&t, &local);
    char text[16];
    snprintf(text, sizeof text, "%d:%02d:%02d.", local.tm_hour, local.tm_min, local.tm_sec);
    allowed.insert(text);
  }
  EXPECT_TRUE(allowed.count(line.substr(0, line.find('.') + 1))) << line;
  EXPECT_EQ(Text(line), "x");
}

TEST_F(LogTest, StampsOfSuccessiveLinesNeverGoBack) {
  constexpr int kLines = 10000;
  for (int i = 0; i < kLines; ++i) LogMessage(kLogInfo, L"%d", i);
  const std::vector<std::string> lines = FileLines();
  ASSERT_EQ(lines.size(), static_cast<size_t>(kLines));
  long previous = -1;
  for (const std::string& line : lines) {
    int hour, minute, second, milliseconds;
    ASSERT_EQ(sscanf(line.c_str(), "%d:%d:%d.%d: ", &hour, &minute, &second, &milliseconds), 4) << line;
    // Milliseconds since midnight: "1:02:03.004" gives ((1 * 60 + 2) * 60 + 3) * 1000 + 4 =
    // 3723004. The last second of the day starts at 86399000.
    const long stamp = ((hour * 60L + minute) * 60 + second) * 1000 + milliseconds;
    // Midnight is the one step back a day allows.
    EXPECT_TRUE(stamp >= previous || (previous > 86399000 && stamp < 1000)) << line << " after " << previous;
    previous = stamp;
  }
}

TEST_F(LogTest, OnlyErrorsAndWarningsReachTheListener) {
  gLogListener = RecordListener;
  // kLogError is 0, as the text "level 0" below shows, and the loop makes four lines, so kLogMax
  // is 3. The file gets all four, the listener the first two.
  for (int level = kLogError; level <= kLogMax; ++level) LogMessage(level, L"level %d", level);
  ASSERT_EQ(outputs_.listened.size(), 2u);
  EXPECT_EQ(outputs_.listened[0].first, kLogError);
  EXPECT_EQ(Text(outputs_.listened[0].second), "level 0");
  EXPECT_EQ(outputs_.listened[1].first, kLogWarning);
  EXPECT_EQ(FileLines().size(), 4u);
}

// A listener that logs re-enters the recursive log mutex; the inner line overwrites the shared
// buffer, which must not change the outer line.
TEST_F(LogTest, ListenerThatLogsReenters) {
  // The inner line is a warning and so reaches this listener too; without the check on the level
  // it would call itself without end.
  gLogListener = [](int level, const std::string&) {
    if (level == kLogError) LogMessage(kLogWarning, L"inner %d", 2);
  };
  LogMessage(kLogError, L"outer %s", L"line");
  std::vector<std::string> lines = FileLines();
  ASSERT_EQ(lines.size(), 2u);
  // The inner line comes first because the listener runs before the outer line is written to the
  // file.
  EXPECT_EQ(Text(lines[0]), "inner 2");
  EXPECT_EQ(Text(lines[1]), "outer line");
}

TEST_F(LogTest, DisconnectedChannelGetsNothing) {
  TRecordingChannel channel;
  channel.connected = false;
  gEditorChannel.Install(&channel);
  LogMessage(kLogError, L"quiet");
  EXPECT_TRUE(channel.sent.empty());
  EXPECT_EQ(FileLines().size(), 1u);
}

TEST_F(LogTest, NoFileOutputWithoutAFile) {
  // SetLogFile answers the holder that was set before, which lets the three calls here check each
  // other. A holder without a file silences the file output just as no holder does.
  EXPECT_EQ(SetLogFile(nullptr), &log_.Holder());
  LogMessage(kLogError, L"nowhere");
  TLogFileHolder empty;
  EXPECT_EQ(SetLogFile(&empty), nullptr);
  LogMessage(kLogError, L"nowhere either");
  EXPECT_EQ(SetLogFile(&log_.Holder()), &empty);
  LogMessage(kLogError, L"here");
  std::vector<std::string> lines = FileLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Text(lines[0]), "here");
}

TEST_F(LogTest, ClearingFromAnOffsetKeepsTheLinesBeforeIt) {
  LogMessage(kLogWarning, L"kept");
  // The end is a byte offset, here just behind the newline of the first line. After the cut the
  // next line must continue from this offset.
  const int64_t end = LogFileEnd();
  EXPECT_EQ(end, static_cast<int64_t>(log_.Bytes().size()));
  LogMessage(kLogInfo, L"dropped");
  ASSERT_TRUE(ClearLogFile(end));
  LogMessage(kLogInfo, L"next");
  std::vector<std::string> lines = FileLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Text(lines[0]), "kept");
  EXPECT_EQ(Text(lines[1]), "next");
  // Without an argument the whole file is cleared.
  ASSERT_TRUE(ClearLogFile());
  EXPECT_EQ(LogFileEnd(), 0);
  SetLogFile(nullptr);
  // With no log file set the end is 0 and clearing fails, even from offset 0.
  EXPECT_EQ(LogFileEnd(), 0);
  EXPECT_FALSE(ClearLogFile(0));
  SetLogFile(&log_.Holder());
}

TEST_F(LogTest, LongTextIsCutToTheBuffer) {
  TString longText(20000, L'a');
  LogMessage(kLogInfo, L"%s", longText.c_str());
  std::string line = FileLines().at(0);
  // The limit covers prefix and text together. A 13-byte prefix leaves room for 10010 letters and
  // a 14-byte one for 10009, so the next check works out the count from the line itself.
  EXPECT_EQ(line.size(), 10023u);
  EXPECT_EQ(Text(line), std::string(10023 - line.find(": ") - 2, 'a'));
}

TEST_F(LogTest, TextThatEncodesToNothingStillMakesALine) {
  TRecordingChannel channel;
  gEditorChannel.Install(&channel);
  LogWithUTF8(kLogError, L"%s", std::string("\xFF"));  // dropped while decoding: prefix only
  ASSERT_EQ(channel.sent.size(), 1u);
  EXPECT_EQ(Text(channel.sent[0].second), "");
}

TEST_F(LogTest, AssertsLogAtTheHighestLevelOnly) {
  struct Case {
    int condition;
    int level;
    bool written;
  };
  // A line is written only when the condition is 0 and the level is kLogMax; the other two cases
  // each miss one of these.
  const Case cases[] = {{0, kLogMax, true}, {0, kLogInfo, false}, {1, kLogMax, false}};
  for (const Case& c : cases) {
    SetLogLevel(c.level);
    ReportAssert(c.condition, "count > 0", "files/scene.cpp", 42);
  }
  SetLogLevel(kLogMax);
  int zero = 0;
  // The expected text below finds this line as __LINE__ - 5. Adding or removing a line between
  // here and there, even a comment, makes the test fail unless the 5 is changed too.
  wxASSERT(zero == 1);
  wxASSERT(zero == 0);
  std::vector<std::string> lines = FileLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Text(lines[0]), "assert failed: count > 0 in files/scene.cpp:42");
  std::string where = std::string(__FILE__) + ":" + std::to_string(__LINE__ - 5);
  EXPECT_EQ(Text(lines[1]), "assert failed: zero == 1 in " + where);
}

TEST_F(LogTest, CharHelpersConvertUtf8AndNull) {
  // The literal is split before "e" because a hex escape takes in every hex digit that follows. A
  // null string prints as nothing, so the two bars end up side by side.
  LogFromChars(kLogInfo, L"[%s|%s|%d]", "gr\xC3\xBC\xC3\x9F" "e", nullptr, -7);
  // A three-byte and a four-byte UTF-8 character; the second lies beyond U+FFFF.
  LogWithUTF8(kLogInfo, L"<%s>", std::string("\xE6\x97\xA5\xF0\x9F\x98\x80"));
  std::vector<std::string> lines = FileLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Text(lines[0]), "[gr\xC3\xBC\xC3\x9F" "e||-7]");
  EXPECT_EQ(Text(lines[1]), "<\xE6\x97\xA5\xF0\x9F\x98\x80>");
}

TEST_F(LogTest, PlainLineGoesToStandardOutputSystemLogAndFileOnly) {
  TRecordingChannel channel;
  gEditorChannel.Install(&channel);
  gSystemLogWriter.Install(&gRecordSystemLog);
  gLogListener = RecordListener;
  std::string captured = dir_.File("stdout");
  // Empties the buffer first, otherwise text printed earlier would land in the captured file.
  fflush(stdout);
  int saved = dup(STDOUT_FILENO);
  FILE* sink = fopen(captured.c_str(), "w");
  dup2(fileno(sink), STDOUT_FILENO);
  LogPlain(L"plain %s", L"\u00fc");
  // The line must leave the buffer while the descriptor still points to the captured file.
  fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  fclose(sink);

  std::vector<std::string> lines = FileLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Text(lines[0]), "plain \xC3\xBC");
  EXPECT_EQ(testsupport::ReadFileBytes(captured), lines[0] + "\n");
  EXPECT_EQ(outputs_.systemLog, std::vector<std::string>{lines[0]});
  EXPECT_TRUE(channel.sent.empty());
  EXPECT_TRUE(outputs_.listened.empty());
  // A stream turned wide by its first wide write no longer takes narrow ones. fwide with 0 only
  // asks for the orientation, and a positive answer means wide.
  EXPECT_LE(fwide(stdout, 0), 0) << "standard output must stay usable for narrow writes";
}

// Eight threads share the buffer and the file: every line must arrive whole and exactly once.
TEST_F(LogTest, ThreadsWriteWholeLines) {
  constexpr int kThreads = 8, kLines = 10000;
  struct Writer : wxThread {
    int id = 0;
    ExitCode Entry() override {
      for (int i = 0; i < kLines; ++i) LogMessage(kLogInfo, L"thread %d line %d end", id, i);
      return nullptr;
    }
  };
  // Made at full size at once, since running threads must not be moved by a growing vector. Each
  // id is set before its thread starts.
  std::vector<Writer> writers(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    writers[t].id = t;
    ASSERT_TRUE(writers[t].Run());
  }
  for (auto& w : writers) w.Wait();

  std::vector<std::string> lines = FileLines();
  ASSERT_EQ(lines.size(), size_t{kThreads * kLines});
  std::vector<int> next(kThreads, 0);  // each thread's lines arrive in its own order
  for (const std::string& line : lines) {
    std::string text = Text(line);
    int t = -1, i = -1, end = 0;
    // %n stores how many characters were read and doesn't count in the result, so 2 is a full
    // match. If " end" is missing, end stays 0; if text follows it, end is less than the size. The
    // next check refuses both.
    ASSERT_EQ(sscanf(text.c_str(), "thread %d line %d end%n", &t, &i, &end), 2) << line;
    ASSERT_EQ(static_cast<size_t>(end), text.size()) << line;
    ASSERT_TRUE(t >= 0 && t < kThreads) << line;
    // With the total number of lines checked above, counting up per thread rules out lost, doubled
    // and swapped lines.
    ASSERT_EQ(i, next[t]++) << line;
  }
}

// An exchange holding the remote mutex while it waits on the editor: a thread logging meanwhile
// has its line in the file at once and leaves the log free for the others; the line reaches
// the editor once the exchange is over.
TEST_F(LogTest, WaitingForTheChannelHoldsNoLogLock) {
  TRecordingChannel channel;
  gEditorChannel.Install(&channel);
  std::atomic<bool> held{false}, release{false};
  // Plays the exchange. held tells the test that the mutex is taken, so the logger can't start
  // before that.
  std::thread exchange([&] {
    TMutexLocker lock(&GetRemoteMutex());
    held = true;
    while (!release) SleepMs(1);
  });
  while (!held) SleepMs(1);
  // Looks every 5 ms for up to 2 seconds, so a log that blocks fails the test and doesn't hang it.
  auto fileHolds = [&](const std::string& text) {
    for (TStopWatch watch; watch.Time() < 2000; SleepMs(5))
      if (log_.Bytes().find(text) != std::string::npos) return true;
    return false;
  };
  std::thread logger([] { LogMessage(kLogInfo, L"while the editor is awaited"); });
  const bool lineInFile = fileHolds("while the editor is awaited");
  // Another thread takes the log mutex meanwhile.
  std::atomic<bool> otherDone{false};
  std::thread other([&] {
    // Takes the file out and puts the same one back: both calls need the log, and it ends up as it
    // was.
    SetLogFile(SetLogFile(nullptr));
    otherDone = true;
  });
  for (TStopWatch watch; !otherDone && watch.Time() < 2000;) SleepMs(5);
  // Read before the release; afterwards the thread could have finished only because the exchange
  // had ended.
  const bool otherGotTheLog = otherDone;
  // All threads are released and joined before anything is checked with ASSERT, because returning
  // with a joinable std::thread ends the program.
  release = true;
  exchange.join();
  logger.join();
  other.join();
  EXPECT_TRUE(lineInFile);
  EXPECT_TRUE(otherGotTheLog);
  ASSERT_EQ(channel.sent.size(), 1u);
  EXPECT_NE(channel.sent[0].second.find("while the editor is awaited"), std::string::npos);
}

}  // namespace
