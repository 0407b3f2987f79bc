// A script's lines of a 10,000-line file: through the engine's io.open from the editor stand-in
// (with the READ requests per pass), and with stock io.lines on a local copy of it.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <atomic>
#include <cstdio>
#include <string>

#include "base/editor_channel.h"
#include "base/remotefile.h"
#include "data/game/game_database.h"
#include "devtools/debugger/script_debugger.h"
#include "lua/lua_file_overrides.h"
#include "lua/lua_state.h"
#include "tests/support/editor_peer.h"

namespace {

using testsupport::Frame;

constexpr int kLines = 10000;

// Each line is 24 bytes plus the digits of its number, so the whole text is 240,000 + 38,890 =
// 278,890 bytes.
std::string FileText() {
  std::string text;
  for (int i = 0; i < kLines; ++i) text += "line " + std::to_string(i) + " of the bench file\n";
  return text;
}

// Runs the script once per iteration, compiling it each time. The script must return exactly one
// value.
void CountLines(benchmark::State& state, const std::string& code) {
  lua_State* L = GetLuaState();
  for (auto _ : state) {
    if (luaL_dostring(L, code.c_str()) != LUA_OK) {
      state.SkipWithError(lua_tostring(L, -1));
      return;
    }
    // Removes the returned count; otherwise the stack would grow by one slot per iteration.
    lua_pop(L, 1);
  }
  state.counters["lines"] = benchmark::Counter(static_cast<double>(kLines) * state.iterations(), benchmark::Counter::kIsRate);
}

// The %s takes an expression that yields a line iterator, so both benchmarks run the same loop
// over different sources.
const char* const kLinesScript = "local n = 0 for _ in %s do n = n + 1 end return n";

void BM_EngineLinesFromEditor(benchmark::State& state) {
  const std::string text = FileText();
  std::atomic<int> reads{0};
  testsupport::EditorPeer peer;
  peer.Answer([&](const Frame& request) -> std::vector<Frame> {
    // The reply carries a file id and the size of the text; later READ requests name an id, a
    // position and a count.
    if (request.tag == "OPEN") return {{"OPEN", "1;" + std::to_string(text.size()) + ";"}};
    if (request.tag != "READ") return {};
    ++reads;
    int id = 0, position = 0, count = 0;
    sscanf(request.payload.c_str(), "%d;%d;%d;", &id, &position, &count);
    // substr cuts the count at the end of the text: 4096 bytes asked at 278,000 give the last 890.
    // From 278,890 on the answer is empty, and the test also keeps substr from throwing on a
    // position past the end.
    return {{"READ", static_cast<size_t>(position) < text.size() ? text.substr(position, count) : ""}};
  });
  TScriptDebugger debugger;
  if (!debugger.Connect("127.0.0.1", peer.Port())) return state.SkipWithError("no editor stand-in");
  gEditorChannel.Install(&debugger);
  gNetworkFiles = true;
  TQuenvalineGame db;
  db.NewGame();
  InitLua(&db, L"", L"", L"");
  // Comes after InitLua, which sets up the state whose io functions are replaced.
  InstallLuaFileOverrides(GetLuaState());
  char code[200];
  std::snprintf(code, sizeof code, kLinesScript, "io.open('big.txt'):lines()");
  CountLines(state, code);
  state.counters["READs per pass"] = static_cast<double>(reads) / static_cast<double>(state.iterations());
  // The script leaves its opened files to Lua's collector, so Lua is closed while the channel is
  // still installed.
  CloseLua();
  // The channel points to a local debugger and must let go of it before this function returns.
  gEditorChannel.Install(nullptr);
  gNetworkFiles = false;
}
// Real time, because waiting for the editor's replies uses no CPU time of this thread.
BENCHMARK(BM_EngineLinesFromEditor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StockLinesLocal(benchmark::State& state) {
  // A writable array, since mkstemp replaces the X's in place with the name it chose.
  char path[] = "/tmp/quenvaline-lines-XXXXXX";
  const int fd = mkstemp(path);
  FILE* file = fdopen(fd, "w");
  const std::string text = FileText();
  fwrite(text.data(), 1, text.size(), file);
  // Closing writes out what is still buffered, so the script reads the complete file.
  fclose(file);
  TQuenvalineGame db;
  db.NewGame();
  InitLua(&db, L"", L"", L"");
  char code[200];
  std::snprintf(code, sizeof code, kLinesScript, (std::string("io.lines('") + path + "')").c_str());
  CountLines(state, code);
  CloseLua();
  std::remove(path);
}
BENCHMARK(BM_StockLinesLocal)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
