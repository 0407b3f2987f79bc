// The editor's end for the channel tests: a plain listener that accepts one connection, and the
// framing written out by hand.
#pragma once

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace testsupport {

class EditorEnd {
public:
  /// Listens on address (numeric, IPv4 or IPv6) at a free port; the socket is made as user
  /// owner when one is given (only root can).
  explicit EditorEnd(const char* address = "127.0.0.1", int owner = -1) {
    sockaddr_storage storage{};
    socklen_t size = 0;
    auto& in = reinterpret_cast<sockaddr_in&>(storage);
    auto& in6 = reinterpret_cast<sockaddr_in6&>(storage);
    if (inet_pton(AF_INET, address, &in.sin_addr) == 1) {
      in.sin_family = AF_INET;
      size = sizeof in;
    } else if (inet_pton(AF_INET6, address, &in6.sin6_addr) == 1) {
      in6.sin6_family = AF_INET6;
      size = sizeof in6;
    }
    const int kept = owner >= 0 ? setfsuid(static_cast<uid_t>(owner)) : -1;
    listener_ = socket(storage.ss_family, SOCK_STREAM, 0);
    if (owner >= 0) setfsuid(static_cast<uid_t>(kept));
    bind(listener_, reinterpret_cast<sockaddr*>(&storage), size);
    listen(listener_, 4);
    getsockname(listener_, reinterpret_cast<sockaddr*>(&storage), &size);
    port_ = ntohs(storage.ss_family == AF_INET6 ? in6.sin6_port : in.sin_port);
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
  /// As much of bytes as the peer takes before it closes the connection.
  void WriteUntilClosed(const std::string& bytes) {
    for (size_t sent = 0; sent < bytes.size();) {
      ssize_t n = send(connection_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<size_t>(n);
    }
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

inline std::string Frame(const std::string& tag, const std::string& payload) {
  uint32_t n = static_cast<uint32_t>(payload.size());
  std::string header = tag;
  for (int i = 0; i < 4; ++i) header.push_back(static_cast<char>(n >> (8 * i)));
  return header + payload;
}

}  // namespace testsupport
