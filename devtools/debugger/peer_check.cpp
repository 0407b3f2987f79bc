// The peer's owner from /proc/net/tcp and tcp6: the row whose local end is our peer and whose
// remote end is us is the peer's own socket, and its uid column is the user who made it.
#include "devtools/debugger/peer_check.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// An address as IPv6 (IPv4 mapped into it) and a port.
struct TEndpoint {
  std::array<unsigned char, 16> address{};
  unsigned port = 0;
  bool operator==(const TEndpoint&) const = default;
};

std::optional<TEndpoint> FromSockaddr(const sockaddr_storage& storage) {
  TEndpoint end;
  if (storage.ss_family == AF_INET) {
    const auto& in = reinterpret_cast<const sockaddr_in&>(storage);
    end.address[10] = end.address[11] = 0xFF;
    std::memcpy(end.address.data() + 12, &in.sin_addr, 4);
    end.port = ntohs(in.sin_port);
    return end;
  }
  if (storage.ss_family == AF_INET6) {
    const auto& in6 = reinterpret_cast<const sockaddr_in6&>(storage);
    std::memcpy(end.address.data(), &in6.sin6_addr, 16);
    end.port = ntohs(in6.sin6_port);
    return end;
  }
  return std::nullopt;
}

bool IsLoopback(const TEndpoint& end) {
  static constexpr unsigned char kLoopback6[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  static constexpr unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  if (std::memcmp(end.address.data(), kLoopback6, 16) == 0) return true;
  return std::memcmp(end.address.data(), kMapped, 12) == 0 && end.address[12] == 127;
}

// "0100007F:9C41" or 32 hex digits and a port, as the kernel prints them: each 32-bit word of
// the address in the machine's own byte order.
std::optional<TEndpoint> ParseTableEndpoint(const std::string& text) {
  const size_t colon = text.find(':');
  if (colon != 8 && colon != 32) return std::nullopt;
  TEndpoint end;
  unsigned char* words = colon == 8 ? end.address.data() + 12 : end.address.data();
  if (colon == 8) end.address[10] = end.address[11] = 0xFF;
  for (size_t i = 0; i < colon; i += 8) {
    char* stop = nullptr;
    const std::string digits = text.substr(i, 8);
    const uint32_t word = static_cast<uint32_t>(std::strtoul(digits.c_str(), &stop, 16));
    if (*stop != 0) return std::nullopt;
    std::memcpy(words + i / 2, &word, 4);
  }
  char* stop = nullptr;
  end.port = static_cast<unsigned>(std::strtoul(text.c_str() + colon + 1, &stop, 16));
  if (*stop != 0) return std::nullopt;
  return end;
}

// The uid of the socket whose local end is `local` and remote end is `remote`.
std::optional<long> FindOwner(const TEndpoint& local, const TEndpoint& remote) {
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream in(table);
    std::string line;
    std::getline(in, line);  // the column names
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string slot, localText, remoteText, state, queues, timer, retransmits;
      long uid = -1;
      if (!(fields >> slot >> localText >> remoteText >> state >> queues >> timer >> retransmits >> uid)) continue;
      const auto l = ParseTableEndpoint(localText), r = ParseTableEndpoint(remoteText);
      if (l && r && *l == local && *r == remote) return uid;
    }
  }
  return std::nullopt;
}

}  // namespace

std::string EndpointText(const sockaddr_storage& storage) {
  char text[INET6_ADDRSTRLEN] = "?";
  unsigned port = 0;
  if (storage.ss_family == AF_INET) {
    const auto& in = reinterpret_cast<const sockaddr_in&>(storage);
    inet_ntop(AF_INET, &in.sin_addr, text, sizeof text);
    port = ntohs(in.sin_port);
  } else if (storage.ss_family == AF_INET6) {
    const auto& in6 = reinterpret_cast<const sockaddr_in6&>(storage);
    inet_ntop(AF_INET6, &in6.sin6_addr, text, sizeof text);
    port = ntohs(in6.sin6_port);
  }
  return std::string(text) + ":" + std::to_string(port);
}

TPeerCheck CheckPeer(int socket) {
  TPeerCheck check;
  sockaddr_storage ours{}, theirs{};
  socklen_t oursLength = sizeof ours, theirsLength = sizeof theirs;
  if (getsockname(socket, reinterpret_cast<sockaddr*>(&ours), &oursLength) != 0 ||
      getpeername(socket, reinterpret_cast<sockaddr*>(&theirs), &theirsLength) != 0) {
    check.refusal = std::string("the peer's address is unknown: ") + std::strerror(errno);
    return check;
  }
  const auto local = FromSockaddr(ours), peer = FromSockaddr(theirs);
  if (!local || !peer) {
    check.refusal = "the peer is not on TCP/IP";
    return check;
  }
  const std::string where = EndpointText(theirs);
  // A connection to a free port of the ephemeral range can meet itself (a simultaneous open):
  // the player then hears its own log as an editor's messages and sends them back for ever.
  if (*local == *peer) {
    check.refusal = "the channel at " + where + " is the player's own socket";
    return check;
  }
  const std::optional<long> owner = FindOwner(*peer, *local);
  check.remote = !IsLoopback(*peer);
  const long user = static_cast<long>(geteuid());
  if (owner ? *owner == user : check.remote) {
    check.accepted = true;
    return check;
  }
  if (!owner) {
    check.refusal = "nothing tells who runs the editor at " + where;
    return check;
  }
  check.refusal = "the editor at " + where + " runs as user " + std::to_string(*owner) + ", not as this player's user " +
                  std::to_string(user);
  return check;
}
