// Framing, sending and receiving of editor-channel messages over POSIX sockets.
#include "devtools/debugger/script_debugger.h"

#include "base/log.h"
#include "base/remotefile.h"

#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

constexpr size_t kPiece = 8192;

// Writes all bytes in pieces of at most kPiece; false with errno set on failure.
bool WriteAll(int socket, const char* data, size_t count) {
  while (count > 0) {
    // MSG_NOSIGNAL: an editor that went away must not kill the player with SIGPIPE.
    ssize_t written = send(socket, data, count < kPiece ? count : kPiece, MSG_NOSIGNAL);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    count -= static_cast<size_t>(written);
  }
  return true;
}

// The header: the tag's letters first letter first, then the length little-endian.
uint32_t ReadHeaderWord(const std::string& bytes, size_t at, bool littleEndian) {
  uint32_t word = 0;
  for (int i = 0; i < 4; ++i) {
    uint32_t byte = static_cast<unsigned char>(bytes[at + (littleEndian ? 3 - i : i)]);
    word = (word << 8) | byte;
  }
  return word;
}

}  // namespace

TScriptDebugger::~TScriptDebugger() { Disconnect(); }

bool TScriptDebugger::Connect(const char* host, int port) {
  Disconnect();
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  std::string service = std::to_string(port);
  int status = getaddrinfo(host, service.c_str(), &hints, &found);
  if (status != 0) {
    if (gLogLevel >= kLogError) LogWithUTF8(kLogError, L"Editor channel: %s", gai_strerror(status));
    return false;
  }
  int connected = -1;
  int error = 0;
  for (addrinfo* a = found; a && connected < 0; a = a->ai_next) {
    int s = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (s < 0) {
      error = errno;
      continue;
    }
    if (connect(s, a->ai_addr, a->ai_addrlen) == 0) {
      connected = s;
    } else {
      error = errno;
      close(s);
    }
  }
  freeaddrinfo(found);
  if (connected < 0) {
    if (gLogLevel >= kLogError) LogWithUTF8(kLogError, L"Editor channel: %s", strerror(error));
    return false;
  }
  // An editor that stops reading must not hold a sender (and the log behind it) for ever.
  timeval limit{gRemoteTimeoutMs / 1000, (gRemoteTimeoutMs % 1000) * 1000};
  setsockopt(connected, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  TMutexLocker lock(&mutex_);
  received_.clear();
  socket_.store(connected);
  return true;
}

void TScriptDebugger::Disconnect() {
  TMutexLocker lock(&mutex_);
  CloseSocket();
}

void TScriptDebugger::CloseSocket() {
  int s = socket_.exchange(-1);
  if (s >= 0) close(s);
}

std::string TScriptDebugger::WriteMessage(int32_t tag, const void* data, size_t count) {
  int s = socket_.load();
  if (s < 0) return {};
  uint32_t t = static_cast<uint32_t>(tag);
  uint32_t n = static_cast<uint32_t>(count);
  const char header[8] = {static_cast<char>(t >> 24), static_cast<char>(t >> 16),
                          static_cast<char>(t >> 8),  static_cast<char>(t),
                          static_cast<char>(n),       static_cast<char>(n >> 8),
                          static_cast<char>(n >> 16), static_cast<char>(n >> 24)};
  if (WriteAll(s, header, sizeof header) && WriteAll(s, static_cast<const char*>(data), count)) return {};
  std::string error = strerror(errno);
  // A message cut short leaves the stream out of step: the connection is of no more use.
  CloseSocket();
  return error.empty() ? std::string("write failed") : error;
}

void TScriptDebugger::Send(int32_t tag, const std::string& payload) {
  if (!IsConnected()) return;
  TMutexLocker lock(&mutex_);
  std::string error = WriteMessage(tag, payload.data(), payload.size());
  if (!error.empty()) sendError_ = std::move(error);
}

void TScriptDebugger::SendData(int32_t tag, const void* data, size_t count) {
  if (!IsConnected()) return;
  TMutexLocker lock(&mutex_);
  WriteMessage(tag, data, count);
}

int32_t TScriptDebugger::ReceiveMessage(std::string& payload) {
  TMutexLocker lock(&mutex_);
  int s = socket_.load();
  if (s >= 0) {
    char piece[kPiece];
    ssize_t got = recv(s, piece, sizeof piece, MSG_DONTWAIT);
    if (got > 0) {
      received_.append(piece, static_cast<size_t>(got));
    } else if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
      CloseSocket();  // the editor is gone: waiting callers can notice
    }
  }
  if (received_.size() < 8) return -1;
  size_t length = ReadHeaderWord(received_, 4, true);
  if (received_.size() - 8 < length) return -1;
  int32_t tag = static_cast<int32_t>(ReadHeaderWord(received_, 0, false));
  if (length > 0) payload.assign(received_, 8, length);
  received_.erase(0, 8 + length);
  return tag;
}

void TScriptDebugger::ReportSendError() {
  std::string error;
  {
    TMutexLocker lock(&mutex_);
    error.swap(sendError_);
  }
  if (!error.empty() && gLogLevel >= kLogError) LogWithUTF8(kLogError, L"%s", error);
}

bool TScriptDebugger::WaitForData(int timeoutMs) {
  int s = socket_.load();
  if (s < 0) return false;
  // Without the channel's mutex, so senders aren't held up; a socket closed meanwhile makes
  // poll return at once.
  pollfd watch{s, POLLIN, 0};
  return poll(&watch, 1, timeoutMs < 0 ? 0 : timeoutMs) > 0;
}
