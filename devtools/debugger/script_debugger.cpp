// Connecting to the editor, sending and receiving its messages, and the frame's poll.
#include "devtools/debugger/script_debugger.h"

#include "base/clock.h"
#include "base/editor_messages.h"
#include "base/log.h"
#include "base/remotefile.h"
#include "devtools/debugger/channel_log.h"
#include "devtools/debugger/peer_check.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Connects within timeoutMs (no limit when it is not positive); false with errno set.
bool ConnectWithin(int socket, const sockaddr* address, socklen_t length, int timeoutMs) {
  const int flags = fcntl(socket, F_GETFL, 0);
  if (flags < 0 || fcntl(socket, F_SETFL, flags | O_NONBLOCK) != 0) return false;
  if (connect(socket, address, length) != 0) {
    if (errno != EINPROGRESS) return false;
    pollfd watch{socket, POLLOUT, 0};
    const uint64_t deadline = DeadlineIn(timeoutMs);
    int ready;
    while ((ready = poll(&watch, 1, RemainingMs(deadline))) < 0 && errno == EINTR) {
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

// Connects to the first address that answers; the socket or -1 with errno set.
int ConnectToHost(const char* host, int port, int& status) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  status = getaddrinfo(host, std::to_string(port).c_str(), &hints, &found);
  if (status != 0) return -1;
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
  errno = error;
  return connected;
}

}  // namespace

bool TScriptDebugger::Connect(const char* host, int port) {
  Disconnect();
  int status = 0;
  const int connected = ConnectToHost(host, port, status);
  if (connected < 0) {
    NoteConnectFailure(status != 0 ? gai_strerror(status) : std::strerror(errno));
    return false;
  }
  // The editor may run scripts in the game, end it and read its files: on this machine only
  // this user's editor may be it, or any local user could listen on the port first.
  const TPeerCheck peer = CheckPeer(connected);
  if (!peer.accepted) {
    close(connected);
    NoteConnectFailure("refused: " + peer.refusal);
    return false;
  }
  connectFailures_.clear();
  if (peer.remote)
    LogChannel(kLogWarning, std::string("the editor at ") + host +
                                " is on another host; the channel is plain TCP and lets that host run scripts in the game");
  SendWithoutDelay(connected);
  TMutexLocker lock(&mutex_);
  // An editor that stops reading must not hold a sender (and the log behind it) for ever.
  limitMs_ = gRemoteTimeoutMs;
  received_ = TMessageBuffer();
  lastReceived_ = GetTicks();
  socket_.store(connected);
  return true;
}

void TScriptDebugger::NoteConnectFailure(const std::string& text) {
  if (std::find(connectFailures_.begin(), connectFailures_.end(), text) != connectFailures_.end()) return;
  connectFailures_.push_back(text);
  LogChannel(kLogError, text);
}

void TScriptDebugger::Disconnect() {
  TMutexLocker lock(&mutex_);
  CloseSocket();
}

void TScriptDebugger::CloseSocket() {
  int s = socket_.exchange(-1);
  if (s >= 0) close(s);
  received_ = TMessageBuffer();
}

void TScriptDebugger::Lose(const std::string& reason) {
  if (!IsConnected()) return;
  CloseSocket();
  if (sendError_.empty()) sendError_ = "Editor channel: " + reason + "; the game goes on without the editor";
}

void TScriptDebugger::WriteOrLose(int32_t tag, const void* data, size_t count) {
  int s = socket_.load();
  if (s < 0) return;
  // A message cut short leaves the stream out of step: the connection is of no more use.
  if (!WriteMessage(s, tag, data, count, DeadlineIn(limitMs_))) Lose(std::strerror(errno));
}

void TScriptDebugger::Send(int32_t tag, const std::string& payload) {
  if (!IsConnected()) return;
  TMutexLocker lock(&mutex_);
  WriteOrLose(tag, payload.data(), payload.size());
}

void TScriptDebugger::SendData(int32_t tag, const void* data, size_t count) {
  if (!IsConnected()) return;
  TMutexLocker lock(&mutex_);
  WriteOrLose(tag, data, count);
}

int32_t TScriptDebugger::ReceiveMessage(std::string& payload) {
  TMutexLocker lock(&mutex_);
  int32_t tag = -1;
  std::string refusal;
  TMessageBuffer::TState state = received_.Take(tag, payload, refusal);
  const int s = socket_.load();
  if (state == TMessageBuffer::TState::kIncomplete && s >= 0) {
    switch (received_.ReceiveFrom(s)) {
      case TMessageBuffer::TReceived::kData:
        lastReceived_ = GetTicks();
        state = received_.Take(tag, payload, refusal);
        break;
      case TMessageBuffer::TReceived::kClosed:
        Lose(errno != 0 ? std::string("lost the editor: ") + std::strerror(errno) : "the editor closed the connection");
        return -1;
      case TMessageBuffer::TReceived::kNothing:
        if (received_.Buffered() > 0 && limitMs_ > 0 && GetTicks() - lastReceived_ >= static_cast<uint64_t>(limitMs_)) {
          Lose("the rest of a message did not come within " + std::to_string(limitMs_) + " ms");
          return -1;
        }
        break;
    }
  }
  if (state == TMessageBuffer::TState::kRefused) {
    Lose(refusal);
    return -1;
  }
  return state == TMessageBuffer::TState::kMessage ? tag : -1;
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
