// The debugger's channel to the editor: framed messages over one TCP connection.
#pragma once

#include "base/editor_channel.h"
#include "base/thread.h"

#include <atomic>
#include <string>

/// The longest payload taken from the editor; a longer announced length cuts the channel off
/// before a byte of it is buffered. An editor serving a larger file sends its length only and
/// lets it be read piece by piece.
constexpr uint32_t kMaxEditorMessageBytes = 256u << 20;

class TScriptDebugger : public TEditorChannel {
public:
  TScriptDebugger() = default;
  ~TScriptDebugger() override;
  TScriptDebugger(const TScriptDebugger&) = delete;
  TScriptDebugger& operator=(const TScriptDebugger&) = delete;

  /// Connects to the editor within gRemoteTimeoutMs, which also bounds each later message
  /// write as a whole; false (and logged) when it cannot.
  bool Connect(const char* host, int port);
  /// Drops the connection; used too when the editor stops answering.
  void Disconnect() override;

  bool IsConnected() const override { return socket_.load() >= 0; }
  void Send(int32_t tag, const std::string& payload) override;
  void SendData(int32_t tag, const void* data, size_t count) override;
  /// A connection the editor closed (or that failed), or a message longer than
  /// kMaxEditorMessageBytes, is dropped, so IsConnected turns false. Reads from the socket only
  /// while no complete message is buffered, so a flood of messages waits in the socket.
  int32_t ReceiveMessage(std::string& payload) override;
  /// Logs the last failed Send or refused message, if any.
  void ReportSendError() override;
  bool WaitForData(int timeoutMs) override;

private:
  // Returns the socket layer's error text, empty on success. Caller holds mutex_.
  std::string WriteMessage(int32_t tag, const void* data, size_t count);
  // Drops the socket and whatever it had delivered. Caller holds mutex_.
  void CloseSocket();
  // The length of the complete message at read_, or -1. Caller holds mutex_.
  int64_t CompleteMessageLength();

  std::atomic<int> socket_{-1};
  TMutex mutex_;           // the channel's own: writes, the receive buffer, closing
  std::string received_;   // bytes read; those before read_ are taken already
  size_t read_ = 0;
  int writeLimitMs_ = 0;   // gRemoteTimeoutMs at Connect; not positive: no limit
  std::string sendError_;  // the last failed Send or refused message, logged by ReportSendError
};
