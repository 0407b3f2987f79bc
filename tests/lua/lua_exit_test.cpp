// os.exit ends the game through its host with the status the script asked for, and returns.
#include <gtest/gtest.h>

#include "lua/lua_exit.h"
#include "lua/state_pointers.h"
#include "tests/lua/lua_fixture.h"

#include <cstdlib>
#include <vector>

namespace {

using luatest::LuaGameFixture;
using luatest::Logged;

class TRecordingExitHost final : public TLuaExitHost {
public:
  void EndGame(int status) override { statuses.push_back(status); }
  std::vector<int> statuses;
};

TEST(LuaExit, EndsTheGameWithTheStatusAskedForAndReturns) {
  const struct {
    const char* code;
    int status;
  } cases[] = {
      {"os.exit()", EXIT_SUCCESS},       {"os.exit(true)", EXIT_SUCCESS}, {"os.exit(false)", EXIT_FAILURE},
      {"os.exit(42)", 42},               {"os.exit(3, true)", 3},
      // Inside a coroutine the host is found through the state's main thread.
      {"coroutine.wrap(function() os.exit(5) end)()", 5},
  };
  for (const auto& c : cases) {
    LuaGameFixture f;
    TRecordingExitHost host;
    HandToState<TLuaExitHost>(f.L, &host);
    EXPECT_EQ(f.Run(std::string(c.code) + " ran_on = true"), "") << c.code;
    EXPECT_EQ(host.statuses, std::vector<int>{c.status}) << c.code;
    lua_getglobal(f.L, "ran_on");
    EXPECT_TRUE(lua_toboolean(f.L, -1)) << c.code;
    lua_pop(f.L, 1);
  }
}

TEST(LuaExit, WithoutAGameToEndLogsAndGoesOn) {
  LuaGameFixture f;
  testsupport::TLogCapture log;
  EXPECT_EQ(f.Run("os.exit(2)"), "");
  EXPECT_TRUE(Logged(log, "os.exit: no running game to end")) << log.Bytes();
  EXPECT_NE(f.Run("os.exit('now')").find("bad argument #1 to 'exit'"), std::string::npos);
}

}  // namespace
