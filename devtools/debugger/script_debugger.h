// The debugger's channel to the editor: framed messages over one TCP connection.
#pragma once

#include "base/editor_channel.h"
#include "base/thread.h"

#include <atomic>
#include <string>

class TScriptDebugger : public TEditorChannel {
public:
  TScriptDebugger() = default;
  ~TScriptDebugger() override;
  TScriptDebugger(const TScriptDebugger&) = delete;
  TScriptDebugger& operator=(const TScriptDebugger&) = delete;

  /// Connects to the editor; false (and logged) when it cannot.
  bool Connect(const char* host, int port);
  /// Drops the connection; used too when the editor stops answering.
  void Disconnect() override;

  bool IsConnected() const override { return socket_.load() >= 0; }
  void Send(int32_t tag, const std::string& payload) override;
  void SendData(int32_t tag, const void* data, size_t count) override;
  /// A connection the editor closed (or that failed) is dropped, so IsConnected turns false.
  int32_t ReceiveMessage(std::string& payload) override;
  void ReportSendError() override;
  bool WaitForData(int timeoutMs) override;

private:
  // Returns the socket layer's error text, empty on success. Caller holds mutex_.
  std::string WriteMessage(int32_t tag, const void* data, size_t count);
  void CloseSocket();

  std::atomic<int> socket_{-1};
  TMutex mutex_;           // the channel's own: writes, the receive buffer, closing
  std::string received_;   // bytes read but not yet taken as messages
  std::string sendError_;  // the last failed Send, logged by ReportSendError
};
