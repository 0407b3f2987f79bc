/*
 * Checks how the game control passes events and questions on to what is plugged into it: Lua
 * handlers for action areas, the savegame files and the entity movie player. The savegame and
 * movie fakes install themselves in a slot of the control when constructed and leave it when
 * destroyed, so they must be declared after the control. A test then edits a fake's public set,
 * calls the control and reads the set or the recorded calls back. The Lua test collects its calls
 * in a global table instead.
 */
#include "app/game_queries.h"

#include "app/engine.h"
#include "app/game_control.h"
#include "data/game/game_database.h"
#include "data/game/game_tables.h"
#include "ecs/entity_registry.h"
#include "ecs/render_components.h"
#include "frame_fakes.h"
#include "lua/lua_run.h"
#include "lua/lua_state.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(GameHandlers, AnActionAreaEventReachesEveryHandlerInOrder) {
  TEngine engine;
  TGameControl control{engine};
  InitLua(&control.GetGame(), L"", L"", L"");
  ASSERT_TRUE(RunLuaCode(R"(
    log = {}
    function first(what, area, character) log[#log + 1] = "first " .. what .. " " .. tostring(area ~= character) end
    function second(what) log[#log + 1] = "second " .. what end
    return 0)"));
  // The chunk's return value is dropped so that the stack is empty before the control calls the
  // handlers.
  lua_settop(GetLuaState(), 0);
  control.GetLuaHandlers().AddActionAreaHandler("first");
  control.GetLuaHandlers().AddActionAreaHandler("second");
  TQuenvalineGame& db = control.GetGame();
  const TQelObjRef area = db.CreateObject(eActionAreas, TQelObjRef(), -1, false);
  const TQelObjRef hero = db.CreateObject(eCharacters, TQelObjRef(), -1, false);
  // True is reported as ENTER and false as LEAVE; the logged 'true' shows that area and character
  // arrive as two different values.
  control.ActionAreaEvent(true, area, hero);
  control.ActionAreaEvent(false, area, hero);
  RunLuaCode("return table.concat(log, ', ')");
  EXPECT_STREQ(lua_tostring(GetLuaState(), -1), "first ENTER true, second ENTER, first LEAVE true, second LEAVE");
  CloseLua();
}

struct FakeFiles : TSavegameFiles {
  explicit FakeFiles(TGameControl& control) : slot_(control.GetSlots().savegameFiles) { slot_.Install(this); }
  ~FakeFiles() { slot_.Install(nullptr); }
  bool HasSavegames() override { return !numbers.empty(); }
  bool Exists(bool, int32_t number) override { return numbers.count(number) > 0; }
  bool Delete(bool, int32_t number) override {
    deleted.push_back(number);
    return numbers.erase(number) > 0;
  }
  std::set<int32_t> numbers;
  std::vector<int32_t> deleted;

private:
  TServiceSlot<TSavegameFiles>& slot_;
};

TEST(GameSavegames, SlotsByNumberAnyOrSelected) {
  TEngine engine;
  TGameControl control{engine};
  FakeFiles files(control);
  struct Case {
    int32_t slot;
    bool exists;
  };
  EXPECT_FALSE(control.SavegameExists(-3));
  files.numbers = {0, 4};
  // Slot -3 asks for any savegame: it is false while the set is empty and true once it holds 0 and
  // 4. Slot -1 has no selected savegame to name, and numbers from 0 up are looked up directly.
  const Case cases[] = {{-4, false}, {-3, true}, {-2, false}, {-1, false}, {0, true}, {3, false}, {4, true}};
  for (const Case& c : cases) EXPECT_EQ(control.SavegameExists(c.slot), c.exists) << "slot " << c.slot;
  control.DeleteSavegame(-1);  // none selected
  EXPECT_TRUE(files.deleted.empty());
  control.DeleteSavegame(4);
  EXPECT_EQ(files.deleted, std::vector<int32_t>{4});
  EXPECT_FALSE(control.SavegameExists(4));
}

struct FakeMovies : TEntityMoviePlayer {
  explicit FakeMovies(TGameControl& control) : slot_(control.GetSlots().entityMovies) { slot_.Install(this); }
  ~FakeMovies() { slot_.Install(nullptr); }
  bool IsPlaying(TMovie* movie) override { return playing.count(movie) > 0; }
  void Pause(TMovie* movie) override { playing.erase(movie); }
  void Resume(TMovie* movie) override { playing.insert(movie); }
  std::set<TMovie*> playing;

private:
  TServiceSlot<TEntityMoviePlayer>& slot_;
};

TEST(GameMovies, OnlyTheMoviesPausedTogetherResumeTogether) {
  TEngine engine;
  TGameControl control{engine};
  FakeMovies player(control);
  TEntityRegistry& registry = GetRegistry();
  // Made-up addresses serve as identities only; the fake player compares them in its set and does
  // not read through them.
  TMovie* movies[3] = {reinterpret_cast<TMovie*>(16), reinterpret_cast<TMovie*>(32), reinterpret_cast<TMovie*>(48)};
  std::vector<EntityId> entities;
  for (TMovie* movie : movies) {
    entities.push_back(registry.CreateEntity());
    registry.Emplace<RMovie>(entities.back())->movie = movie;
  }
  player.playing = {movies[0], movies[2]};  // the second was paused by other means
  control.PauseEntityMovies();
  EXPECT_TRUE(player.playing.empty());
  control.ResumeEntityMovies();
  EXPECT_EQ(player.playing, (std::set<TMovie*>{movies[0], movies[2]}));
  player.playing.clear();
  control.ResumeEntityMovies();  // the marks went with the first resume
  EXPECT_TRUE(player.playing.empty());
  // The registry is reached through GetRegistry and not owned by this test, so the entities must
  // be removed by hand.
  for (EntityId entity : entities) registry.DestroyEntity(entity);
}

}  // namespace
