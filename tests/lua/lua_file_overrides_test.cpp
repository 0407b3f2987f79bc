// require, dofile and io.open over game files: the same as stock Lua without the "net" switch,
// and with it, over the editor stand-in on 127.0.0.1.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/editor_channel.h"
#include "base/remotefile.h"
#include "devtools/debugger/script_debugger.h"
#include "lua/graphics_module.h"
#include "lua/lua_file_overrides.h"
#include "tests/lua/script_state.h"
#include "tests/support/editor_peer.h"
#include "tests/support/log_capture.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

namespace {

using testsupport::Frame;

// The player's Lua state for a game whose local resources directory is "/res/dir".
class PlayerState : public luatest::TScriptState {
public:
  PlayerState() : TScriptState(L"/res/dir") {}
};

const std::string kConformance = testsupport::SourceDir() + "/tests/lua/file_conformance.lua";

TEST(LuaFilesWithoutNet, TheConformanceScriptPrintsWhatStockLuaPrints) {
  testsupport::TempDir stock, player;
  // Both -e chunks run in one Lua state, so the script sees dir and leaves transcript for the
  // final write. Each side works in its own temporary directory, so neither run finds files left
  // by the other.
  const auto reference = testsupport::RunCommand("lua5.3 -e \"dir='" + stock.Path().string() + "'\" -e \"dofile('" +
                                                 kConformance + "') io.write(transcript)\"");
  ASSERT_EQ(reference.exitCode, 0);
  // Must be off before OpenGraphicsModule, which installs the overrides according to this switch.
  gNetworkFiles = false;
  PlayerState state;
  OpenGraphicsModule(state.L);
  ASSERT_EQ(state.Run("dir = '" + player.Path().string() + "' dofile('" + kConformance + "')"), "");
  EXPECT_EQ(state.Global("transcript"), reference.output);
  // Two empty transcripts would also be equal, so this makes sure that the script really got as
  // far as its double close.
  EXPECT_NE(reference.output.find("second close false"), std::string::npos) << reference.output;
}

// Serves game files by name; a name it doesn't hold is refused. Reads come over the channel.
class LuaFilesOverTheEditor : public ::testing::Test {
protected:
  // The answers are set before the connection is made, so no request can arrive without a handler.
  // If the connection fails, the assertion leaves SetUp early; the test body is then skipped but
  // TearDown still runs.
  void SetUp() override {
    peer_.Answer([this](const Frame& request) -> std::vector<Frame> { return Answer(request); });
    ASSERT_TRUE(debugger_.Connect("127.0.0.1", peer_.Port()));
    gEditorChannel.Install(&debugger_);
    gNetworkFiles = true;
    gRemoteTimeoutMs = 3000;
    InstallLuaFileOverrides(state_.L);
  }
  void TearDown() override {
    // The channel holds a pointer to debugger_, so it is cleared before the members are destroyed.
    // The switch and the timeout are globals that would otherwise carry over into later tests.
    gEditorChannel.Install(nullptr);
    gNetworkFiles = false;
    gRemoteTimeoutMs = 10000;
  }

  // Plays the editor's side of the protocol. An OPEN is answered with a handle and the size, a
  // READ with a piece of the content, and other messages, such as CLOS, are recorded but get no
  // reply.
  std::vector<Frame> Answer(const Frame& request) {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(request);
    if (request.tag == "OPEN") {
      // The name stands between the first semicolon and the closing one: a payload ending in
      // ";a.b.lua;" gives "a.b.lua". It must equal a served name exactly, so the engine has to
      // strip directory prefixes before it asks.
      const std::string path = request.payload.substr(request.payload.find(';') + 1, std::string::npos);
      const std::string name = path.substr(0, path.size() - 1);
      for (size_t i = 0; i < files_.size(); ++i)
        if (files_[i].first == name) return {{"OPEN", std::to_string(i + 1) + ";" + std::to_string(files_[i].second.size()) + ";"}};
      // An empty payload is the refusal, which Lua sees as a missing file.
      return {{"OPEN", ""}};
    }
    if (request.tag != "READ") return {};
    int id = 0, position = 0, count = 0;
    sscanf(request.payload.c_str(), "%d;%d;%d;", &id, &position, &count);
    // Handles are the index plus one, so the first served file has handle 1. Files are added but
    // not removed, which keeps handles valid for the whole test.
    const std::string& content = files_.at(static_cast<size_t>(id - 1)).second;
    // A read at or past the end gives an empty payload, as substr would throw for a position
    // beyond the size. A count that reaches past the end is cut short by substr itself.
    return {{"READ", static_cast<size_t>(position) < content.size() ? content.substr(position, count) : ""}};
  }
  void Serve(const std::string& name, const std::string& content) {
    std::lock_guard<std::mutex> lock(mutex_);
    files_.emplace_back(name, content);
  }
  // Returns a copy, so the caller can go through it without the lock while further requests are
  // recorded.
  std::vector<Frame> Requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  void Expect(const std::string& code) { state_.Expect(code); }

  // Members are destroyed in reverse order: the Lua state goes before the debugger and the peer,
  // and the peer before the mutex and the lists that its answers use.
  std::mutex mutex_;
  std::vector<std::pair<std::string, std::string>> files_;
  std::vector<Frame> requests_;
  testsupport::EditorPeer peer_;
  TScriptDebugger debugger_;
  PlayerState state_;
};

TEST_F(LuaFilesOverTheEditor, RequireFindsGameModulesFirst) {
  Serve("socket.lua", "return 'the game socket'");
  // Served, yet expected below to be reported as not found: a file of this single byte does not
  // even reach the syntax error that broken.lua gives.
  Serve("x.lua", "x");
  Serve("broken.lua", "return = 1");
  Serve("nonewline.lua", "return 'last line'");
  // Bytecode made by the same Lua, so the refusal below comes from the text-only load mode and not
  // from a version mismatch.
  state_.Run("binary = string.dump(function() return 1 end)");
  Serve("binary.lua", state_.Global("binary"));
  Expect("assert(require('socket') == 'the game socket')");
  Expect("assert(require('nonewline') == 'last line')");
  Expect("local ok, e = pcall(require, 'x') assert(not ok and e:find(\"\\n\\tno file 'x'\", 1, true), e)");
  Expect("local ok, e = pcall(require, 'broken') assert(not ok and e:find(\"error loading module 'broken':\\n\\tbroken:1:\", 1, true), e)");
  Expect("local ok, e = pcall(require, 'binary') assert(not ok and e:find(\"attempt to load a binary chunk (mode is 't')\", 1, true), e)");
  // Dots stay in the file name.
  Expect("local ok, e = pcall(require, 'a.b') assert(not ok and e:find(\"no file 'a.b'\", 1, true), e)");
  // The error text alone would not show which file was asked for. Stock searchers turn the dot
  // into a directory separator, which would ask for a/b.lua.
  bool askedForDottedName = false;
  for (const Frame& request : Requests()) askedForDottedName |= request.payload.find("a.b.lua;") != std::string::npos;
  EXPECT_TRUE(askedForDottedName);
}

TEST_F(LuaFilesOverTheEditor, DofileRunsTheGameFileAndReturnsNothing) {
  Serve("scripts/a.lua", "ran = (ran or 0) + 1 return 1, 2");
  Serve("scripts/bad.lua", "this is not lua");
  state_.Run("binary = string.dump(function() ran = 'bytecode' end)");
  Serve("scripts/binary.lua", state_.Global("binary"));
  // The script returns two values, but dofile must pass on none. The peer holds only
  // "scripts/a.lua", so this call shows that the resources directory is stripped, and the next one
  // that a leading slash is too.
  Expect("assert(select('#', dofile(localResourcesDir .. '/scripts/a.lua')) == 0 and ran == 1)");
  Expect("dofile('/scripts/a.lua') assert(ran == 2)");
  testsupport::TLogCapture log;
  // None of the three failures may raise, since that would fail the chunk: they are logged
  // instead. The counter still at 2 shows that the bytecode did not run either.
  Expect("dofile('scripts/bad.lua') dofile('scripts/missing.lua') dofile('scripts/binary.lua') assert(ran == 2)");
  EXPECT_NE(log.Bytes().find("Failed to run string in Lua"), std::string::npos);
  EXPECT_NE(log.Bytes().find("attempt to load a binary chunk (mode is 't')"), std::string::npos);
}

TEST_F(LuaFilesOverTheEditor, OpenRoutesRelativePathsToTheEditor) {
  Serve("scripts/three.txt", "one\ntwo\nthree\n");
  testsupport::TempDir local;
  std::filesystem::create_directories(local.Path() / "savedata0");
  testsupport::WriteFileBytes(local.File("plain.txt"), "fopen's");
  const std::string dir = local.Path().string();
  // Several results differ from stock Lua and are pinned here: seek returns nothing and leaves the
  // position alone, so the next read(4) still gives "one\n"; a read at the end gives '' where
  // stock gives nil; read wants a number for a remote file; and write to a savegame stores just
  // its first argument. Absolute paths outside the resources directory go to the local disk.
  Expect(R"(
    local seen = {}
    for _, path in ipairs{'scripts/three.txt', './scripts/three.txt'} do
      local f = assert(io.open(path))
      for line in f:lines() do seen[#seen + 1] = line end
      assert(f:close() == true)
      local ok, e = pcall(f.close, f)
      assert(not ok and e:find('attempt to use a closed file'), e)
    end
    assert(table.concat(seen, ',') == 'one,two,three,one,two,three', table.concat(seen, ','))
    local f = io.open('scripts/three.txt')
    assert(select('#', f:seek('set', 5)) == 0)
    assert(f:read(4) == 'one\n' and f:read(-3) == '' and f:read(100) == 'two\nthree\n' and f:read(1) == '')
    local ok, e = pcall(f.read, f, 'l')
    assert(not ok and e:find('number expected'), e)
    f:close()
    local missing, message, code = io.open('scripts/missing.txt')
    assert(missing == nil and message == 'scripts/missing.txt: No such file or directory' and code == 2, message)
    assert(io.open(')" + dir + R"(/plain.txt'):read('a') == "fopen's")
    local saved = assert(io.open(')" + dir + R"(/savedata0/slot.txt', 'w'))
    assert(saved:write('a', 'b') == 'b')
    saved:close()
    assert(io.open(')" + dir + R"(/savedata0/slot.txt'):read(10) == 'a')
    saved = io.open(')" + dir + R"(/savedata0/slot.txt', 'w')
    saved:write('x\ny\n')
    saved:close()
  )");
  // Opening with 'w' again replaced the earlier 'a' instead of adding to it.
  EXPECT_EQ(testsupport::ReadFileBytes(local.File("savedata0/slot.txt")), "x\ny\n");
  std::string tags;
  // Each open is also logged, and the log goes to the editor too.
  for (const Frame& request : Requests())
    if (request.tag != "LOGM") tags += request.tag + " ";
  // The 14 bytes of three.txt arrive in one READ, which serves all later reads of that handle. The
  // last OPEN is the refused missing.txt, and the local files cause no messages.
  EXPECT_EQ(tags, "OPEN READ CLOS OPEN READ CLOS OPEN READ CLOS OPEN ");
}

// The lines of each file beside stock Lua's: a remote file gives the same lines, a local one
// (a savegame) one more, empty, line after a last newline, its end being seen only by a read.
TEST_F(LuaFilesOverTheEditor, LinesOfRemoteAndLocalFilesBesideStockLua) {
  testsupport::TempDir local;
  std::filesystem::create_directories(local.Path() / "savedata0");
  const struct {
    const char* name;
    std::string content;
  } files[] = {{"three.txt", "one\ntwo\nthree\n"}, {"open.txt", "one\ntwo"}, {"empty.txt", ""}, {"blank.txt", "\n\n"}};
  const std::string join = "local t = {} for line in f:lines() do t[#t + 1] = '[' .. line .. ']' end io.write(table.concat(t))";
  for (const auto& file : files) {
    Serve(file.name, file.content);
    const std::string path = local.File("savedata0/" + std::string(file.name));
    testsupport::WriteFileBytes(path, file.content);
    const auto stock = testsupport::RunCommand("lua5.3 -e \"f = io.open('" + path + "') " + join + "\"");
    ASSERT_EQ(stock.exitCode, 0);
    // Same loop as the stock run, but the text is kept in a global because io.write would send it
    // to the test's own output.
    const std::string collect = "local t = {} for line in f:lines() do t[#t + 1] = '[' .. line .. ']' end result = table.concat(t)";
    Expect("f = io.open('" + std::string(file.name) + "') " + collect);
    EXPECT_EQ(state_.Global("result"), stock.output) << "remote " << file.name;
    Expect("f = io.open('" + path + "') " + collect);
    const bool endsWithNewline = file.content.empty() || file.content.back() == '\n';
    // For "one\ntwo\nthree\n" stock gives [one][two][three] and the local file adds []. For
    // "one\ntwo" both are the same, and the empty file gives nothing in stock but one [] locally.
    EXPECT_EQ(state_.Global("result"), stock.output + (endsWithNewline ? "[]" : "")) << "local " << file.name;
  }
  // The line goes to Lua as a zero-terminated text.
  Serve("zero.txt", std::string("a\0b\nc", 5));
  // The b after the zero is lost, but the next line still starts correctly at c.
  Expect("local f = io.open('zero.txt') local it = f:lines() assert(it() == 'a' and it() == 'c' and it() == nil)");
}

// A remote file can only be read: a write fails as io's writes fail. Closing frees an engine
// file and refuses a closed handle; collecting one frees it too.
TEST_F(LuaFilesOverTheEditor, WritesToRemoteFilesFailAndHandlesCloseOnce) {
  Serve("notes.txt", "read only");
  testsupport::TempDir local;
  const std::string plain = local.File("plain.txt");
  testsupport::WriteFileBytes(plain, "x");
  // The failed write returns nil, a message and code 30 instead of raising, and the handle can
  // still be read afterwards. The second handle is a local file, so both kinds go through the same
  // double close.
  Expect(R"(
    local f = assert(io.open('notes.txt'))
    local ok, message, code = f:write('lost')
    assert(ok == nil and message == 'Read-only file system' and code == 30, tostring(message))
    assert(f:read(4) == 'read')
    assert(f:close() == true)
    local c = assert(io.open(')" + plain + R"('))
    assert(c:close() == true and io.type(c) == 'closed file')
    for _, handle in ipairs{f, c} do
      local closed, e = pcall(handle.close, handle)
      assert(not closed and e:find('attempt to use a closed file'), e)
    end
  )");
  // Nothing keeps this handle once the chunk ends, so only the collector can close it.
  Expect("io.open('notes.txt')");
  Expect("collectgarbage() collectgarbage()");
  // The peer records a message once its thread has read it.
  int opens = 0, closes = 0;
  // A CLOS gets no reply, so Lua goes on before the peer has recorded it. Waits up to about two
  // seconds and stops as soon as both closes are there.
  for (int attempt = 0; attempt < 200 && closes < 2; ++attempt) {
    if (attempt) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Requests gives the whole history each time, so the counts start again from zero.
    opens = closes = 0;
    for (const Frame& request : Requests()) {
      opens += request.tag == "OPEN";
      closes += request.tag == "CLOS";
    }
  }
  // Both opens are of notes.txt, as plain.txt is opened locally.
  EXPECT_EQ(opens, 2);
  EXPECT_EQ(closes, 2) << "the collected handle's file was not closed";
}

// The standard files close like any other file: in a child, since the test's own stdout goes.
TEST_F(LuaFilesOverTheEditor, ClosingStdoutClosesIt) {
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // Checks the handle's state in Lua first, then that descriptor 1 is really gone from the
    // process. _exit ends the child without running the parent's test cleanup or flushing buffers
    // copied by the fork.
    const bool closed = state_.Run("assert(io.stdout:close() == true and io.type(io.stdout) == 'closed file')").empty();
    _exit(closed && fcntl(1, F_GETFD) == -1 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child killed by a signal fails here too, since its exit status would mean nothing.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(LuaFilesOverTheEditor, LinesOfABigFileReadInBlocks) {
  std::string content;
  for (int i = 0; i < 10000; ++i) content += "line " + std::to_string(i) + "\n";
  Serve("big.txt", content);
  // Comparing each line with its number also catches a line that is split or lost where two blocks
  // meet.
  Expect("local n = 0 for line in io.open('big.txt'):lines() do assert(line == 'line ' .. n) n = n + 1 end assert(n == 10000)");
  size_t reads = 0;
  for (const Frame& request : Requests()) reads += request.tag == "READ";
  // The content is 98890 bytes, so the limit is 24 + 2 = 26 reads for 10000 lines. No waiting is
  // needed, because each READ is recorded before its answer is sent.
  EXPECT_LE(reads, content.size() / 4096 + 2);
}

TEST(LuaFilesInstall, OnlyTheNetSwitchInstallsThem) {
  for (bool net : {false, true}) {
    // Set before the module is opened, and no editor is needed because no file is opened.
    gNetworkFiles = net;
    PlayerState state;
    lua_getglobal(state.L, "dofile");
    // Taken before OpenGraphicsModule, so that the later comparison shows whether dofile was
    // replaced.
    const lua_CFunction stockDofile = lua_tocfunction(state.L, -1);
    lua_pop(state.L, 1);
    OpenGraphicsModule(state.L);
    lua_getglobal(state.L, "dofile");
    EXPECT_EQ(lua_tocfunction(state.L, -1) != stockDofile, net);
    lua_pop(state.L, 1);
    // Stock Lua 5.3 has four searchers; the overrides add one for game modules.
    EXPECT_EQ(state.Run("assert(#package.searchers == " + std::string(net ? "5" : "4") + ")"), "");
  }
  gNetworkFiles = false;
}

}  // namespace
