// The texts' Lua hooks: typed arguments in, the result out, a failed call reported as false.
#include "commands/player/lua_text_scripts.h"

#include <gtest/gtest.h>

#include "scene/texts/text_host.h"
#include "tests/commands/player/player_fixture.h"

namespace {

// The chunk defines every hook as a global Lua function, and the hook calls below find them by
// name. An empty string from Run means that the chunk ran without error.
TEST(LuaTextScripts, HooksGetTheirArgumentsAndGiveTheirResults) {
  playertest::PlayerFixture player;
  ASSERT_EQ(player.game.Run("function started(text) seen = text:getName() end\n"
                            "function page(text) return 'new page' end\n"
                            "function place(text) return true end\n"
                            "function render(text, lines, widths, pos, align, alpha)\n"
                            "  drawn = table.concat(lines, '|') .. widths[2] .. pos.x .. pos.y .. align .. alpha\n"
                            "  return true\n"
                            "end\n"
                            "function wrong() return 3 end"),
            "");
  player.game.text.SetName("Greeting");
  TTextScripts& scripts = LuaTextScripts();
  scripts.CallObjectHook(L"TextStartedHook", L"started", player.game.text);
  EXPECT_EQ(player.Eval("return seen"), "Greeting");
  TString text;
  EXPECT_TRUE(scripts.CallTextHook(L"page", player.game.text, text));
  EXPECT_EQ(text, L"new page");
  bool placed = false;
  EXPECT_TRUE(scripts.CallPositionHook(L"place", player.game.text, placed));
  EXPECT_TRUE(placed);
  bool handled = false;
  // The joined lines give "ä|b". Lua counts from 1, so widths[2] is the second width, 4. The point
  // adds 5 and 6, align 1 and alpha 0.5, which makes "ä|b45610.5".
  EXPECT_TRUE(scripts.CallRenderHook(L"render", player.game.text, {L"ä", L"b"}, {3, 4}, TPoint(5, 6), 1, 0.5f,
                                     handled));
  EXPECT_TRUE(handled);
  EXPECT_EQ(player.Eval("return drawn"), "ä|b45610.5");
  testsupport::TLogCapture log;
  // A position hook has to return a boolean, so the 3 from wrong() counts as a failed call, just
  // like a function that does not exist. The failed text call leaves its output argument as it
  // was, so text still holds "new page".
  EXPECT_FALSE(scripts.CallPositionHook(L"wrong", player.game.text, placed));
  EXPECT_FALSE(scripts.CallTextHook(L"missing", player.game.text, text));
  EXPECT_EQ(text, L"new page");
}

}  // namespace
