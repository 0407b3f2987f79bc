// chan-peer: the editor's end of the channel for tests. Listens on 127.0.0.1 (at the port given,
// or one the system picks), prints "listening on 127.0.0.1:<port>", then each message the player
// sends as "<tag> <length> <payload>", and "connected <peer>" and "disconnected" as peers come
// and go. Each line on standard input, "<tag>" or "<tag> <payload>", is sent to the player. It
// serves no files: "OPEN" and "EXIS" are answered at once with "cannot open" and "no such file".
#include "base/editor_messages.h"
#include "base/log.h"
#include "devtools/debugger/script_debug_server.h"

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Sends each whole line of standard input read so far; false once it has ended.
bool SendInputLines(TScriptDebugServer& server, std::string& pending) {
  pollfd watch{STDIN_FILENO, POLLIN, 0};
  if (poll(&watch, 1, 0) <= 0) return true;
  char bytes[4096];
  const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
  if (got <= 0) return false;
  pending.append(bytes, static_cast<size_t>(got));
  for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
    const std::string line = pending.substr(0, end);
    if (line.size() < 4) continue;
    const int32_t tag = static_cast<int32_t>((static_cast<uint32_t>(static_cast<unsigned char>(line[0])) << 24) |
                                             (static_cast<uint32_t>(static_cast<unsigned char>(line[1])) << 16) |
                                             (static_cast<uint32_t>(static_cast<unsigned char>(line[2])) << 8) |
                                             static_cast<unsigned char>(line[3]));
    server.Send(tag, line.size() > 5 ? line.substr(5) : std::string());
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  SetLogLevel(kLogError);
  TScriptDebugServer server;
  if (!server.Listen("127.0.0.1", argc > 1 ? std::atoi(argv[1]) : 0)) {
    std::fprintf(stderr, "chan-peer: cannot listen\n");
    return 1;
  }
  std::printf("listening on 127.0.0.1:%d\n", server.Port());
  std::fflush(stdout);
  bool input = true, connected = false;
  std::string pending;
  for (;;) {
    std::string payload;
    const int32_t tag = server.ReceiveMessage(payload);
    if (server.IsConnected() != connected) {
      connected = server.IsConnected();
      if (connected) std::printf("connected %s\n", server.GetPeerName().c_str());
      else std::printf("disconnected\n");
    }
    if (tag != -1) std::printf("%s %zu %s\n", TagText(tag).c_str(), payload.size(), payload.c_str());
    if (tag == kTagOpen || tag == kTagExists || tag == kTagRead) server.SendTag(tag);
    std::fflush(stdout);
    if (input && connected) input = SendInputLines(server, pending);
    if (tag == -1 && connected) usleep(2000);
  }
}
