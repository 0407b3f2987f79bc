// A stand-in for the editor on 127.0.0.1, for tests of the remote-file messages.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/clock.h"

namespace testsupport {

// On the wire a frame is the tag, four bytes of payload length and the payload. Run cuts the tag
// at four bytes and Encode writes it as it is, so a tag must have exactly four characters.
struct Frame {
  std::string tag;
  std::string payload;
};

inline std::string Encode(const Frame& frame) {
  std::string bytes = frame.tag;
  uint32_t n = static_cast<uint32_t>(frame.payload.size());
  // The lowest byte goes first: a payload of 300 bytes gives 2C 01 00 00.
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((n >> (8 * i)) & 0xFF);
  return bytes + frame.payload;
}

// Plays the editor: takes one connection, records every byte it gets and answers each
// request with the frames the test's handler gives. An answer with the tag "DROP" closes
// the connection instead.
class EditorPeer {
public:
  using Handler = std::function<std::vector<Frame>(const Frame&)>;

  // The address asks for port 0, so the system picks a free one and getsockname reads it back;
  // tests can run side by side. The thread starts last, once listener_ and port_ are set.
  EditorPeer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(listener_, 1) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      return;  // port 0: connecting fails
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  // Run notices stop_ within its 20 ms poll. It must be joined before the listener is closed,
  // since it still polls that socket.
  ~EditorPeer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    close(listener_);
  }

  // Needs no lock: port_ is written only before the thread starts.
  int Port() const { return port_; }
  void Answer(Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    handler_ = std::move(handler);
  }
  std::string Received() {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
  }
  /// Waits until at least count bytes came in.
  std::string AwaitReceived(size_t count) {
    // Gives up after about 200 * 10 ms = 2 s and returns what has come so far, so the caller must
    // check the content.
    for (int i = 0; i < 200 && Received().size() < count; ++i) SleepMs(10);
    return Received();
  }

private:
  void Run() {
    int connection = -1;
    std::string pending;
    while (!stop_) {
      // Watches the listener only while there is no connection, so one client is served at a time.
      pollfd watch{connection >= 0 ? connection : listener_, POLLIN, 0};
      if (poll(&watch, 1, 20) <= 0) continue;
      if (connection < 0) {
        connection = accept(listener_, nullptr, nullptr);
        continue;
      }
      char piece[4096];
      ssize_t got = recv(connection, piece, sizeof piece, 0);
      // A client that closes ends the loop for good. After a "DROP" the loop goes on and can
      // accept another connection.
      if (got <= 0) break;
      std::vector<Frame> requests;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        received_.append(piece, static_cast<size_t>(got));
      }
      pending.append(piece, static_cast<size_t>(got));
      while (pending.size() >= 8) {
        uint32_t n = 0;
        for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<unsigned char>(pending[4 + i]);
        // The frame isn't complete yet: its bytes stay in pending until a later recv brings the
        // rest.
        if (pending.size() < 8 + n) break;
        requests.push_back({pending.substr(0, 4), pending.substr(8, n)});
        pending.erase(0, 8 + n);
      }
      for (const Frame& request : requests) {
        Handler handler;
        {
          std::lock_guard<std::mutex> lock(mutex_);
          // The handler is copied under the lock and called without it, so it may itself call
          // Received or Answer without a deadlock.
          handler = handler_;
        }
        for (const Frame& answer : handler ? handler(request) : std::vector<Frame>()) {
          if (answer.tag == "DROP") {
            close(connection);
            connection = -1;
            break;
          }
          std::string bytes = Encode(answer);
          send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        }
        // Requests that arrived together with the dropped one get no answer.
        if (connection < 0) break;
      }
    }
    if (connection >= 0) close(connection);
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  Handler handler_;
  std::string received_;
  std::thread thread_;
};

}  // namespace testsupport
