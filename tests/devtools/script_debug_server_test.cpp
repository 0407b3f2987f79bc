#include "devtools/debugger/script_debug_server.h"

#include "base/clock.h"
#include "base/editor_messages.h"
#include "devtools/debugger/script_debugger.h"
#include "tests/devtools/editor_end.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using testsupport::Frame;

// A player's end written by hand, so that it can stop anywhere in a message.
class RawPlayer {
public:
  explicit RawPlayer(int port) {
    socket_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    EXPECT_EQ(connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  }
  ~RawPlayer() { Close(); }
  void Write(const std::string& bytes) {
    ASSERT_EQ(send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    SleepMs(20);  // on its way before the next poll
  }
  void Close() {
    if (socket_ >= 0) close(socket_);
    socket_ = -1;
  }

private:
  int socket_ = -1;
};

class ScriptDebugServerTest : public testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(server_.Listen("127.0.0.1", 0)); }
  // Polls until the peer is taken or a second has passed.
  void AwaitPeer() {
    for (TStopWatch watch; !server_.IsConnected() && watch.Time() < 1000;) server_.Poll(50);
    ASSERT_TRUE(server_.IsConnected());
  }
  int32_t Polls(int count, std::string& payload) {
    int32_t tag = -1;
    for (int i = 0; i < count && tag == -1; ++i) tag = server_.ReceiveMessage(payload);
    return tag;
  }
  TScriptDebugServer server_;
};

TEST_F(ScriptDebugServerTest, AShortHeaderIsNeverDropped) {
  RawPlayer player(server_.Port());
  AwaitPeer();
  const std::string message = Frame("LOGM", "line");
  player.Write(message.substr(0, 5));
  std::string payload;
  EXPECT_EQ(Polls(3 * TScriptDebugServer::kStallPolls, payload), -1);
  player.Write(message.substr(5));
  EXPECT_EQ(Polls(10, payload), kTagLog);
  EXPECT_EQ(payload, "line");
}

// Half a message is kept through 99 polls that see it unchanged and dropped at the 100th; the
// next message then reads as sent.
TEST_F(ScriptDebugServerTest, AStalledMessageIsDroppedAtTheHundredthPoll) {
  RawPlayer player(server_.Port());
  AwaitPeer();
  const std::string message = Frame("OPEN", "12;scenes/a.png;");
  std::string payload;
  player.Write(message.substr(0, 12));
  EXPECT_EQ(Polls(TScriptDebugServer::kStallPolls - 1, payload), -1);
  player.Write(message.substr(12));
  EXPECT_EQ(Polls(1, payload), kTagOpen);
  EXPECT_EQ(payload, "12;scenes/a.png;");

  player.Write(message.substr(0, 12));
  EXPECT_EQ(Polls(TScriptDebugServer::kStallPolls, payload), -1);
  player.Write(Frame("EXIS", "5;a.png;"));
  EXPECT_EQ(Polls(10, payload), kTagExists);
  EXPECT_EQ(payload, "5;a.png;");
}

// A peer that goes is logged; the next one is taken and its stream starts afresh, whatever the
// last one left half-sent.
TEST_F(ScriptDebugServerTest, AfterDisconnectedANewPeerIsTaken) {
  testsupport::TLogCapture log;
  {
    RawPlayer first(server_.Port());
    AwaitPeer();
    first.Write(Frame("LOGM", "half a message").substr(0, 10));
  }
  std::string payload;
  for (TStopWatch watch; server_.IsConnected() && watch.Time() < 1000;) server_.ReceiveMessage(payload);
  EXPECT_FALSE(server_.IsConnected());
  EXPECT_NE(log.Bytes().find("disconnected"), std::string::npos) << log.Bytes();
  RawPlayer second(server_.Port());
  AwaitPeer();
  second.Write(Frame("LOGM", "second"));
  EXPECT_EQ(Polls(10, payload), kTagLog);
  EXPECT_EQ(payload, "second");
}

TEST_F(ScriptDebugServerTest, AFailedListenIsReported) {
  testsupport::TLogCapture log;
  TScriptDebugServer second;
  EXPECT_FALSE(second.Listen("127.0.0.1", server_.Port()));
  EXPECT_NE(log.Bytes().find("Cannot listen on 127.0.0.1:" + std::to_string(server_.Port()) + ": Address already in use"),
            std::string::npos)
      << log.Bytes();
  EXPECT_EQ(second.Port(), 0);
  second.Poll(10);  // not listening: nothing to do
}

// Waiting for a peer ends when one comes, not at the end of a sleep: here an hour's, which only
// a hang reaches.
TEST_F(ScriptDebugServerTest, APeerIsTakenAsItComes) {
  RawPlayer player(server_.Port());
  testsupport::EndsOrExit(60, [&] { server_.Poll(3600 * 1000); }, [] { return "a poll for a peer that has come"; });
  EXPECT_TRUE(server_.IsConnected());
}

// Both ends together: the player's requests arrive, and the answers reach it.
TEST_F(ScriptDebugServerTest, TalksToThePlayersEnd) {
  TScriptDebugger player;
  ASSERT_TRUE(player.Connect("127.0.0.1", server_.Port()));
  AwaitPeer();
  EXPECT_EQ(server_.GetPeerName().rfind("127.0.0.1:", 0), 0u) << server_.GetPeerName();
  player.Send(kTagOpen, CountedText("rooms/hall.png"));
  player.SendTag(kTagInit);
  std::string payload;
  for (TStopWatch watch; watch.Time() < 1000 && payload.empty(); SleepMs(1)) server_.ReceiveMessage(payload);
  EXPECT_EQ(payload, "14;rooms/hall.png;");
  payload = "kept";
  EXPECT_EQ(Polls(100, payload), kTagInit);
  EXPECT_EQ(payload, "kept");
  server_.Send(kTagOpen, "7;3;abc");
  server_.SendTag(kTagExit);
  std::string answer;
  int32_t tag = -1;
  for (TStopWatch watch; watch.Time() < 1000 && tag == -1; SleepMs(1)) tag = player.ReceiveMessage(answer);
  EXPECT_EQ(tag, kTagOpen);
  EXPECT_EQ(answer, "7;3;abc");
  for (tag = -1; tag == -1;) tag = player.ReceiveMessage(answer);
  EXPECT_EQ(tag, kTagExit);
}

}  // namespace

namespace {

// Two listening ends polled in turn keep their own count: one's stalled message is not dropped
// sooner, nor later, for the other's polls.
TEST(ScriptDebugServers, EachCountsItsOwnStalledPolls) {
  TScriptDebugServer first, second;
  ASSERT_TRUE(first.Listen("127.0.0.1", 0));
  ASSERT_TRUE(second.Listen("127.0.0.1", 0));
  RawPlayer a(first.Port()), b(second.Port());
  first.Poll(1000);
  second.Poll(1000);
  ASSERT_TRUE(first.IsConnected() && second.IsConnected());
  const std::string message = Frame("LOGM", "twelve bytes");
  a.Write(message.substr(0, 10));
  b.Write(message.substr(0, 10));  // the same size: shared counts would reach 100 at the 50th round
  std::string payload;
  for (int i = 0; i < TScriptDebugServer::kStallPolls - 1; ++i) {
    EXPECT_EQ(first.ReceiveMessage(payload), -1);
    EXPECT_EQ(second.ReceiveMessage(payload), -1);
  }
  a.Write(message.substr(10));
  b.Write(message.substr(10));
  EXPECT_EQ(first.ReceiveMessage(payload), kTagLog);
  EXPECT_EQ(second.ReceiveMessage(payload), kTagLog);
  EXPECT_EQ(payload, "twelve bytes");
}

}  // namespace
