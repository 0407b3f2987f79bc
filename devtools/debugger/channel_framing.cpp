// Framing of editor-channel messages over POSIX sockets.
#include "devtools/debugger/channel_framing.h"

#include "base/clock.h"
#include "base/editor_messages.h"

#include <algorithm>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

namespace {

// A peer that takes each piece just in time must not stretch one message without bound, so the
// deadline holds for the whole message.
bool WriteAll(int socket, const char* data, size_t count, uint64_t deadline) {
  while (count > 0) {
    // MSG_NOSIGNAL: a peer that went away must not kill the process with SIGPIPE.
    ssize_t written = send(socket, data, std::min(count, kChannelPiece), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
      pollfd watch{socket, POLLOUT, 0};
      const int left = RemainingMs(deadline);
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

uint32_t ReadWord(const std::string& bytes, size_t at, bool littleEndian) {
  uint32_t word = 0;
  for (int i = 0; i < 4; ++i) {
    uint32_t byte = static_cast<unsigned char>(bytes[at + (littleEndian ? 3 - i : i)]);
    word = (word << 8) | byte;
  }
  return word;
}

}  // namespace

int RemainingMs(uint64_t deadline) {
  if (deadline == kNoDeadline) return -1;
  const uint64_t now = GetTicks();
  return now >= deadline ? 0 : static_cast<int>(std::min<uint64_t>(deadline - now, INT32_MAX));
}

uint64_t DeadlineIn(int limitMs) {
  return limitMs > 0 ? GetTicks() + static_cast<uint64_t>(limitMs) : kNoDeadline;
}

bool WriteMessage(int socket, int32_t tag, const void* data, size_t count, uint64_t deadline) {
  const uint32_t t = static_cast<uint32_t>(tag);
  const uint32_t n = static_cast<uint32_t>(count);
  const char header[8] = {static_cast<char>(t >> 24), static_cast<char>(t >> 16),
                          static_cast<char>(t >> 8),  static_cast<char>(t),
                          static_cast<char>(n),       static_cast<char>(n >> 8),
                          static_cast<char>(n >> 16), static_cast<char>(n >> 24)};
  return WriteAll(socket, header, sizeof header, deadline) &&
         WriteAll(socket, static_cast<const char*>(data), count, deadline);
}

void SendWithoutDelay(int socket) {
  const int on = 1;
  setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

TMessageBuffer::TReceived TMessageBuffer::ReceiveFrom(int socket) {
  const size_t end = bytes_.size();
  bytes_.resize(end + kChannelPiece);
  const ssize_t got = recv(socket, bytes_.data() + end, kChannelPiece, MSG_DONTWAIT);
  const int error = errno;
  bytes_.resize(end + (got > 0 ? static_cast<size_t>(got) : 0));
  if (got > 0) return TReceived::kData;
  errno = got == 0 ? 0 : error;
  if (got < 0 && (error == EAGAIN || error == EWOULDBLOCK || error == EINTR)) return TReceived::kNothing;
  return TReceived::kClosed;
}

TMessageBuffer::TState TMessageBuffer::Take(int32_t& tag, std::string& payload, std::string& refusal) {
  if (!HasHeader()) return TState::kIncomplete;
  const uint32_t word = ReadWord(bytes_, read_, false);
  const uint32_t length = ReadWord(bytes_, read_ + 4, true);
  if (!IsLetterTag(static_cast<int32_t>(word))) {
    refusal = "a message tagged " + TagText(static_cast<int32_t>(word)) + " is no message";
    return TState::kRefused;
  }
  if (length > kMaxEditorMessageBytes) {
    refusal = "a message of " + std::to_string(length) + " bytes is longer than " +
              std::to_string(kMaxEditorMessageBytes);
    return TState::kRefused;
  }
  if (Buffered() - 8 < length) return TState::kIncomplete;
  tag = static_cast<int32_t>(word);
  if (length > 0) payload.assign(bytes_, read_ + 8, length);
  read_ += 8 + length;
  // Taken messages are dropped once they are half the buffer, not one by one from the front.
  if (read_ == bytes_.size()) {
    Clear();
  } else if (read_ > bytes_.size() / 2) {
    bytes_.erase(0, read_);
    read_ = 0;
  }
  return TState::kMessage;
}

void TMessageBuffer::Clear() {
  bytes_.clear();
  read_ = 0;
}
