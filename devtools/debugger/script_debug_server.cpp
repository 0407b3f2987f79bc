// The listening end: accepting, polling, the stall rule and sending.
#include "devtools/debugger/script_debug_server.h"

#include "base/log.h"
#include "base/tstring.h"
#include "devtools/debugger/peer_check.h"

#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

void LogServer(int level, const std::string& text) {
  if (gLogLevel >= level) LogWithUTF8(level, L"%s", text);
}

}  // namespace

TScriptDebugServer::~TScriptDebugServer() {
  if (peerSocket_ >= 0) close(peerSocket_);
  if (listenSocket_ >= 0) close(listenSocket_);
}

bool TScriptDebugServer::Listen(const char* host, int port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE;
  addrinfo* found = nullptr;
  const int status = getaddrinfo(host, std::to_string(port & 0xFFFF).c_str(), &hints, &found);
  if (status != 0) {
    LogServer(kLogError, std::string("Cannot listen on ") + host + ": " + gai_strerror(status));
    return false;
  }
  int error = 0;
  for (addrinfo* a = found; a && listenSocket_ < 0; a = a->ai_next) {
    const int s = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (s < 0) {
      error = errno;
      continue;
    }
    const int on = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (bind(s, a->ai_addr, a->ai_addrlen) == 0 && listen(s, 32) == 0) {
      listenSocket_ = s;
    } else {
      error = errno;
      close(s);
    }
  }
  freeaddrinfo(found);
  if (listenSocket_ < 0)
    LogServer(kLogError, std::string("Cannot listen on ") + host + ":" + std::to_string(port) + ": " + std::strerror(error));
  return listenSocket_ >= 0;
}

int TScriptDebugServer::Port() const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (listenSocket_ < 0 || getsockname(listenSocket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
  return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
}

void TScriptDebugServer::Accept(int waitMs) {
  // Waiting in poll rather than a sleep: a peer that comes is taken at once.
  pollfd watch{listenSocket_, POLLIN, 0};
  if (poll(&watch, 1, waitMs) <= 0) return;
  const int s = accept4(listenSocket_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (s < 0) return;
  SendWithoutDelay(s);
  if (peerSocket_ >= 0) close(peerSocket_);
  peerSocket_ = s;
  connected_ = true;
  // A new peer's stream starts afresh: what the last one left half-sent is not its message.
  received_.Clear();
  stallCount_ = 0;
}

void TScriptDebugServer::Drop(const char* why) {
  LogServer(kLogInfo, why);
  connected_ = false;
}

void TScriptDebugServer::Poll(int waitMs) {
  if (listenSocket_ < 0) return;
  if (!connected_) {
    Accept(waitMs);
    return;
  }
  if (received_.ReceiveFrom(peerSocket_) == TMessageBuffer::TReceived::kClosed) Drop("disconnected");
}

int32_t TScriptDebugServer::ReceiveMessage(std::string& payload) {
  Poll();
  int32_t tag = -1;
  std::string refusal;
  switch (received_.Take(tag, payload, refusal)) {
    case TMessageBuffer::TState::kMessage: stallCount_ = 0; return tag;
    case TMessageBuffer::TState::kRefused:
      received_.Clear();
      Drop(("disconnected: " + refusal).c_str());
      return -1;
    case TMessageBuffer::TState::kIncomplete: break;
  }
  if (!received_.HasHeader()) return -1;
  if (stallCount_ > 0 && received_.Buffered() == stallSize_) {
    if (++stallCount_ >= kStallPolls) {
      received_.Clear();
      stallCount_ = 0;
    }
  } else {
    stallSize_ = received_.Buffered();
    stallCount_ = 1;
  }
  return -1;
}

void TScriptDebugServer::Write(int32_t tag, const void* data, size_t length) {
  if (!connected_) return;
  TMutexLocker lock(&sendMutex_);
  if (!WriteMessage(peerSocket_, tag, data, length, kNoDeadline)) {
    LogServer(kLogError, std::strerror(errno));
    return;
  }
  LogServer(kLogInfo, std::to_string(length + 8) + " " + std::to_string(length));
}

void TScriptDebugServer::SendTag(int32_t tag) { Write(tag, nullptr, 0); }

void TScriptDebugServer::Send(int32_t tag, const std::string& text) { Write(tag, text.data(), text.size()); }

void TScriptDebugServer::SendBytes(int32_t tag, const void* data, size_t length) { Write(tag, data, length); }

std::string TScriptDebugServer::GetPeerName() const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (peerSocket_ < 0 || getpeername(peerSocket_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return "getpeername failed";
  return EndpointText(address);
}
