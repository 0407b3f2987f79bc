// Who is at the other end of a connected TCP socket: another host, or a process of this machine
// and its user.
#pragma once

#include <string>

struct sockaddr_storage;

struct TPeerCheck {
  bool accepted = false;
  /// Not on loopback: the caller warns that the channel is open to the network.
  bool remote = false;
  /// Why the peer was refused, for the log.
  std::string refusal;
};

/// A peer on this machine (loopback or one of its own addresses) is accepted only when its
/// socket belongs to this process's user, as the kernel's socket tables tell; a peer on
/// loopback that the tables don't list is refused, since nobody can vouch for it. Another host
/// is accepted: the user named it.
TPeerCheck CheckPeer(int socket);

/// "127.0.0.1:40001" or "::1:40001".
std::string EndpointText(const sockaddr_storage& address);
