// A game's scripts in the state the player builds for them: every way out of the game's folder
// and the player's folders refused with a message and a log line, every allowed use as lua5.3
// has it.
#include "lua/lua_confinement.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "assets/particles/particles.h"
#include "base/path_policy.h"
#include "lua/lua_particles.h"
#include "tests/commands/commands_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

// root/game is the game's folder and the working directory; data, saves and cache are the
// player's; outside is the rest of the machine, reached through game/out and game/secret too.
class ConfinedScripts : public ::testing::Test {
protected:
  ConfinedScripts() {
    for (const char* folder : {"game/sub", "data", "saves", "cache", "outside"}) fs::create_directories(Folder(folder));
    testsupport::WriteFileBytes(Folder("game/game.txt"), "the game's own\nsecond line\n");
    testsupport::WriteFileBytes(Folder("game/sub/inner.txt"), "inner 1\ninner 2");
    testsupport::WriteFileBytes(Folder("game/mod.lua"), "return 'module of the game'");
    testsupport::WriteFileBytes(Folder("outside/secret.txt"), "secret");
    testsupport::WriteFileBytes(Folder("outside/evil.lua"), "return 'evil'");
    for (const char* picture : {"outside/picture.png", "game/sub/picture.png"})
      testsupport::RunCommand("convert -size 3x2 xc:red " + Folder(picture));
    fs::create_directory_symlink(Folder("outside"), Folder("game/out"));
    fs::create_symlink(Folder("outside/secret.txt"), Folder("game/secret"));
    fs::create_symlink(Folder("outside/nothing-yet"), Folder("data/dangling"));
    saved_ = fs::current_path();
    fs::current_path(Folder("game"));
    paths_.SetGameFolder(Folder("game"));
    paths_.SetPlayerFolders(Folder("data"), Folder("saves"), Folder("cache"));
    ConfineLuaState(L, paths_);
    for (const auto& [global, folder] : {std::pair{"DATA", "data"}, {"SAVES", "saves"}, {"CACHE", "cache"}, {"OUTSIDE", "outside"}}) {
      lua_pushstring(L, Folder(folder).c_str());
      lua_setglobal(L, global);
    }
  }
  ~ConfinedScripts() override { fs::current_path(saved_); }

  std::string Folder(const char* name) const { return root_.File(name); }

  // Every result of the chunk, or its error, as text joined by ','.
  std::string Run(const std::string& code) {
    lua_settop(L, 0);
    if (luaL_loadstring(L, code.c_str()) != LUA_OK || lua_pcall(L, 0, LUA_MULTRET, 0) != LUA_OK)
      return std::string("error: ") + lua_tostring(L, -1);
    std::string text;
    for (int n = 1, results = lua_gettop(L); n <= results; ++n) {
      text += (n > 1 ? "," : "") + std::string(luaL_tolstring(L, n, nullptr));
      lua_pop(L, 1);
    }
    return text;
  }

  testsupport::TempDir root_;
  commandstest::CommandsFixture binding_;
  lua_State* L = binding_.L;
  TPathPolicy paths_;
  fs::path saved_;
};

TEST_F(ConfinedScripts, EveryEscapeIsRefusedWithAMessageAndALogLine) {
  struct Escape {
    const char* code;
    const char* says;  // in the result or the error
  };
  const Escape escapes[] = {
      {"return io.open('/etc/passwd')", "refused: it is outside the game's folder"},
      {"return io.open('../outside/secret.txt')", "refused"},
      {"return io.open('out/secret.txt')", "refused"},
      {"return io.open('secret')", "refused"},
      {"return io.open(DATA .. '/../outside/new.txt', 'w')", "refused"},
      {"return io.open(DATA .. '/dangling', 'w')", "refused: it is a link to nothing"},
      {"return io.open('game.txt', 'a')", "refused: the game's own files are read-only"},
      {"return io.open('sub\\\\..\\\\..\\\\outside\\\\secret.txt')", "refused"},
      {"return io.lines('/etc/passwd')", "io.lines: '/etc/passwd' refused"},
      {"return io.input('../outside/secret.txt')", "refused"},
      {"return io.output(OUTSIDE .. '/written.txt')", "refused"},
      {"return os.remove(OUTSIDE .. '/secret.txt')", "refused"},
      {"return os.rename(OUTSIDE .. '/secret.txt', DATA .. '/taken.txt')", "refused"},
      {"return os.rename(DATA .. '/x', '../outside/x')", "refused"},
      {"return dofile('/etc/passwd')", "dofile: '/etc/passwd' refused"},
      {"return loadfile('out/evil.lua')", "refused"},
      {"package.path = OUTSIDE .. '/?.lua' return require('evil')", "refused"},
      {"return require('../outside/evil')", "refused"},
      {"return package.searchpath('secret', OUTSIDE .. '/?.txt')", "refused"},
      {"package.cpath = OUTSIDE .. '/?.so' return require('native')", "games may not load native code"},
      {"return package.loadlib('/lib/x86_64-linux-gnu/libc.so.6', 'puts')", "games may not load native code"},
      {"return os.execute('touch " "/tmp/confined-escape')", "os.execute: games may not start processes"},
      {"return io.popen('id')", "io.popen: games may not start processes"},
      {"return system.readFile('/etc/passwd')", ""},
      {"return system.readFile('qelpath:../outside/secret.txt')", ""},
      {"return lfs.attributes('/etc/passwd')", "refused"},
      {"return lfs.lock_dir('/')", "refused"},
      {"return lfs.touch('/lockfile.lfs')", "refused"},
      {"return lfs.mkdir(OUTSIDE .. '/made')", "refused"},
      {"return lfs.rmdir(OUTSIDE)", "refused"},
      {"return lfs.link(OUTSIDE .. '/secret.txt', DATA .. '/linked')", "refused"},
      {"return lfs.link('/etc/passwd', DATA .. '/linked', true)", "refused"},
      {"return lfs.chdir('/')", "refused"},
      {"return lfs.dir('/')", "lfs.dir: '/' refused"},
      // The pictures, movies and sprite fields a script names: a refused one fails as a missing
      // file does.
      {"return createSprite(OUTSIDE .. '/picture.png'):getSize().x", "-1"},
      {"local s = Scenes['Hall'].Sprite s:setPath('../outside/picture.png') return s:getSize().x", "-1"},
      {"return graphics.loadFromFile('qelpath:../outside/picture.png')", "nil"},
      {"local s = graphics.loadMemoryPNG('') s.path = 'out/picture.png' return s.width", "0"},
      {"return graphics.movieOpen('/etc/passwd'):getDuration()", ""},
      {"Scenes['Hall'].Sprite = {path = OUTSIDE .. '/picture.png'}", "call to setValue"},
      {"Scenes['Hall']:setValue(VSceneSprite, createSprite('/etc/passwd'))", "call to setValue"},
      // The functions behind the checks, and their frames, stay out of reach.
      {"return debug.getupvalue(io.open, 1)", "debug.getupvalue: games may not reach the engine's functions"},
      {"return debug.sethook(print, 'c')", "debug.sethook: games may not"},
      {"return debug.getregistry()", "debug.getregistry: games may not"},
  };
  for (const Escape& escape : escapes) {
    testsupport::TLogCapture log;
    const std::string result = Run(escape.code);
    EXPECT_NE(result.find(escape.says), std::string::npos) << escape.code << " gave " << result;
    EXPECT_EQ(result.find("secret,"), std::string::npos) << escape.code;
    EXPECT_NE(log.Bytes().find("refused"), std::string::npos) << escape.code << " logged " << log.Bytes();
  }
  EXPECT_EQ(Run("return select('#', system.readFile('/etc/passwd'))"), "0");
  EXPECT_TRUE(fs::exists(Folder("outside/secret.txt")));
  EXPECT_FALSE(fs::exists(Folder("data/taken.txt")) || fs::exists(Folder("data/linked")));
  EXPECT_FALSE(fs::exists("/tmp/confined-escape") || fs::exists("/lockfile.lfs"));
}

TEST_F(ConfinedScripts, AllowedUsesGiveWhatLua53Gives) {
  const std::string script = testsupport::SourceDir() + "/tests/commands/confined_uses.lua";
  // The engine loads the script: the game's may not, from the sources.
  ASSERT_EQ(luaL_loadfile(L, script.c_str()), LUA_OK);
  lua_setglobal(L, "uses");
  const std::string ours = Run("return uses()");
  const std::string reference =
      testsupport::RunCommand("lua5.3 -e \"DATA='" + Folder("data") + "' SAVES='" + Folder("saves") + "' CACHE='" +
                              Folder("cache") + "'\" -e \"io.write(dofile('" + script + "'))\"")
          .output;
  ASSERT_FALSE(reference.empty());
  EXPECT_EQ(ours, reference);
}

TEST_F(ConfinedScripts, GameFilesReadThroughTheSystemTableAndTmpNamesInTheCache) {
  EXPECT_EQ(Run("return system.readFile('qelpath:sub/inner.txt')"), "inner 1\ninner 2");
  const std::string name = Run("return os.tmpname()");
  EXPECT_EQ(name.rfind(Folder("cache") + "/lua_", 0), 0u) << name;
  EXPECT_TRUE(fs::exists(name));
  EXPECT_EQ(Run("local f = io.open(os.tmpname(), 'w') return f:write('x') == f"), "true");
  EXPECT_EQ(Run("return os.execute()"), "false");
}

// Without a renderer no picture loads: the player's test shows them drawn. Packed games name
// their members by the author's paths: the container serves them, whatever the path says.
TEST_F(ConfinedScripts, TheGamesOwnPicturesAndContainerMembersAreNotRefused) {
  testsupport::TLogCapture log;
  EXPECT_EQ(Run("graphics.loadFromFile('qelpath:sub/picture.png') local s = graphics.loadMemoryPNG('') "
                "s.path = 'sub/picture.png' return createSprite('sub/picture.png'):getSize().x"),
            "-1");
  EXPECT_EQ(Run("Scenes['Hall'].Sprite = {path = 'sub/picture.png'} return Scenes['Hall'].Sprite:getPath()"),
            "sub/picture.png");
  EXPECT_EQ(Run("Scenes['Hall'].Sprite = createSprite('/home/author/game/hall.png#v#-01#00001#') "
                "return Scenes['Hall'].Sprite:getPath()"),
            "/home/author/game/hall.png#v#-01#00001#");
  EXPECT_EQ(Run("return graphics.movieOpen('" + Folder("game/sub/clip.mkv") + "') ~= nil"), "true");
  EXPECT_EQ(Run("Scenes['Hall'].Sprite = createSprite('') return tostring(Scenes['Hall'].Sprite)"), "Sprite: Empty");
  EXPECT_EQ(log.Bytes().find("refused"), std::string::npos) << log.Bytes();
}

TEST_F(ConfinedScripts, ChunksLoadAsTextOnly) {
  ASSERT_EQ(Run("local f = io.open(DATA .. '/chunk.luac', 'wb') f:write(string.dump(function() return 'ran' end)) "
                "f:close() package.path = DATA .. '/?.luac'"),
            "");
  for (const char* code : {"return load(string.dump(function() return 'ran' end), 'dumped', 'b')",
                           "return loadfile(DATA .. '/chunk.luac')", "return loadfile(DATA .. '/chunk.luac', 'bt')",
                           "return dofile(DATA .. '/chunk.luac')", "return require('chunk')"}) {
    EXPECT_NE(Run(code).find("attempt to load a binary chunk (mode is 't')"), std::string::npos) << code;
  }
  EXPECT_EQ(Run("return load('return ...', 'text', 'b')(7)"), "7");
  EXPECT_EQ(Run("return coroutine.wrap(function() "
                "local f = io.open(DATA .. '/yields.lua', 'w') f:write('coroutine.yield(1) return 2') f:close() "
                "return dofile(DATA .. '/yields.lua') end)()"),
            "1");
}

TEST_F(ConfinedScripts, DebugInfoLeavesTheEnginesFunctionsOut) {
  EXPECT_EQ(Run("local f = function() return debug.getinfo(1, 'f').func end return f() ~= nil"), "true");
  EXPECT_EQ(Run("return select(2, pcall(function() return debug.getinfo(2, 'f').func end))"), "nil");
  EXPECT_EQ(Run("return debug.getinfo(print, 'f').func == print, debug.getinfo(1, 'S').what"), "true,main");
  EXPECT_NE(Run("return debug.traceback('here')").find("here\nstack traceback:"), std::string::npos);
}

TEST_F(ConfinedScripts, ParticleDescriptionsRunInTheConfinedState) {
  testsupport::TLogCapture log;
  EXPECT_EQ(NewParticleSystemFromText("{maximum = os.execute('touch /tmp/confined-particle')}"), nullptr);
  EXPECT_NE(log.Bytes().find("os.execute: refused: games may not start processes"), std::string::npos) << log.Bytes();
  EXPECT_FALSE(fs::exists("/tmp/confined-particle"));
  EXPECT_NE(NewParticleSystemFromText("{maximum = #io.open('game.txt'):read('a')}"), nullptr);
}

}  // namespace
