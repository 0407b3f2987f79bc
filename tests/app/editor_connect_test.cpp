#include "app/startup/editor_connect.h"
#include "base/clock.h"
#include "base/log.h"
#include "devtools/debugger/script_debugger.h"
#include "tests/support/log_capture.h"

#include <arpa/inet.h>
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
}

}  // namespace
