// Remote files against a stand-in editor on 127.0.0.1: the exact requests, the answers taken
// apart, the existence cache, and bounded waits on a silent or vanished editor.
#include "base/clock.h"
#include "base/editor_channel.h"
#include "base/file.h"
#include "base/fileops.h"
#include "base/log.h"
#include "base/remotefile.h"
#include "devtools/debugger/script_debugger.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/editor_peer.h"
#include "tests/support/log_capture.h"
#include "tests/support/support.h"

namespace {

using testsupport::EditorPeer;
using testsupport::Encode;
using testsupport::Frame;

class RemoteFiles : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(debugger_.Connect("127.0.0.1", peer_.Port()));
    gEditorChannel.Install(&debugger_);
    gNetworkFiles = true;
    gRemoteTimeoutMs = 3000;
  }
  void TearDown() override {
    gEditorChannel.Install(nullptr);
    gNetworkFiles = false;
    gRemoteTimeoutMs = 10000;
  }
  // Answers OPEN with openAnswer and READ from content, at most readLimit bytes at a time.
  void ServeFile(const std::string& openAnswer, const std::string& content, size_t readLimit) {
    peer_.Answer([=](const Frame& request) -> std::vector<Frame> {
      if (request.tag == "OPEN") return {{"OPEN", openAnswer}};
      if (request.tag != "READ") return {};
      int id, position, count;
      sscanf(request.payload.c_str(), "%d;%d;%d;", &id, &position, &count);
      size_t n = std::min<size_t>(static_cast<size_t>(count), readLimit);
      std::string bytes = static_cast<size_t>(position) < content.size() ? content.substr(position, n) : "";
      return {{"BRKP", "a debugger message to drop"}, {"READ", bytes}};
    });
  }

  EditorPeer peer_;
  TScriptDebugger debugger_;
};

TEST_F(RemoteFiles, OpenAnswerWithTheBytesGivesAnInMemoryFile) {
  ServeFile("7;5;hello", "", 0);
  std::string expected = Encode({"OPEN", "12;scenes/a.png;"}) + Encode({"CLOS", "7"});
  {
    wxFile file;
    ASSERT_TRUE(file.Open(L"scenes/a.png", L"rb"));
    EXPECT_EQ(file.Length(), 5);
    char buffer[10] = {};
    EXPECT_EQ(file.Read(buffer, 10), 5u);
    EXPECT_EQ(std::string(buffer, 5), "hello");
    EXPECT_EQ(file.Read(buffer, 10), 0u);
    EXPECT_TRUE(file.Eof());
    EXPECT_TRUE(file.Seek(2, 2));  // counts back from the end
    EXPECT_EQ(file.Tell(), 3);
    EXPECT_EQ(file.Read(buffer, 10), 2u);
    EXPECT_EQ(std::string(buffer, 2), "lo");
    EXPECT_TRUE(file.Seek(-4, 0));
    EXPECT_EQ(file.Read(buffer, 10), 0u);  // outside the file: nothing, not outside the buffer
    EXPECT_EQ(file.Write("x", 1), 0u);
  }  // destroying an open remote file closes the editor's id
  EXPECT_EQ(peer_.AwaitReceived(expected.size()), expected);
}

TEST_F(RemoteFiles, OpenAnswerWithoutBytesReadsOverTheChannel) {
  ServeFile("7;5;", "hello", 3);
  wxFile file;
  ASSERT_TRUE(file.Open(L"\u00e9t\u00e9.txt", L"rb"));
  EXPECT_EQ(file.Length(), 5);
  char buffer[5] = {};
  EXPECT_EQ(file.Read(buffer, 5), 3u);  // a short answer is a short read
  EXPECT_EQ(std::string(buffer, 3), "hel");
  EXPECT_EQ(file.Tell(), 3);
  EXPECT_EQ(file.Read(buffer, 5), 2u);
  EXPECT_EQ(std::string(buffer, 2), "lo");
  EXPECT_EQ(file.Read(buffer, 5), 0u);
  EXPECT_EQ(file.Close(), 0);
  EXPECT_FALSE(file.IsOpened());
  std::string expected = Encode({"OPEN", "9;\xc3\xa9t\xc3\xa9.txt;"}) + Encode({"READ", "7;0;5;"}) +
                         Encode({"READ", "7;3;5;"}) + Encode({"READ", "7;5;5;"}) + Encode({"CLOS", "7"});
  EXPECT_EQ(peer_.AwaitReceived(expected.size()), expected);
  EXPECT_TRUE(debugger_.IsConnected());
}

TEST_F(RemoteFiles, MalformedOpenAnswersFail) {
  std::string served = "12345";
  const char* answers[] = {"", "7", "7;", "7;;", "7;-1;", "7;x;", "7;3000000000;", "7;99999999999999999999;",
                           "7;10;short"};
  for (const char* answer : answers) {
    ServeFile(answer, "", 0);
    testsupport::TLogCapture log;
    wxFile file;
    EXPECT_FALSE(file.Open(L"bad.png", L"rb")) << '"' << answer << '"';
    EXPECT_FALSE(file.IsOpened());
    // The editor's refusal (an empty answer) is no fault of its own; the rest are.
    const std::string logged = log.Bytes();
    if (*answer == 0) EXPECT_EQ(logged, "");
    else if (std::string(answer) == "7;10;short")
      EXPECT_NE(logged.find("the answer to opening 'bad.png' holds 5 of the file's 10 bytes"), std::string::npos)
          << logged;
    else EXPECT_NE(logged.find("the answer to opening 'bad.png' is no id and size"), std::string::npos) << logged;
  }
  std::string received = peer_.Received();
  EXPECT_EQ(received.find("CLOS"), std::string::npos);
  EXPECT_EQ(LoadFileToString("bad.png"), "");
  ServeFile("3;5;12345678", "", 0);  // more bytes than the length: only the length is kept
  EXPECT_EQ(LoadFileToString("good.png"), served);
}

// An editor answering a read with more than was asked: the caller gets what it asked for, and a
// line tells of the rest.
TEST_F(RemoteFiles, AnOverlongReadAnswerIsCut) {
  peer_.Answer([](const Frame& request) -> std::vector<Frame> {
    if (request.tag == "OPEN") return {{"OPEN", "4;20;"}};
    if (request.tag == "READ") return {{"READ", std::string(20, 'r')}};
    return {};
  });
  wxFile file;
  ASSERT_TRUE(file.Open(L"long.txt", L"rb"));
  testsupport::TLogCapture log;
  char buffer[8] = {};
  EXPECT_EQ(file.Read(buffer, 4), 4u);
  EXPECT_EQ(std::string(buffer, 4), "rrrr");
  EXPECT_EQ(file.Tell(), 4);
  EXPECT_NE(log.Bytes().find("a read of 4 bytes was answered with 20; the rest is dropped"), std::string::npos)
      << log.Bytes();
}

// The player's end of the connection to the port: the socket whose peer it is.
int SocketTo(int port) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    const int fd = std::atoi(entry.path().filename().c_str());
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0 && peer.sin_family == AF_INET &&
        ntohs(peer.sin_port) == port)
      return fd;
  }
  return -1;
}

// Each request goes out whole at once: the header and the payload are two sends, and Nagle's
// algorithm would hold the payload back for the editor's delayed acknowledgement of the header,
// some 40 ms a read. The socket sends without that delay.
TEST_F(RemoteFiles, ExchangesDoNotWaitForAcknowledgements) {
  peer_.Answer([](const Frame& request) -> std::vector<Frame> {
    if (request.tag == "OPEN") return {{"OPEN", "7;40;"}};
    if (request.tag == "READ") return {{"READ", "ab"}};
    return {};
  });
  const int socket = SocketTo(peer_.Port());
  ASSERT_GE(socket, 0);
  int noDelay = 0;
  socklen_t size = sizeof noDelay;
  ASSERT_EQ(getsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &noDelay, &size), 0);
  EXPECT_NE(noDelay, 0) << "requests wait for acknowledgements";
  wxFile file;
  ASSERT_TRUE(file.Open(L"many.txt", L"rb"));
  char buffer[2];
  TStopWatch watch;
  for (int i = 0; i < 20; ++i) ASSERT_EQ(file.Read(buffer, 2), 2u);
  // The whole exchange's pace is a time: BaseTimedChecks of scripts/test --long checks it.
  if (testsupport::TimedChecks()) { EXPECT_LT(watch.Time(), 400); }
}

// The editor serves files to read: opening one to write fails here, with a line, and the
// editor is not asked.
TEST_F(RemoteFiles, AGameFileOpenedForWritingFails) {
  ServeFile("7;5;hello", "", 0);
  for (const wchar_t* mode : {L"wb", L"r+b", L"ab", L"w"}) {
    testsupport::TLogCapture log;
    wxFile file;
    EXPECT_FALSE(file.Open(L"saves/slot1.sav", mode));
    EXPECT_NE(log.Bytes().find("Cannot open 'saves/slot1.sav' for writing: game files come from the editor"),
              std::string::npos)
        << log.Bytes();
  }
  SleepMs(50);
  EXPECT_EQ(peer_.Received().find("OPEN"), std::string::npos);
}

TEST_F(RemoteFiles, PathsThatLeaveTheGamesFolderAreNeverAsked) {
  ServeFile("7;6;secret", "", 0);
  for (const wchar_t* path : {L"../secret.txt", L"scripts/../../../home/editor/.ssh/id_rsa", L"a\\..\\..\\b"}) {
    testsupport::TLogCapture log;
    wxFile file;
    EXPECT_FALSE(file.Open(path, L"rb"));
    EXPECT_FALSE(RemoteFileExists(path));
    EXPECT_NE(log.Bytes().find("Editor channel: refused asking for '" + ToUTF8(path) + "'"), std::string::npos)
        << log.Bytes();
  }
  wxFile inside;
  EXPECT_TRUE(inside.Open(L"scripts/../game.txt", L"rb"));
  // The refusals' log lines go to the editor too; of the requests only the one inside remains.
  const std::string asked = Encode({"OPEN", "19;scripts/../game.txt;"});
  std::string received;
  for (int i = 0; i < 200 && received.find(asked) == std::string::npos; ++i, SleepMs(10)) received = peer_.Received();
  EXPECT_NE(received.find(asked), std::string::npos);
  EXPECT_EQ(received.find("OPEN"), received.rfind("OPEN"));
  EXPECT_EQ(received.find("EXIS"), std::string::npos);
}

TEST_F(RemoteFiles, ExistenceIsCachedAndAbsolutePathsStayLocal) {
  peer_.Answer([](const Frame& request) -> std::vector<Frame> {
    if (request.tag != "EXIS") return {};
    return {{"EXIS", request.payload.find("there") != std::string::npos ? "1" : ""}};
  });
  EXPECT_TRUE(FileExists(L"cache/there.png"));
  EXPECT_TRUE(FileExists(L"cache/there.png"));
  EXPECT_FALSE(FileExists(L"cache/gone.png"));
  EXPECT_FALSE(FileExists(L"cache/gone.png"));
  std::string expected = Encode({"EXIS", "15;cache/there.png;"}) + Encode({"EXIS", "14;cache/gone.png;"});
  EXPECT_EQ(peer_.AwaitReceived(expected.size()), expected);

  testsupport::TempDir dir;
  testsupport::WriteFileBytes(dir.File("local.txt"), "abc");
  TString absolute = FromUTF8(dir.File("local.txt"));
  EXPECT_TRUE(FileExists(absolute));
  EXPECT_FALSE(FileExists(absolute + L".none"));
  wxFile local;
  ASSERT_TRUE(local.Open(absolute, L"rb"));
  char bytes[3];
  EXPECT_EQ(local.Read(bytes, 3), 3u);
  EXPECT_EQ(std::string(bytes, 3), "abc");
  local.Close();

  gNetworkFiles = false;  // without "net" a relative open is local, existence still asks
  wxFile relative;
  EXPECT_FALSE(relative.Open(L"cache/not-here-locally.png", L"rb"));
  EXPECT_TRUE(FileExists(L"cache/there-too.png"));
  expected += Encode({"EXIS", "19;cache/there-too.png;"});
  EXPECT_EQ(peer_.AwaitReceived(expected.size()), expected);
}

TEST_F(RemoteFiles, SilentEditorIsCutOffAfterTheTimeLimit) {
  gRemoteTimeoutMs = 300;
  ServeFile("7;5;", "", 0);
  peer_.Answer([](const Frame& request) -> std::vector<Frame> {
    if (request.tag == "OPEN") return {{"OPEN", "7;5;"}};
    return {};  // and never a READ
  });
  wxFile file;
  ASSERT_TRUE(file.Open(L"slow.png", L"rb"));
  std::atomic<bool> logged{false};
  std::thread logger([&] {
    SleepMs(50);
    if (gLogLevel >= 2) LogMessage(2, L"logging while an exchange waits");
    logged = true;
  });
  testsupport::TLogCapture log;
  TStopWatch watch;
  char buffer[5];
  EXPECT_EQ(file.Read(buffer, 5), 0u);
  int64_t waited = watch.Time();
  EXPECT_NE(log.Bytes().find("Editor channel: no answer to \"READ\" within 300 ms; the game goes on without the editor"),
            std::string::npos)
      << log.Bytes();
  EXPECT_GE(waited, 250);
  // A limit that never struck would wait for ever: only that reaches ten times the limit.
  EXPECT_LT(waited, 3000 * testsupport::TimeScale());
  EXPECT_FALSE(debugger_.IsConnected());
  logger.join();
  EXPECT_TRUE(logged);
  // Once cut off, nothing waits on the editor any more: files are local again.
  EXPECT_FALSE(FileExists(L"slow-after.png"));
  EXPECT_FALSE(file.Open(L"slow-after.png", L"rb"));
}

// A channel whose send takes the whole time limit and whose answer comes at the second look:
// the whole exchange, send and answer, has one limit, so the first look after the send is the
// last. A limit of the answer's own would look again and take it.
TEST(RemoteExchange, SendAndAnswerShareOneTimeLimit) {
  struct SlowChannel : TEditorChannel {
    bool connected = true;
    int looks = 0;
    bool IsConnected() const override { return connected; }
    void Send(int32_t, const std::string&) override {
      const uint64_t from = GetTicks();
      while (GetTicks() - from <= static_cast<uint64_t>(gRemoteTimeoutMs)) SleepMs(5);
    }
    void SendData(int32_t, const void*, size_t) override {}
    int32_t ReceiveMessage(std::string& payload) override {
      if (++looks == 1) return -1;
      payload = "1;";
      return MakeTag("EXIS");
    }
    void ReportSendError() override {}
    bool WaitForData(int timeoutMs) override {
      SleepMs(static_cast<uint32_t>(std::min(timeoutMs, 5)));
      return false;
    }
    void Disconnect() override { connected = false; }
  } channel;
  gEditorChannel.Install(&channel);
  gRemoteTimeoutMs = 300;
  const bool exists = RemoteFileExists(L"late/answer.png");
  gEditorChannel.Install(nullptr);
  gRemoteTimeoutMs = 10000;
  EXPECT_FALSE(exists);
  EXPECT_FALSE(channel.connected);
  EXPECT_EQ(channel.looks, 1);
}

// The editor goes while a request waits: the request fails then, not once the time limit is
// over, which is set beyond what only a hang reaches.
TEST_F(RemoteFiles, VanishedEditorFailsAtOnce) {
  gRemoteTimeoutMs = 3600 * 1000;
  peer_.Answer([](const Frame&) -> std::vector<Frame> { return {{"DROP", ""}}; });
  testsupport::TLogCapture log;
  bool opened = true;
  testsupport::EndsOrExit(
      60,
      [&] {
        wxFile file;
        opened = file.Open(L"gone.png", L"rb");
      },
      [] { return "a request to an editor that went"; });
  EXPECT_FALSE(opened);
  EXPECT_FALSE(debugger_.IsConnected());
  EXPECT_EQ(log.Bytes().find("no answer to"), std::string::npos) << log.Bytes();
}

}  // namespace
