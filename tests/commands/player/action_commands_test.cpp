// startAction and stopAction with the running actions; the animation commands through the
// game control.
#include <gtest/gtest.h>

#include "actions/running_actions.h"
#include "data/game/game_tables.h"
#include "tests/commands/player/player_fixture.h"

namespace {

using playertest::PlayerFixture;

TEST(ActionCommands, StartGivesTheActiveRecordThatStopStops) {
  PlayerFixture player;
  TQelObjRef action = player.game.db.CreateObject(eActions, TQelObjRef(), -1, false);
  player.game.SetGlobal("action", action);
  EXPECT_EQ(player.Eval("active = startAction(action) return active:getId().tableId"), std::to_string(eActiveActions));
  EXPECT_EQ(player.Eval("return rawequal(startAction(action), active)"), "true");
  ASSERT_EQ(player.actions.GetActiveActions().size(), 1u);
  EXPECT_EQ(player.Eval("return select('#', stopAction(action))"), "0");
  EXPECT_FALSE(player.actions.GetActiveActions()[0]->finished);
  EXPECT_EQ(player.Eval("return select('#', stopAction(active))"), "0");
  EXPECT_TRUE(player.actions.GetActiveActions()[0]->finished);
  EXPECT_EQ(player.Eval("return startAction(emptyObject):isEmpty()"), "true");
}

TEST(ActionCommands, AnimationsThatDoNotStartGiveTheEmptyObject) {
  PlayerFixture player;
  player.game.SetGlobal("swing", player.game.animation);
  EXPECT_EQ(player.Eval("return startAnimation(swing):isEmpty()"), "true");
  EXPECT_EQ(player.Eval("return startAnimation(swing, true):isEmpty()"), "true");
  EXPECT_EQ(player.Eval("return select('#', stopAnimation(swing))"), "0");
}

}  // namespace
