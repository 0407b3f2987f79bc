// Sprites and particle systems of Lua on a renderer in an off-screen context: sizes and inner
// rectangles against ImageMagick, and a particle system's pixels read back.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <algorithm>
#include <cstdio>
#include <string>

#include "assets/particles/particle_draw.h"
#include "assets/particles/particles.h"
#include "lua/lua_particles.h"
#include "lua/lua_state.h"
#include "tests/assets/pictures/uploadfixture.h"

namespace {

using picturetest::kConvert;

// Neither needs a game database: the state is made without one.
class LuaDraw : public picturetest::UploadTest {
protected:
  void SetUp() override {
    UploadTest::SetUp();
    InitLua(nullptr, L"", L"", L"");
    L = GetLuaState();
  }
  void TearDown() override {
    CloseLua();
    ReleaseParticleShader();
    UploadTest::TearDown();
  }
  /// ImageMagick's answer for the file, from identify or convert with the format.
  std::string Magick(const std::string& tool, const std::string& arguments) {
    const auto result = testsupport::RunCommand("cd " + testsupport::ShellQuote(dir_.Path().string()) + " && " + tool +
                                                " " + arguments);
    EXPECT_EQ(result.exitCode, 0) << arguments;
    return result.output;
  }
  /// What the chunk returns, as text.
  std::string Returned(const std::string& code) {
    if (luaL_loadstring(L, code.c_str()) != LUA_OK || lua_pcall(L, 0, 1, 0) != LUA_OK) {
      const std::string error = lua_tostring(L, -1);
      lua_pop(L, 1);
      return "error: " + error;
    }
    const std::string text = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(none)";
    lua_pop(L, 1);
    return text;
  }

  lua_State* L = nullptr;
};

TEST_F(LuaDraw, SizesAndInnerRectanglesAreImageMagicksLessTheLastPixel) {
  Make(kConvert + " -size 100x50 xc:red plain.png");
  Make(kConvert + " -size 100x50 xc:blue -bordercolor none -border 7 framed.png");
  const auto sprite = [this](const std::string& name) { return "local s = createSprite('" + File(name) + "') "; };
  const std::string innerRect = "local r = s:getInnerRect() return r.x .. ' ' .. r.y .. ' ' .. r.width .. ' ' .. r.height";
  for (const std::string name : {"plain.png", "framed.png"})
    EXPECT_EQ(Returned(sprite(name) + "local z = s:getSize() return z.x .. ' ' .. z.y"),
              Magick("/usr/bin/identify", "-format '%w %h' " + name))
        << name;
  // An opaque picture is one part of its whole size; ImageMagick has nothing to trim there.
  EXPECT_EQ(Returned(sprite("plain.png") + innerRect), "0 0 99 49");
  int x = 0, y = 0, width = 0, height = 0;
  const std::string trimmed = Magick(kConvert, "framed.png -trim -format '%X %Y %w %h' info:");
  ASSERT_EQ(std::sscanf(trimmed.c_str(), "%d %d %d %d", &x, &y, &width, &height), 4) << trimmed;
  EXPECT_EQ(Returned(sprite("framed.png") + innerRect),
            std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width - 1) + " " + std::to_string(height - 1));
}

TEST_F(LuaDraw, AParticleSystemOfTheClassDraws) {
  Make(kConvert + " -size 4x4 xc:white dot.png");
  const std::string description = "{creationRate=50,maximum=50,transferMode='blend',images={'qelpath:" + File("dot.png") +
                                  "'},emitter={emitterType='point',center={32,24},life={0,10,0,10},size={0,8,0,8},"
                                  "visibility={0,1,0,1},sizeOverLife={0,1},visibilityOverLife={0,1},"
                                  "numberOfEmitted={0,50}}}";
  std::unique_ptr<TParticles> system = NewParticleSystemFromText(description);
  ASSERT_TRUE(system);
  ASSERT_EQ(system->frames.size(), 1u);
  // Born in the first step, shown from the second.
  for (int step = 0; step < 2; ++step) {
    system->lastTick -= 16;
    system->Update();
  }
  ASSERT_GT(system->liveCount, 0);
  const std::string frame = Frame([&] { system->Draw(TMatrix3(), 1); });
  const size_t centre = (size_t(24) * kWidth + 32) * 4;
  const uint8_t brightest = std::max({uint8_t(frame[centre]), uint8_t(frame[centre + 1]), uint8_t(frame[centre + 2])});
  EXPECT_GT(brightest, 128) << "the particles sit on the emitter";
  EXPECT_EQ(static_cast<uint8_t>(frame[4]), 0) << "and nowhere near the corner";
}

}  // namespace
