// The debugger's channel to the editor: framed messages over one TCP connection.
#pragma once

#include "base/editor_channel.h"
#include "base/thread.h"
#include "devtools/debugger/channel_framing.h"

#include <atomic>
#include <cstdint>
#include <string>

class TScriptDebugger : public TEditorChannel {
public:
  TScriptDebugger() = default;
  ~TScriptDebugger() override;
  TScriptDebugger(const TScriptDebugger&) = delete;
  TScriptDebugger& operator=(const TScriptDebugger&) = delete;

  /// Connects to the editor within gRemoteTimeoutMs, which also bounds each later message
  /// write as a whole and the wait for the rest of a begun message; false (and logged) when it
  /// cannot, or when the editor is on this machine but run by another user. An editor on
  /// another host is taken with a warning: the channel is plain TCP and lets it run scripts.
  bool Connect(const char* host, int port);
  /// Drops the connection; used too when the editor stops answering.
  void Disconnect() override;

  bool IsConnected() const override { return socket_.load() >= 0; }
  void Send(int32_t tag, const std::string& payload) override;
  void SendData(int32_t tag, const void* data, size_t count) override;
  /// A connection the editor closed (or that failed), a header no editor writes, or the rest of
  /// a message that doesn't come within the limit drops the channel, and the game goes on
  /// without it (ReportSendError tells why). Reads from the socket only while no complete
  /// message is buffered, so a flood of messages waits in the socket.
  int32_t ReceiveMessage(std::string& payload) override;
  /// Logs why the channel was lost, or the last failed Send, if any.
  void ReportSendError() override;
  bool WaitForData(int timeoutMs) override;

  /// Once a frame: takes what the editor sent. "EXIT" ends the process at once with status 0;
  /// a tag that no editor sends the player is logged and dropped.
  void PollInput();

private:
  // Writes one message, dropping the channel when that fails. Caller holds mutex_.
  void WriteOrLose(int32_t tag, const void* data, size_t count);
  // Closes the socket and keeps the first reason for ReportSendError. Caller holds mutex_.
  void Lose(const std::string& reason);
  // Drops the socket and whatever it had delivered. Caller holds mutex_.
  void CloseSocket();

  std::atomic<int> socket_{-1};
  TMutex mutex_;            // the channel's own: writes, the receive buffer, closing
  TMessageBuffer received_;
  uint64_t lastReceived_ = 0;  // GetTicks when the last bytes came
  int limitMs_ = 0;            // gRemoteTimeoutMs at Connect; not positive: no limit
  std::string sendError_;      // the loss or failed Send, logged by ReportSendError
};
