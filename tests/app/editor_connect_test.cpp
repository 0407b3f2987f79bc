#include "app/startup/editor_connect.h"
#include "base/clock.h"
#include "devtools/debugger/peer_check.h"
#include "devtools/debugger/script_debugger.h"
#include "tests/support/log_capture.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A listening socket on a free loopback port; closed, its port refuses connections.
class Listener {
public:
  Listener() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(fd_, 1);
    socklen_t length = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~Listener() { Close(); }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  int Port() const { return port_; }

private:
  int fd_ = -1;
  int port_ = 0;
};

TEST(EditorConnect, ReachesTheEditorOnTheGivenPort) {
  Listener editor;
  TScriptDebugger debugger;
  EXPECT_TRUE(ConnectEditorChannel(debugger, "127.0.0.1", editor.Port(), 2000));
  EXPECT_TRUE(debugger.IsConnected());
}

TEST(EditorConnect, GivesUpWithAMessageWhenNoEditorAnswers) {
  Listener gone;
  int port = gone.Port();
  gone.Close();
  testsupport::TLogCapture log;
  TScriptDebugger debugger;
  TStopWatch watch;
  EXPECT_FALSE(ConnectEditorChannel(debugger, "127.0.0.1", port, 500));
  // Only a wait that ignored the limit reaches six times it.
  EXPECT_LT(watch.Time(), 3000 * testsupport::TimeScale());
  EXPECT_GE(watch.Time(), 500);
  EXPECT_FALSE(debugger.IsConnected());
  EXPECT_NE(log.Bytes().find("No editor answered at 127.0.0.1:" + std::to_string(port)), std::string::npos)
      << log.Bytes();
  // Each retry fails alike: one line says why.
  const std::string why = "Editor channel: Connection refused";
  const size_t first = log.Bytes().find(why);
  EXPECT_NE(first, std::string::npos) << log.Bytes();
  EXPECT_EQ(log.Bytes().find(why, first + 1), std::string::npos) << log.Bytes();
}

// A socket bound to a loopback port and connected to that same port meets itself, as a
// connection to a free port of the ephemeral range can: the player is not its own editor.
TEST(EditorConnect, TheCheckRefusesThePlayersOwnSocketAndTakesAnEditor) {
  struct Case {
    bool self;
    bool accepted;
  };
  for (const Case c : {Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(c.self ? "own socket" : "an editor of this user");
    Listener editor;
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (c.self) {
      ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
      socklen_t length = sizeof address;
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    } else {
      address.sin_port = htons(static_cast<uint16_t>(editor.Port()));
    }
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << strerror(errno);
    const TPeerCheck check = CheckPeer(fd);
    EXPECT_EQ(check.accepted, c.accepted) << check.refusal;
    if (c.self) {
      EXPECT_NE(check.refusal.find("is the player's own socket"), std::string::npos) << check.refusal;
    }
    close(fd);
  }
}

}  // namespace
