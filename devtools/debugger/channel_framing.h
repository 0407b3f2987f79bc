// The editor channel's framing, shared by both ends: the header, bounded writes and the
// receive buffer that cuts whole messages out of the byte stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

/// The most handed to the socket in one send or taken in one receive.
constexpr size_t kChannelPiece = 8192;

/// The longest payload taken from the peer; a longer announced length is refused before a byte
/// of it is buffered. An editor serving a larger file sends its length only and lets it be read
/// piece by piece.
constexpr uint32_t kMaxEditorMessageBytes = 256u << 20;

constexpr uint64_t kNoDeadline = UINT64_MAX;

/// GetTicks at limitMs from now; kNoDeadline when limitMs is not positive.
uint64_t DeadlineIn(int limitMs);
/// Milliseconds left until deadline as poll takes them: at least 0, -1 for no deadline.
int RemainingMs(uint64_t deadline);

/// Writes the header (tag first letter first, length little-endian) and then the payload, each
/// in sends of at most kChannelPiece, before the deadline. False with errno set; nothing more is
/// written after a failed part, since the stream is out of step then.
bool WriteMessage(int socket, int32_t tag, const void* data, size_t count, uint64_t deadline);

/// Sends each write at once: a header and its payload written apart would otherwise wait for
/// the peer's delayed acknowledgement, some 40 ms an exchange.
void SendWithoutDelay(int socket);

/// Bytes received and not yet taken as messages.
class TMessageBuffer {
public:
  enum class TState { kMessage, kIncomplete, kRefused };
  enum class TReceived { kData, kNothing, kClosed };
  /// One receive of at most kChannelPiece that does not wait, appended; kClosed with errno set
  /// (0 when the peer closed the connection in order).
  TReceived ReceiveFrom(int socket);
  /// Takes the next whole message: its tag, and its payload unless it is empty (then payload
  /// keeps what it held). kRefused, with the reason, for a header no peer of ours writes: a tag
  /// that is not four ASCII letters or a length over kMaxEditorMessageBytes.
  TState Take(int32_t& tag, std::string& payload, std::string& refusal);
  /// Bytes of an incomplete message (0 when none is begun).
  size_t Buffered() const { return bytes_.size() - read_; }
  /// True once 8 header bytes are in.
  bool HasHeader() const { return Buffered() >= 8; }
  void Clear();

private:
  std::string bytes_;  // those before read_ are taken already
  size_t read_ = 0;
};
