// The particle class without a renderer: construction through the description, updates, later
// properties, collection and bad arguments.
#include <gtest/gtest.h>

#include <string>

#include "assets/particles/particles.h"
#include "lua/lua_particles.h"
#include "tests/lua/lua_fixture.h"

namespace {

using luatest::LuaGameFixture;
using luatest::Logged;

constexpr char kBusy[] =
    "{creationRate=100,maximum=200,emitter={emitterType='point',life={0,10,0,10},"
    "sizeOverLife={0,1},visibilityOverLife={0,1},numberOfEmitted={0,400}}}";

class LuaParticles : public ::testing::Test {
protected:
  /// The system of the particle userdata in the global.
  TParticles* System(const char* global) {
    lua_getglobal(f.L, global);
    auto** block = static_cast<TParticles**>(luaL_testudata(f.L, -1, kParticlesMetatable));
    lua_pop(f.L, 1);
    return block ? *block : nullptr;
  }
  /// Updates the global's system as if `ms` had passed since its last update.
  void Step(const char* global, uint32_t ms) {
    TParticles* system = System(global);
    ASSERT_TRUE(system);
    for (uint32_t done = 0; done < ms; done += 16) {
      system->lastTick -= 16;
      ASSERT_EQ(f.Run(std::string(global) + ":update()"), "");
    }
  }

  LuaGameFixture f;
};

TEST_F(LuaParticles, NewReadsTheDescriptionAndUpdatesMakeParticles) {
  ASSERT_EQ(f.Run(std::string("ps = particleSystem:new(") + kBusy + ")"), "");
  TParticles* system = System("ps");
  ASSERT_TRUE(system);
  EXPECT_EQ(system->maximum, 200);
  EXPECT_EQ(system->creationRate, 100);
  ASSERT_TRUE(system->emitter);
  EXPECT_EQ(system->liveCount, 0);
  Step("ps", 160);
  EXPECT_GT(system->liveCount, 0);
  EXPECT_EQ(f.Run("ps:draw() ps:draw(0.5) ps:updateDraw() ps:updateDraw(0.25)"), "");
}

TEST_F(LuaParticles, AssignmentsChangeARunningSystem) {
  testsupport::TLogCapture log;
  ASSERT_EQ(f.Run("ps = particleSystem:new({creationRate=100,maximum=200,emitter={emitterType='point',"
                  "life={0,0.2,0,0.2},numberOfEmitted={0,400}}})"),
            "");
  Step("ps", 160);
  ASSERT_GT(System("ps")->liveCount, 50);
  EXPECT_EQ(f.Run("ps.maximum = 50 ps.transferMode = 'blend' ps.velocity = {0, 1}"), "");
  EXPECT_EQ(System("ps")->maximum, 50);
  EXPECT_FALSE(System("ps")->additive);
  // The living ones run out their lives; no more are born than the new limit.
  Step("ps", 480);
  EXPECT_GT(System("ps")->liveCount, 0);
  EXPECT_LE(System("ps")->liveCount, 50);
  EXPECT_EQ(f.Run("ps.nothing = 1 ps.center = {1, 2, 3}"), "");
  EXPECT_TRUE(Logged(log, "no field nothing in particle system")) << log.Bytes();
  EXPECT_TRUE(Logged(log, "no field center in particle system")) << log.Bytes();
  // Properties cannot be read back; the entries can.
  EXPECT_EQ(f.Run("assert(ps.maximum == nil and type(ps.update) == 'function' and ps[1] == nil)"), "");
}

TEST_F(LuaParticles, WarmupRunsInsideNew) {
  ASSERT_EQ(f.Run("cold = particleSystem:new({creationRate=10,maximum=100,emitter={emitterType='point',"
                  "life={0,10,0,10},numberOfEmitted={0,100}}})"
                  " warm = particleSystem:new({warmup=10,creationRate=10,maximum=100,emitter={emitterType='point',"
                  "life={0,10,0,10},numberOfEmitted={0,100}}})"),
            "");
  EXPECT_EQ(System("cold")->liveCount, 0);
  EXPECT_GT(System("warm")->liveCount, 0);
}

TEST_F(LuaParticles, OddDescriptionsGiveASystemThatDoesNothing) {
  testsupport::TLogCapture log;
  // Without the colon, with no table, with number keys, with an unknown emitter.
  f.Check(R"lua(
    a = particleSystem.new({maximum = 5})
    b = particleSystem:new()
    c = particleSystem:new(7)
    d = particleSystem:new({[1] = 5, [2] = "x", [3] = {1, 2}, emitter = {emitterType = "point", [4] = {1}}})
    e = particleSystem:new({emitter = {emitterType = "spiral", life = {1, 2}}})
    for _, ps in ipairs({a, b, c, d, e}) do ps:updateDraw() end
  )lua");
  EXPECT_EQ(System("a")->maximum, 0) << "the description of a call without the colon is not read";
  EXPECT_FALSE(System("e")->emitter);
  EXPECT_EQ(System("e")->liveCount, 0);
  EXPECT_TRUE(Logged(log, "no emittertype spiral")) << log.Bytes();
}

TEST_F(LuaParticles, ForeignSelfArgumentsRaiseAndACollectedSystemDoesNothing) {
  ASSERT_EQ(f.Run("ps = particleSystem:new({})"), "");
  f.CheckErrors({
      {"ps.update(5)", "Quenvaline.TParticles"},
      {"ps.draw({})", "Quenvaline.TParticles"},
      {"particleSystem.update()", "Quenvaline.TParticles"},
      {"ps.updateDraw(emptyObject)", "Quenvaline.TParticles"},
      {"particleSystem.maximum = 5", "Quenvaline.TParticles"},
      {"ps[{}] = 5", "string expected"},
  });
  EXPECT_EQ(f.Run("ps:__gc() ps:__gc() ps:update() ps:draw() ps.maximum = 3"), "");
  EXPECT_EQ(System("ps"), nullptr);
  EXPECT_EQ(f.Run("ps = nil collectgarbage() collectgarbage()"), "");
}

TEST_F(LuaParticles, TheEngineTakesSystemsMadeFromDescriptionTexts) {
  testsupport::TLogCapture log;
  std::unique_ptr<TParticles> system = NewParticleSystemFromText("{maximum = 3, creationRate = 2}");
  ASSERT_TRUE(system);
  EXPECT_EQ(system->maximum, 3);
  EXPECT_EQ(lua_gettop(f.L), 0);
  EXPECT_FALSE(NewParticleSystemFromText("{maximum = "));
  EXPECT_FALSE(NewParticleSystemFromText("{}) + error('boom') --"));
  EXPECT_EQ(lua_gettop(f.L), 0);
  EXPECT_TRUE(Logged(log, "boom")) << log.Bytes();
}

}  // namespace
