#include "devtools/debugger/script_debugger.h"

#include "base/clock.h"
#include "base/log.h"
#include "base/remotefile.h"
#include "tests/devtools/editor_end.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using testsupport::EditorEnd;
using testsupport::Frame;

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
  // Without the limit the sends would wait for ever.
  EXPECT_LT(watch.Time(), 10000 * testsupport::TimeScale());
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
  // A limit of each piece's own would let the 4,096 pieces take 400 s.
  EXPECT_LT(took, 3000 * testsupport::TimeScale());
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
  // The system's own limit takes minutes.
  EXPECT_LT(took, 3000 * testsupport::TimeScale());
  EXPECT_NE(log.Bytes().find("Editor channel: Connection timed out"), std::string::npos) << log.Bytes();
  for (int s : fillers) close(s);
  close(listener);
}

}  // namespace

namespace {

// The first IPv4 address of this machine that is not loopback, or "".
std::string NonLoopbackAddress() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return "";
  std::string found;
  for (ifaddrs* a = list; a && found.empty(); a = a->ifa_next) {
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || (a->ifa_flags & IFF_LOOPBACK)) continue;
    char text[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr, text, sizeof text);
    found = text;
  }
  freeifaddrs(list);
  return found;
}

// Only this user's editor may be the peer on this machine; another host is taken with a warning.
TEST(ScriptDebuggerPeers, OnlyThisUsersEditorOnThisMachine) {
  const std::string outside = NonLoopbackAddress();
  struct Case {
    std::string host, listenOn;
    int owner;
    bool connects;
    const char* logged;  // a part of the log, or null for an empty log
  };
  const Case cases[] = {
      {"127.0.0.1", "127.0.0.1", -1, true, nullptr},
      {"::1", "::1", -1, true, nullptr},
      {"localhost", "127.0.0.1", -1, true, nullptr},
      {outside, outside, -1, true, "is on another host; the channel is plain TCP and lets that host run scripts"},
      {"127.0.0.1", "127.0.0.1", 65534, false, "runs as user 65534, not as this player's user"},
      {"::1", "::1", 65534, false, "runs as user 65534, not as this player's user"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host + " owned by " + std::to_string(c.owner));
    if (c.host.empty() || (c.owner >= 0 && geteuid() != 0)) continue;  // no such address, or not root
    EditorEnd editor(c.listenOn.c_str(), c.owner);
    testsupport::TLogCapture log;
    TScriptDebugger debugger;
    EXPECT_EQ(debugger.Connect(c.host.c_str(), editor.Port()), c.connects);
    EXPECT_EQ(debugger.IsConnected(), c.connects);
    const std::vector<std::string> lines = log.Lines();
    if (!c.logged) {
      EXPECT_TRUE(lines.empty()) << log.Bytes();
      continue;
    }
    ASSERT_EQ(lines.size(), 1u) << log.Bytes();
    EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
  }
}

// Losing the editor costs the channel, not the game: one line says so, and later polls, sends
// and log lines do nothing.
TEST_F(ScriptDebuggerTest, LostEditorGivesOneLine) {
  testsupport::TLogCapture log;
  gEditorChannel.Install(&debugger_);
  editor_.CloseConnection();
  for (TStopWatch watch; debugger_.IsConnected() && watch.Time() < 2000; SleepMs(1)) debugger_.PollInput();
  for (int i = 0; i < 10; ++i) debugger_.PollInput();
  debugger_.Send(MakeTag("EXIS"), "1;a;");
  LogMessage(kLogInfo, L"after");
  gEditorChannel.Install(nullptr);
  const std::vector<std::string> lines = log.Lines();
  ASSERT_EQ(lines.size(), 2u) << log.Bytes();
  EXPECT_NE(lines[0].find("Editor channel: the editor closed the connection; the game goes on without the editor"),
            std::string::npos)
      << lines[0];
}

// What an editor can't have written: the channel is cut off with a line saying why.
TEST(ScriptDebuggerInput, MalformedStreamsCutTheEditorOff) {
  auto header = [](const std::string& tag, uint32_t length) {
    std::string bytes = tag;
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(length >> (8 * i)));
    return bytes;
  };
  struct Case {
    std::string bytes;
    const char* logged;
  };
  const Case cases[] = {
      {std::string(1 << 20, '\0'), "a message tagged 0x00000000 is no message"},
      {header("LS\x01T", 0), "a message tagged 0x4C530154 is no message"},
      {header("OPEN", 0xFFFFFFFF), "a message of 4294967295 bytes is longer than 268435456"},
      {header("OPEN", kMaxEditorMessageBytes + 1), "a message of 268435457 bytes is longer than"},
      {header("OPEN", 0).substr(0, 5), "the rest of a message did not come within 300 ms"},
      {header("READ", 100) + std::string(50, 'r'), "the rest of a message did not come within 300 ms"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    EditorEnd editor;
    TScriptDebugger debugger;
    gRemoteTimeoutMs = 300;
    ASSERT_TRUE(debugger.Connect("127.0.0.1", editor.Port()));
    gRemoteTimeoutMs = 10000;
    editor.Accept();
    std::thread writer([&] { editor.WriteUntilClosed(c.bytes); });
    testsupport::TLogCapture log;
    for (TStopWatch watch; debugger.IsConnected() && watch.Time() < 3000; SleepMs(1)) debugger.PollInput();
    writer.join();
    debugger.PollInput();
    EXPECT_FALSE(debugger.IsConnected());
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u) << log.Bytes();
    EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
  }
}

// A tag no editor sends the player is dropped with a line; the channel stays, and what follows
// is taken in order.
TEST_F(ScriptDebuggerTest, UnknownTagsAreDroppedWithALine) {
  testsupport::TLogCapture log;
  editor_.Write(Frame("LOGM", "not for the player") + Frame("ABCD", "x") + Frame("LSET", "a.lua;3;") +
                Frame("Zzzz", ""));
  for (TStopWatch watch; log.Lines().size() < 3 && watch.Time() < 2000; SleepMs(1)) debugger_.PollInput();
  const std::vector<std::string> lines = log.Lines();
  ASSERT_EQ(lines.size(), 3u) << log.Bytes();
  EXPECT_NE(lines[0].find("dropped a message \"LOGM\" that no editor sends"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("\"ABCD\""), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("\"Zzzz\""), std::string::npos) << lines[2];
  EXPECT_TRUE(debugger_.IsConnected());
}

// A flood of them (the player's own log, heard on a channel connected to itself, came back as
// 100 MB of these lines a minute) is logged up to a count, then once for the rest.
TEST_F(ScriptDebuggerTest, AFloodOfUnknownTagsIsLoggedOnce) {
  testsupport::TLogCapture log;
  std::string flood;
  for (int i = 0; i < 5000; ++i) flood += Frame("LOGM", "line " + std::to_string(i));
  editor_.Write(flood + Frame("LSET", "a.lua;3;"));
  for (TStopWatch watch; !debugger_.GetBreakpoints().Has(3, "a.lua") && watch.Time() < 5000; SleepMs(1))
    debugger_.PollInput();
  ASSERT_TRUE(debugger_.GetBreakpoints().Has(3, "a.lua"));
  const std::vector<std::string> lines = log.Lines();
  ASSERT_EQ(lines.size(), 17u) << log.Bytes();
  EXPECT_NE(lines[15].find("dropped a message \"LOGM\""), std::string::npos) << lines[15];
  EXPECT_NE(lines[16].find("more messages that no editor sends came; they are dropped without a word"),
            std::string::npos)
      << lines[16];
  EXPECT_TRUE(debugger_.IsConnected());
}

// "EXIT" ends the player at once, with status 0.
TEST_F(ScriptDebuggerTest, ExitEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  editor_.Write(Frame("EXIT", ""));
  EXPECT_EXIT(
      {
        for (TStopWatch watch; watch.Time() < 2000; SleepMs(1)) debugger_.PollInput();
        std::exit(3);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
