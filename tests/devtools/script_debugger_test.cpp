#include "devtools/debugger/script_debugger.h"

#include "base/clock.h"
#include "base/remotefile.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The editor's end: a loopback listener that accepts one connection.
class EditorEnd {
public:
  EditorEnd() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 1);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~EditorEnd() {
    CloseConnection();
    close(listener_);
  }
  int Port() const { return port_; }
  void Accept() { connection_ = accept(listener_, nullptr, nullptr); }
  void CloseConnection() {
    if (connection_ >= 0) close(connection_);
    connection_ = -1;
  }
  void Write(const std::string& bytes) {
    ASSERT_EQ(write(connection_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::string Read(size_t count) {
    std::string bytes(count, '\0');
    size_t got = 0;
    while (got < count) {
      ssize_t n = read(connection_, bytes.data() + got, count - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    return bytes;
  }

private:
  int listener_ = -1;
  int connection_ = -1;
  int port_ = 0;
};

std::string Frame(const std::string& tag, const std::string& payload) {
  uint32_t n = static_cast<uint32_t>(payload.size());
  std::string header = tag;
  for (int i = 0; i < 4; ++i) header.push_back(static_cast<char>(n >> (8 * i)));
  return header + payload;
}

class ScriptDebuggerTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(debugger_.Connect("127.0.0.1", editor_.Port()));
    editor_.Accept();
    ASSERT_TRUE(debugger_.IsConnected());
  }
  // Polls until a complete message is there or a second has passed.
  int32_t Receive(std::string& payload) {
    for (TStopWatch watch; watch.Time() < 1000; SleepMs(1)) {
      int32_t tag = debugger_.ReceiveMessage(payload);
      if (tag != -1) return tag;
    }
    return -1;
  }
  EditorEnd editor_;
  TScriptDebugger debugger_;
};

TEST_F(ScriptDebuggerTest, SendsFramedMessagesOfAnySize) {
  std::string big(20000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  debugger_.Send(MakeTag("OPEN"), "12;scenes/a.png;");
  debugger_.SendData(MakeTag("READ"), big.data(), big.size());
  debugger_.Send(MakeTag("CLOS"), "");
  EXPECT_EQ(editor_.Read(8 + 16), Frame("OPEN", "12;scenes/a.png;"));
  EXPECT_EQ(editor_.Read(8 + big.size()), Frame("READ", big));
  EXPECT_EQ(editor_.Read(8), Frame("CLOS", ""));
}

TEST_F(ScriptDebuggerTest, ReceivesWholeMessagesOnly) {
  std::string message = Frame("OPEN", "7;5;hello") + Frame("EXIS", "") + Frame("READ", std::string(9000, 'r'));
  std::string payload = "untouched";
  editor_.Write(message.substr(0, 3));
  SleepMs(20);
  EXPECT_EQ(debugger_.ReceiveMessage(payload), -1);
  editor_.Write(message.substr(3, 10));
  SleepMs(20);
  EXPECT_EQ(debugger_.ReceiveMessage(payload), -1);
  EXPECT_EQ(payload, "untouched");
  editor_.Write(message.substr(13));
  EXPECT_EQ(Receive(payload), MakeTag("OPEN"));
  EXPECT_EQ(payload, "7;5;hello");
  EXPECT_EQ(Receive(payload), MakeTag("EXIS"));
  EXPECT_EQ(payload, "7;5;hello") << "an empty payload leaves the output";
  EXPECT_EQ(Receive(payload), MakeTag("READ"));
  EXPECT_EQ(payload, std::string(9000, 'r'));
  EXPECT_EQ(debugger_.ReceiveMessage(payload), -1);
}

TEST_F(ScriptDebuggerTest, LogLinesGoToTheEditor) {
  testsupport::TLogCapture log;
  gEditorChannel.Install(&debugger_);
  LogMessage(kLogInfo, L"to the editor \u00e9");
  gEditorChannel.Install(nullptr);
  std::string line = log.Lines().at(0);
  EXPECT_EQ(editor_.Read(8 + line.size()), Frame("LOGM", line));
}

// An editor that went away: sends fail without killing the process, the failure of Send is
// logged when asked, and the receiver notices the end so that waiting callers can stop.
TEST_F(ScriptDebuggerTest, ClosedEditorDisconnects) {
  testsupport::TLogCapture log;
  editor_.CloseConnection();
  for (int i = 0; i < 50; ++i) debugger_.Send(MakeTag("READ"), "1;0;4;");
  debugger_.ReportSendError();
  std::vector<std::string> lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].find("Broken pipe") != std::string::npos ||
              lines[0].find("Connection reset") != std::string::npos)
      << lines[0];
  debugger_.ReportSendError();
  EXPECT_EQ(log.Lines().size(), 1u);

  std::string payload;
  EXPECT_EQ(Receive(payload), -1);
  EXPECT_FALSE(debugger_.IsConnected());
  debugger_.Send(MakeTag("READ"), "x");  // nothing happens when not connected
  debugger_.ReportSendError();
  EXPECT_EQ(log.Lines().size(), 1u);
}

// An editor that stops reading: once the socket's buffers are full, a send gives up after the
// time limit and the channel is dropped, so neither the sender nor the log waits for ever.
TEST(ScriptDebugger, EditorThatStopsReadingIsCutOff) {
  gRemoteTimeoutMs = 300;
  EditorEnd editor;
  TScriptDebugger debugger;
  ASSERT_TRUE(debugger.Connect("127.0.0.1", editor.Port()));
  gRemoteTimeoutMs = 10000;
  editor.Accept();
  std::string block(1 << 20, 'x');
  TStopWatch watch;
  for (int i = 0; i < 256 && debugger.IsConnected(); ++i)
    debugger.SendData(MakeTag("LOGM"), block.data(), block.size());
  EXPECT_FALSE(debugger.IsConnected());
  EXPECT_LT(watch.Time(), 10000);
}

TEST(ScriptDebugger, RefusedConnectionIsLogged) {
  testsupport::TLogCapture log;
  int port;
  {
    EditorEnd gone;
    port = gone.Port();
  }
  TScriptDebugger debugger;
  EXPECT_FALSE(debugger.Connect("127.0.0.1", port));
  EXPECT_FALSE(debugger.IsConnected());
  EXPECT_NE(log.Bytes().find("Editor channel: Connection refused"), std::string::npos) << log.Bytes();
  std::string payload;
  EXPECT_EQ(debugger.ReceiveMessage(payload), -1);
}

// A length beyond the stated maximum is refused from its header: nothing of it is buffered,
// the editor is cut off and the reason is logged when asked.
TEST_F(ScriptDebuggerTest, OverlongAnnouncedMessageCutsTheEditorOff) {
  for (uint32_t length : {kMaxEditorMessageBytes + 1, 0xFFFFFFFFu}) {
    SCOPED_TRACE(length);
    if (!debugger_.IsConnected()) {
      ASSERT_TRUE(debugger_.Connect("127.0.0.1", editor_.Port()));
      editor_.CloseConnection();
      editor_.Accept();
    }
    std::string header = "OPEN";
    for (int i = 0; i < 4; ++i) header.push_back(static_cast<char>(length >> (8 * i)));
    editor_.Write(header + std::string(1 << 16, '\0'));
    testsupport::TLogCapture log;
    std::string payload;
    for (TStopWatch watch; debugger_.IsConnected() && watch.Time() < 1000; SleepMs(1))
      EXPECT_EQ(debugger_.ReceiveMessage(payload), -1);
    EXPECT_FALSE(debugger_.IsConnected());
    debugger_.ReportSendError();
    EXPECT_NE(log.Bytes().find("a message of " + std::to_string(length) + " bytes is longer than"),
              std::string::npos)
        << log.Bytes();
  }
}

// Many small messages at once are taken one by one, in order, none lost or cut.
TEST_F(ScriptDebuggerTest, FloodOfSmallMessagesArrivesInOrder) {
  constexpr int kCount = 20000;
  std::string flood;
  for (int i = 0; i < kCount; ++i) flood += Frame("LOGM", std::to_string(i));
  std::thread writer([&] { editor_.Write(flood); });
  std::string payload;
  int taken = 0;
  for (; taken < kCount; ++taken) {
    if (Receive(payload) != MakeTag("LOGM") || payload != std::to_string(taken)) break;
  }
  writer.join();
  EXPECT_EQ(taken, kCount) << payload;
  EXPECT_EQ(debugger_.ReceiveMessage(payload), -1);
}

// An editor that takes each piece of a message just within the limit: the message as a whole
// is bounded, and the channel is dropped when it runs over.
TEST_F(ScriptDebuggerTest, SlowlyReadingEditorIsCutOffWithinTheLimit) {
  gRemoteTimeoutMs = 400;
  ASSERT_TRUE(debugger_.Connect("127.0.0.1", editor_.Port()));
  gRemoteTimeoutMs = 10000;
  editor_.CloseConnection();
  editor_.Accept();
  std::atomic<bool> done{false};
  std::thread reader([&] {
    while (!done && editor_.Read(4096).size() == 4096) SleepMs(100);
  });
  std::string block(16 << 20, 'x');
  TStopWatch watch;
  debugger_.SendData(MakeTag("LOGM"), block.data(), block.size());
  const int64_t took = watch.Time();
  done = true;
  EXPECT_FALSE(debugger_.IsConnected());
  reader.join();  // the cut-off connection ends its reads
  EXPECT_LT(took, 3000);
}

// An editor whose listening queue is full never completes the handshake: Connect gives up
// after the time limit instead of the system's minutes.
TEST(ScriptDebugger, ConnectGivesUpAfterTheTimeLimit) {
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 0), 0);
  socklen_t length = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  // Fill the queue; later handshakes are not answered.
  std::vector<int> fillers;
  for (int i = 0; i < 4; ++i) {
    int s = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    fillers.push_back(s);
  }
  SleepMs(50);
  gRemoteTimeoutMs = 300;
  testsupport::TLogCapture log;
  TScriptDebugger debugger;
  TStopWatch watch;
  const bool connected = debugger.Connect("127.0.0.1", ntohs(address.sin_port));
  const int64_t took = watch.Time();
  gRemoteTimeoutMs = 10000;
  EXPECT_FALSE(connected);
  EXPECT_LT(took, 3000);
  EXPECT_NE(log.Bytes().find("Editor channel: Connection timed out"), std::string::npos) << log.Bytes();
  for (int s : fillers) close(s);
  close(listener);
}

}  // namespace
