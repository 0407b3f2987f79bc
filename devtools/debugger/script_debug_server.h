// The editor's end of the channel: listens, takes one player at a time and polls it without
// blocking. For tools and tests; the player itself only connects.
#pragma once

#include "base/thread.h"
#include "devtools/debugger/channel_framing.h"

#include <cstdint>
#include <string>

class TScriptDebugServer {
public:
  /// How long Poll waits for a peer while none is connected.
  static constexpr int kAcceptWaitMs = 300;
  /// Consecutive polls that see a begun message not grow before it is dropped.
  static constexpr int kStallPolls = 100;

  TScriptDebugServer() = default;
  ~TScriptDebugServer();
  TScriptDebugServer(const TScriptDebugServer&) = delete;
  TScriptDebugServer& operator=(const TScriptDebugServer&) = delete;

  /// Listens on host:port (port 0: one the system picks); false, and logged, when the socket
  /// can't be made, bound or listen.
  bool Listen(const char* host, int port);
  /// The port listened on; 0 when not listening.
  int Port() const;
  /// Without a peer: waits up to waitMs for one and takes it. With one: reads what it sent,
  /// without waiting; a lost peer is logged ("disconnected") and the next Poll waits for another.
  void Poll(int waitMs = kAcceptWaitMs);
  /// Polls, then returns the tag of the next complete message (its payload stored; an empty one
  /// leaves payload as it was) or -1. A begun message that stops growing is dropped at the
  /// kStallPolls-th poll that sees it unchanged; a header of fewer than 8 bytes waits.
  int32_t ReceiveMessage(std::string& payload);
  void SendTag(int32_t tag);
  void Send(int32_t tag, const std::string& text);
  void SendBytes(int32_t tag, const void* data, size_t length);
  bool IsConnected() const { return connected_; }
  /// "127.0.0.1:40001", or "getpeername failed".
  std::string GetPeerName() const;

private:
  void Accept(int waitMs);
  void Drop(const char* why);
  void Write(int32_t tag, const void* data, size_t length);

  TMessageBuffer received_;
  int listenSocket_ = -1;
  int peerSocket_ = -1;
  bool connected_ = false;
  TMutex sendMutex_;
  size_t stallSize_ = 0;  // the buffered size the last incomplete polls saw
  int stallCount_ = 0;    // how many of them in a row
};
