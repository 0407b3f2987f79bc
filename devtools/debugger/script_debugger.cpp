// Framing, sending and receiving of editor-channel messages over POSIX sockets.
#include "devtools/debugger/script_debugger.h"

#include "base/clock.h"
#include "base/log.h"
#include "base/remotefile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr size_t kPiece = 8192;

constexpr uint64_t kNoDeadline = UINT64_MAX;

// GetTicks at limitMs from now; no limit (kNoDeadline) when it is not positive.
uint64_t DeadlineIn(int limitMs) {
  return limitMs > 0 ? GetTicks() + static_cast<uint64_t>(limitMs) : kNoDeadline;
}

// Milliseconds left until deadline as poll takes them: at least 0, -1 for no deadline.
int Remaining(uint64_t deadline) {
  if (deadline == kNoDeadline) return -1;
  const uint64_t now = GetTicks();
  return now >= deadline ? 0 : static_cast<int>(std::min<uint64_t>(deadline - now, INT32_MAX));
}

// Writes all bytes in pieces of at most kPiece before the deadline: a peer that takes each
// piece just in time must not stretch one message without bound. False with errno set.
bool WriteAll(int socket, const char* data, size_t count, uint64_t deadline) {
  while (count > 0) {
    // MSG_NOSIGNAL: an editor that went away must not kill the player with SIGPIPE.
    ssize_t written = send(socket, data, count < kPiece ? count : kPiece, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
      pollfd watch{socket, POLLOUT, 0};
      const int left = Remaining(deadline);
      const int ready = left != 0 ? poll(&watch, 1, left) : 0;
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) {
        if (ready == 0) errno = ETIMEDOUT;
        return false;
      }
      continue;
    }
    data += written;
    count -= static_cast<size_t>(written);
  }
  return true;
}

// Connects within timeoutMs (no limit when it is not positive); false with errno set.
bool ConnectWithin(int socket, const sockaddr* address, socklen_t length, int timeoutMs) {
  const int flags = fcntl(socket, F_GETFL, 0);
  if (flags < 0 || fcntl(socket, F_SETFL, flags | O_NONBLOCK) != 0) return false;
  if (connect(socket, address, length) != 0) {
    if (errno != EINPROGRESS) return false;
    pollfd watch{socket, POLLOUT, 0};
    const uint64_t deadline = DeadlineIn(timeoutMs);
    int ready;
    while ((ready = poll(&watch, 1, Remaining(deadline))) < 0 && errno == EINTR) {
    }
    if (ready <= 0) {
      if (ready == 0) errno = ETIMEDOUT;
      return false;
    }
    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return false;
    if (error != 0) {
      errno = error;
      return false;
    }
  }
  // Blocking again: the reads and writes bring their own limits.
  return fcntl(socket, F_SETFL, flags) == 0;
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
    if (ConnectWithin(s, a->ai_addr, a->ai_addrlen, gRemoteTimeoutMs)) {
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
  TMutexLocker lock(&mutex_);
  // An editor that stops reading must not hold a sender (and the log behind it) for ever.
  writeLimitMs_ = gRemoteTimeoutMs;
  received_.clear();
  read_ = 0;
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
  std::string().swap(received_);
  read_ = 0;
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
  const uint64_t deadline = DeadlineIn(writeLimitMs_);
  if (WriteAll(s, header, sizeof header, deadline) && WriteAll(s, static_cast<const char*>(data), count, deadline))
    return {};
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

int64_t TScriptDebugger::CompleteMessageLength() {
  const size_t buffered = received_.size() - read_;
  if (buffered < 8) return -1;
  const uint32_t length = ReadHeaderWord(received_, read_ + 4, true);
  if (length > kMaxEditorMessageBytes) {
    sendError_ = "Editor channel: a message of " + std::to_string(length) + " bytes is longer than " +
                 std::to_string(kMaxEditorMessageBytes) + "; the editor is cut off";
    CloseSocket();
    return -1;
  }
  return buffered - 8 < length ? -1 : static_cast<int64_t>(length);
}

int32_t TScriptDebugger::ReceiveMessage(std::string& payload) {
  TMutexLocker lock(&mutex_);
  int64_t length = CompleteMessageLength();
  int s = socket_.load();
  if (length < 0 && s >= 0) {
    char piece[kPiece];
    ssize_t got = recv(s, piece, sizeof piece, MSG_DONTWAIT);
    if (got > 0) {
      received_.append(piece, static_cast<size_t>(got));
      length = CompleteMessageLength();
    } else if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
      CloseSocket();  // the editor is gone: waiting callers can notice
    }
  }
  if (length < 0) return -1;
  int32_t tag = static_cast<int32_t>(ReadHeaderWord(received_, read_, false));
  if (length > 0) payload.assign(received_, read_ + 8, static_cast<size_t>(length));
  read_ += 8 + static_cast<size_t>(length);
  // Taken messages are dropped once they are half the buffer, not one by one from the front.
  if (read_ == received_.size()) {
    received_.clear();
    read_ = 0;
  } else if (read_ > received_.size() / 2) {
    received_.erase(0, read_);
    read_ = 0;
  }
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
