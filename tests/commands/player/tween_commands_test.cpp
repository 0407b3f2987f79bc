// Tweens of Lua variables stepped by the main loop, object tweens handed to the game control,
// and obj:to.
#include <gtest/gtest.h>

#include "base/easing.h"
#include "data/game/game_fields.h"
#include "tests/commands/player/player_fixture.h"

namespace {

using playertest::PlayerFixture;

double LuaNumber(lua_State* L, const char* expression) {
  const int top = lua_gettop(L);
  EXPECT_EQ(luaL_dostring(L, (std::string("return ") + expression).c_str()), LUA_OK);
  const double value = lua_tonumber(L, -1);
  lua_settop(L, top);
  return value;
}

TEST(TweenCommands, VariablesFollowTheEasingAtFullPrecision) {
  PlayerFixture player;
  ASSERT_EQ(player.game.Run("t = {inner = {}} startTween('q', 1, 2, 1000, easeLinearIn)"
                            "startTween('q', 0, 10, 1000, 21) startTween('t.inner[\"x\"]', -1, 7, 700, 27)"),
            "");
  ASSERT_EQ(player.host.loop.GetLuaTweens().size(), 2u);
  TTween q(GetEaseFunction(21), false, false, 0, 10, 1000);
  TTween x(GetEaseFunction(27), false, false, -1, 7, 700);
  for (int frame = 0; frame < 80; ++frame) {
    const int ms = 7 + frame % 13;
    player.host.loop.UpdateVariablesAndDelays(ms);
    q.Update(static_cast<float>(ms));
    x.Update(static_cast<float>(ms));
    if (!q.IsFinished()) {
      EXPECT_EQ(LuaNumber(player.L, "q"), q.value) << "frame " << frame;
    }
    if (!x.IsFinished()) {
      EXPECT_EQ(LuaNumber(player.L, "t.inner.x"), x.value) << "frame " << frame;
    }
  }
  EXPECT_EQ(LuaNumber(player.L, "t.inner.x"), 7.0);
  EXPECT_TRUE(player.host.loop.GetLuaTweens().empty());
}

TEST(TweenCommands, ATargetThatIsNoAssignmentIsRefused) {
  PlayerFixture player;
  testsupport::TLogCapture log;
  EXPECT_NE(player.game.Run("startTween('t.x +', 0, 1, 100, 0)").find("Failed to execute command startTween"),
            std::string::npos);
  EXPECT_TRUE(luatest::Logged(log, "The target 't.x +' cannot be assigned: t.x +:1:")) << log.Bytes();
  EXPECT_TRUE(player.host.loop.GetLuaTweens().empty());
  // One that fails when it runs is logged each frame; the others go on.
  ASSERT_EQ(player.game.Run("startTween('missing.x', 0, 1, 100, 0) t = {} startTween('t.x', 0, 1, 100, 15)"), "");
  player.host.loop.UpdateVariablesAndDelays(50);
  EXPECT_EQ(LuaNumber(player.L, "t.x"), 0.5);
  EXPECT_TRUE(luatest::Logged(log, "attempt to index a nil value")) << log.Bytes();
}

TEST(TweenCommands, ObjectTweensReplaceTheirFieldsTween) {
  PlayerFixture player;
  player.game.SetGlobal("swing", player.game.animation);
  ASSERT_EQ(player.game.Run("startObjectTween(game, VGameScrollSpeed, 1, 5, 100, 1)"
                            "startObjectTween(game, VGameScrollSpeed, 2, 8, 300, 2, true, true)"
                            "startObjectTween(game, VGameWindowResolution, {x=1, y=2}, {x=30, y=40}, 200, 3)"
                            "startObjectTween(emptyObject, VGameScrollSpeed, 1, 2, 100, 0)"),
            "");
  const std::vector<TObjectTween>& tweens = player.control.tweens.GetTweens();
  ASSERT_EQ(tweens.size(), 2u);
  EXPECT_EQ(tweens[0].fieldId, fGameScrollSpeed);
  EXPECT_EQ(tweens[0].x.from, 2);
  EXPECT_EQ(tweens[0].x.to, 8);
  EXPECT_EQ(tweens[0].x.duration, 300);
  EXPECT_EQ(tweens[0].x.ease, GetEaseFunction(2));
  EXPECT_TRUE(tweens[0].x.loop && tweens[0].x.pingPong);
  EXPECT_EQ(tweens[0].y.ease, GetEaseFunction(18));
  EXPECT_EQ(tweens[1].fieldId, fGameWindowResolution);
  EXPECT_EQ(tweens[1].x.from, 1);
  EXPECT_EQ(tweens[1].x.to, 30);
  EXPECT_EQ(tweens[1].y.from, 2);
  EXPECT_EQ(tweens[1].y.to, 40);
}

TEST(TweenCommands, ToTweensIntFloatAndPointFieldsFromTheirValues) {
  PlayerFixture player;
  player.game.SetGlobal("door", player.game.door);
  TQelObjRef game = player.game.db.GetGameObjectRef();
  game.SetInt(fGameScrollSpeed, 12, smChangedSilent);
  game.SetPoint(fGameWindowResolution, TPoint(640, 480), smChangedSilent);
  player.game.door.SetFloat(fObjectScale, 1.5f, smChangedSilent);
  EXPECT_EQ(player.Eval("local fields = {ScrollSpeed = 40, WindowResolution = {x = 10.9, y = -20}}"
                        "return rawequal(game:to(1000, fields), fields)"),
            "true");
  EXPECT_EQ(player.Eval("local t = {} return rawequal(door:to(500, {Scale = 2.5}, 3, true, 1), door) or "
                        "rawequal(game:to(1000, t), t)"),
            "true");
  const std::vector<TObjectTween>& tweens = player.control.tweens.GetTweens();
  ASSERT_EQ(tweens.size(), 3u);
  for (const TObjectTween& tween : tweens) {
    SCOPED_TRACE(tween.fieldId);
    if (tween.fieldId == fGameScrollSpeed) {
      EXPECT_EQ(tween.x.from, 12);
      EXPECT_EQ(tween.x.to, 40);
      EXPECT_EQ(tween.x.ease, GetEaseFunction(17));
      EXPECT_EQ(tween.x.duration, 1000);
    } else if (tween.fieldId == fGameWindowResolution) {
      EXPECT_EQ(tween.x.from, 640);
      EXPECT_EQ(tween.x.to, 10);
      EXPECT_EQ(tween.y.from, 480);
      EXPECT_EQ(tween.y.to, -20);
      EXPECT_FALSE(tween.x.loop || tween.x.pingPong);
    } else {
      EXPECT_EQ(tween.fieldId, fObjectScale);
      EXPECT_EQ(tween.x.from, 1.5);
      EXPECT_EQ(tween.x.to, 2.5);
      EXPECT_EQ(tween.x.ease, GetEaseFunction(3));
      EXPECT_TRUE(tween.x.loop && tween.x.pingPong);
    }
  }
  ASSERT_EQ(player.game.Run("game:to(100, {ScrollSpeed = 1}, 33) door:to(100, {ObjectScale = 1}, -1)"), "");
  for (const TObjectTween& tween : tweens) EXPECT_EQ(tween.x.ease, GetEaseFunction(17)) << tween.fieldId;
}

TEST(TweenCommands, BadValuesFailWithTheirMessageAndTheScriptGoesOn) {
  PlayerFixture player;
  const std::pair<const char*, const char*> failures[] = {
      {"startTween('q', 0, 1, 100, 33)", "Unsupported property '33'."},
      {"startTween('q', 0, 1, 100, -1)", "Unsupported property '-1'."},
      {"startObjectTween(game, VGameScrollSpeed, 0, 1, 100, 33)", "Unsupported property '33'."},
      {"startObjectTween(game, VGameScrollSpeed, 0, 1, 100, -1)", "Unsupported property '-1'."},
  };
  for (const auto& [call, message] : failures) {
    testsupport::TLogCapture log;
    EXPECT_NE(player.game.Run(call).find("Failed to execute command"), std::string::npos) << call;
    EXPECT_TRUE(luatest::Logged(log, message)) << call << ": " << log.Bytes();
  }
  EXPECT_EQ(player.game.Run("emptyObject:to(100, {})"), "QelObjTo: object is empty");
  EXPECT_NE(player.game.Run("game:to(100, {NoSuchField = 1})").find("QelObjTo: field NoSuchField not found"),
            std::string::npos);
  EXPECT_NE(player.game.Run("game:to(100, {[5] = 1})").find("QelObjTo: field 5 not found"), std::string::npos);
  EXPECT_NE(player.game.Run("game:to(100, 'fields')").find("table expected"), std::string::npos);
  EXPECT_NE(player.game.Run("game:to(1.5, {})").find("number has no integer representation"), std::string::npos);
  testsupport::TLogCapture log;
  ASSERT_EQ(player.game.Run("game:to(100, {ScrollSpeed = true, WindowResolution = {x = 1}})"), "");
  EXPECT_EQ(log.Lines().size(), 2u) << log.Bytes();
  EXPECT_TRUE(luatest::Logged(log, "QelObjTo: An option has not the format string=integer/string=point"));
  EXPECT_TRUE(player.control.tweens.GetTweens().empty());
  EXPECT_EQ(player.Eval("return 'on'"), "on");
}

}  // namespace
