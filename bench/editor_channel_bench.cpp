// The editor channel's receive path: a burst of small messages taken one by one against one
// plain recv of the same bytes, and the processor a remote read spends waiting for its answers.
#include "base/editor_channel.h"
#include "base/editor_messages.h"
#include "base/remotefile.h"
#include "devtools/debugger/script_debugger.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

constexpr int kBurst = 10000;

// A loopback connection: the editor's accepted socket, and the player's end connected to it.
struct Connection {
  Connection() {
    listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    bind(listener, reinterpret_cast<sockaddr*>(&address), size);
    listen(listener, 1);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    port = ntohs(address.sin_port);
    player.Connect("127.0.0.1", port);
    editor = accept(listener, nullptr, nullptr);
    const int buffer = 1 << 20;
    setsockopt(editor, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
  }
  ~Connection() {
    close(editor);
    close(listener);
  }
  int Port() const { return port; }
  int listener = -1, editor = -1, port = 0;
  TScriptDebugger player;
};

// 10,000 frames of 16 bytes: the header and 8 bytes of payload.
std::string Burst() {
  std::string bytes;
  for (int i = 0; i < kBurst; ++i) bytes += std::string("LOGM") + std::string("\x08\0\0\0", 4) + "payload!";
  return bytes;
}

void BM_ReceiveMessageBurst(benchmark::State& state) {
  Connection c;
  const std::string burst = Burst();
  std::string payload;
  for (auto _ : state) {
    send(c.editor, burst.data(), burst.size(), 0);
    for (int taken = 0; taken < kBurst;)
      if (c.player.ReceiveMessage(payload) != -1) ++taken;
  }
  state.SetItemsProcessed(state.iterations() * kBurst);
}
BENCHMARK(BM_ReceiveMessageBurst);

// The floor: the same bytes through plain recv calls on a loopback connection.
void BM_RecvSameBytes(benchmark::State& state) {
  Connection c;
  const int port = c.Port();
  const int reader = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  connect(reader, reinterpret_cast<sockaddr*>(&address), sizeof address);
  const int writer = accept(c.listener, nullptr, nullptr);
  const int buffer = 1 << 20;
  setsockopt(writer, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
  const std::string burst = Burst();
  std::string into(burst.size(), '\0');
  for (auto _ : state) {
    send(writer, burst.data(), burst.size(), 0);
    for (size_t got = 0; got < into.size();) {
      const ssize_t n = recv(reader, into.data() + got, into.size() - got, 0);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    benchmark::DoNotOptimize(into.data());
  }
  state.SetItemsProcessed(state.iterations() * kBurst);
  close(writer);
  close(reader);
}
BENCHMARK(BM_RecvSameBytes);

// A 4 MiB file read over the channel in answers of 8192 bytes, each after a millisecond: the
// reading thread's processor time against the time it waited.
void BM_RemoteReadWaits(benchmark::State& state) {
  Connection c;
  gEditorChannel.Install(&c.player);
  gNetworkFiles = true;
  std::thread editor([&] {
    const std::string answer = std::string("READ") + std::string("\x00\x20\0\0", 4) + std::string(8192, 'r');
    char header[8];
    while (recv(c.editor, header, 8, MSG_WAITALL) == 8) {
      const uint32_t length = static_cast<unsigned char>(header[4]) | static_cast<unsigned char>(header[5]) << 8;
      std::string body(length, '\0');
      if (length > 0) recv(c.editor, body.data(), length, MSG_WAITALL);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      send(c.editor, answer.data(), answer.size(), MSG_NOSIGNAL);
    }
  });
  std::string buffer(8192, '\0');
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    rusage before{}, after{};
    getrusage(RUSAGE_THREAD, &before);
    const auto start = std::chrono::steady_clock::now();
    for (int position = 0; position < (4 << 20); position += 8192)
      RemoteRead(1, position, buffer.data(), buffer.size());
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    getrusage(RUSAGE_THREAD, &after);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    cpu += seconds(after.ru_utime) - seconds(before.ru_utime) + seconds(after.ru_stime) - seconds(before.ru_stime);
  }
  state.counters["core_share"] = wall > 0 ? cpu / wall : 0;
  shutdown(c.editor, SHUT_RDWR);
  editor.join();
  gNetworkFiles = false;
  gEditorChannel.Install(nullptr);
}
BENCHMARK(BM_RemoteReadWaits)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
