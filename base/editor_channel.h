// The editor channel as the base layer sees it, and the remote mutex that guards its traffic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/service.h"

class TMutex;

/// A four-letter message tag, first letter in the highest byte.
constexpr int32_t MakeTag(const char (&letters)[5]) {
  return static_cast<int32_t>((static_cast<uint32_t>(static_cast<unsigned char>(letters[0])) << 24) |
                              (static_cast<uint32_t>(static_cast<unsigned char>(letters[1])) << 16) |
                              (static_cast<uint32_t>(static_cast<unsigned char>(letters[2])) << 8) |
                              static_cast<uint32_t>(static_cast<unsigned char>(letters[3])));
}

/// A message is the tag's four letters, the payload length (4 bytes little-endian) and the
/// payload. The debugger implements it; start-up installs the one instance.
class TEditorChannel {
public:
  virtual ~TEditorChannel() = default;
  virtual bool IsConnected() const = 0;
  /// Nothing when not connected. A failed write is kept for ReportSendError.
  virtual void Send(int32_t tag, const std::string& payload) = 0;
  /// A message with an empty payload, as Send.
  void SendTag(int32_t tag) { Send(tag, std::string()); }
  /// Nothing when not connected; a failed write is not reported.
  virtual void SendData(int32_t tag, const void* data, size_t count) = 0;
  /// Reads what the socket holds; returns the tag of the next complete message and stores its
  /// payload (an empty one leaves payload as it was), or -1 when none is complete.
  virtual int32_t ReceiveMessage(std::string& payload) = 0;
  /// Logs the last failed Send, if any. Call it only without the remote mutex held.
  virtual void ReportSendError() = 0;
  /// Waits at most timeoutMs for bytes (or the end of the connection) to arrive; false when
  /// nothing came. The base form only yields, for channels that can't wait.
  virtual bool WaitForData(int timeoutMs);
  /// Sends one log line as "LOGM" under the remote mutex, quietly.
  virtual void SendLogLine(const std::string& line);
  /// Drops the connection, so that IsConnected turns false and nobody waits on it again.
  virtual void Disconnect() {}
};

/// The debugger's channel, when an editor started the player; start-up installs it.
extern TServiceSlot<TEditorChannel> gEditorChannel;

/// Serialises the exchanges on the channel: taken after the log mutex, before the channel's
/// own. Whoever holds it must not log. Exists from program load and is never destroyed.
TMutex& GetRemoteMutex();
