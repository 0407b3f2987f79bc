// require, dofile and io.open over game files: the same as stock Lua without the "net" switch,
// and with it, over the editor stand-in on 127.0.0.1.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

#include "base/editor_channel.h"
#include "base/log.h"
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
  const auto reference = testsupport::RunCommand("lua5.3 -e \"dir='" + stock.Path().string() + "'\" -e \"dofile('" +
                                                 kConformance + "') io.write(transcript)\"");
  ASSERT_EQ(reference.exitCode, 0);
  gNetworkFiles = false;
  PlayerState state;
  OpenGraphicsModule(state.L);
  ASSERT_EQ(state.Run("dir = '" + player.Path().string() + "' dofile('" + kConformance + "')"), "");
  EXPECT_EQ(state.Global("transcript"), reference.output);
  EXPECT_NE(reference.output.find("second close false"), std::string::npos) << reference.output;
}

// Serves game files by name; a name it doesn't hold is refused. Reads come over the channel.
class LuaFilesOverTheEditor : public ::testing::Test {
protected:
  void SetUp() override {
    peer_.Answer([this](const Frame& request) -> std::vector<Frame> { return Answer(request); });
    ASSERT_TRUE(debugger_.Connect("127.0.0.1", peer_.Port()));
    gEditorChannel.Install(&debugger_);
    gNetworkFiles = true;
    gRemoteTimeoutMs = 3000;
    InstallLuaFileOverrides(state_.L);
  }
  void TearDown() override {
    gEditorChannel.Install(nullptr);
    gNetworkFiles = false;
    gRemoteTimeoutMs = 10000;
  }

  std::vector<Frame> Answer(const Frame& request) {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(request);
    if (request.tag == "OPEN") {
      const std::string path = request.payload.substr(request.payload.find(';') + 1, std::string::npos);
      const std::string name = path.substr(0, path.size() - 1);
      for (size_t i = 0; i < files_.size(); ++i)
        if (files_[i].first == name) return {{"OPEN", std::to_string(i + 1) + ";" + std::to_string(files_[i].second.size()) + ";"}};
      return {{"OPEN", ""}};
    }
    if (request.tag != "READ") return {};
    int id = 0, position = 0, count = 0;
    sscanf(request.payload.c_str(), "%d;%d;%d;", &id, &position, &count);
    const std::string& content = files_.at(static_cast<size_t>(id - 1)).second;
    return {{"READ", static_cast<size_t>(position) < content.size() ? content.substr(position, count) : ""}};
  }
  void Serve(const std::string& name, const std::string& content) {
    std::lock_guard<std::mutex> lock(mutex_);
    files_.emplace_back(name, content);
  }
  std::vector<Frame> Requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  void Expect(const std::string& code) { state_.Expect(code); }

  std::mutex mutex_;
  std::vector<std::pair<std::string, std::string>> files_;
  std::vector<Frame> requests_;
  testsupport::EditorPeer peer_;
  TScriptDebugger debugger_;
  PlayerState state_;
};

TEST_F(LuaFilesOverTheEditor, RequireFindsGameModulesFirst) {
  Serve("socket.lua", "return 'the game socket'");
  Serve("x.lua", "x");
  Serve("broken.lua", "return = 1");
  Serve("nonewline.lua", "return 'last line'");
  state_.Run("binary = string.dump(function() return 1 end)");
  Serve("binary.lua", state_.Global("binary"));
  Expect("assert(require('socket') == 'the game socket')");
  Expect("assert(require('nonewline') == 'last line')");
  Expect("local ok, e = pcall(require, 'x') assert(not ok and e:find(\"\\n\\tno file 'x'\", 1, true), e)");
  Expect("local ok, e = pcall(require, 'broken') assert(not ok and e:find(\"error loading module 'broken':\\n\\tbroken:1:\", 1, true), e)");
  Expect("local ok, e = pcall(require, 'binary') assert(not ok and e:find(\"attempt to load a binary chunk (mode is 't')\", 1, true), e)");
  // Dots stay in the file name.
  Expect("local ok, e = pcall(require, 'a.b') assert(not ok and e:find(\"no file 'a.b'\", 1, true), e)");
  bool askedForDottedName = false;
  for (const Frame& request : Requests()) askedForDottedName |= request.payload.find("a.b.lua;") != std::string::npos;
  EXPECT_TRUE(askedForDottedName);
}

TEST_F(LuaFilesOverTheEditor, DofileRunsTheGameFileAndReturnsNothing) {
  Serve("scripts/a.lua", "ran = (ran or 0) + 1 return 1, 2");
  Serve("scripts/bad.lua", "this is not lua");
  state_.Run("binary = string.dump(function() ran = 'bytecode' end)");
  Serve("scripts/binary.lua", state_.Global("binary"));
  Expect("assert(select('#', dofile(localResourcesDir .. '/scripts/a.lua')) == 0 and ran == 1)");
  Expect("dofile('/scripts/a.lua') assert(ran == 2)");
  testsupport::TLogCapture log;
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
    local count = 0
    for line in io.open(')" + dir + R"(/savedata0/slot.txt'):lines() do count = count + 1 end
    assert(count == 2, count)
    local closed, why = io.stdout:close()
    assert(closed == nil and why == 'cannot close standard file', why)
  )");
  EXPECT_EQ(testsupport::ReadFileBytes(local.File("savedata0/slot.txt")), "x\ny\n");
  std::string tags;
  // Each open is also logged, and the log goes to the editor too.
  for (const Frame& request : Requests())
    if (request.tag != "LOGM") tags += request.tag + " ";
  EXPECT_EQ(tags, "OPEN READ CLOS OPEN READ CLOS OPEN READ CLOS OPEN ");
}

TEST_F(LuaFilesOverTheEditor, LinesOfABigFileReadInBlocks) {
  std::string content;
  for (int i = 0; i < 10000; ++i) content += "line " + std::to_string(i) + "\n";
  Serve("big.txt", content);
  Expect("local n = 0 for line in io.open('big.txt'):lines() do assert(line == 'line ' .. n) n = n + 1 end assert(n == 10000)");
  size_t reads = 0;
  for (const Frame& request : Requests()) reads += request.tag == "READ";
  EXPECT_LE(reads, content.size() / 4096 + 2);
}

TEST(LuaFilesInstall, OnlyTheNetSwitchInstallsThem) {
  for (bool net : {false, true}) {
    gNetworkFiles = net;
    PlayerState state;
    lua_getglobal(state.L, "dofile");
    const lua_CFunction stockDofile = lua_tocfunction(state.L, -1);
    lua_pop(state.L, 1);
    OpenGraphicsModule(state.L);
    lua_getglobal(state.L, "dofile");
    EXPECT_EQ(lua_tocfunction(state.L, -1) != stockDofile, net);
    lua_pop(state.L, 1);
    EXPECT_EQ(state.Run("assert(#package.searchers == " + std::string(net ? "5" : "4") + ")"), "");
  }
  gNetworkFiles = false;
}

}  // namespace
