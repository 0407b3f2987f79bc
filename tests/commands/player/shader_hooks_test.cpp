// The renderer's call-out into Lua for the quads of a shader with a draw callback: the corners
// and the texture size it hands over, the one reused vertex table, and a failing callback.
#include <gtest/gtest.h>

#include "graphics/atlas.h"
#include "graphics/graphicssubsystem.h"
#include "lua/graphics_shaders.h"
#include "lua/lua_limits.h"
#include "tests/commands/player/shader_fixture.h"
#include "tests/support/log_capture.h"

namespace {

const char kFragment[] = R"(precision mediump float;
uniform sampler2D texel;
varying vec2 v_uv;
void main() { gl_FragColor = texture2D(texel, v_uv); }
)";

class ShaderHooks : public shadertest::ShaderFixture {
protected:
  void SetUp() override {
    ShaderFixture::SetUp();
    renderer_->SetShaderDrawCallback(&LuaShaderDrawCallback());
    const std::string white(16 * 12 * 4, '\xff');
    ASSERT_TRUE(renderer_->CreateAtlasSprite(sprite_, reinterpret_cast<const uint8_t*>(white.data()), 16, 12, 4, 64, 0));
    SetString("vertex", shadertest::kTexturedVertex);
    SetString("fragment", kFragment);
    ASSERT_EQ(Run("shader = shaderCompile(vertex, fragment) calls = {}"
                  " function quad(v, w, h) first = first or v calls[#calls + 1] = table.concat(v, ' ') .. ' | ' .. w"
                  " .. ' ' .. h .. (rawequal(first, v) and '' or ' new table') end"
                  " function broken() error('no quad') end"),
              "");
    shader_ = gRendererShared.compiledShaders.at(0).get();
  }
  void TearDown() override {
    renderer_->FreeAtlasSprite(sprite_);
    renderer_->SetShaderDrawCallback(nullptr);
    ShaderFixture::TearDown();
  }
  /// Whether any pixel of the frame is lit after the sprite was drawn at (20, 10) moved by (7, 3).
  bool DrawLitsAPixel() {
    const std::string rows = Frame([&] {
      renderer_->DrawSprite(sprite_, TMatrix3::MakeTranslation(7, 3), false, 0xFFFFFF, shader_, false, 20, 10, 16, 1, 1);
    });
    for (size_t i = 0; i < rows.size(); i += 4)
      if (rows[i] != 0) return true;
    return false;
  }

  TAtlasSprite* sprite_ = nullptr;
  TShader* shader_ = nullptr;
};

TEST_F(ShaderHooks, EachTexturedQuadGoesToTheCallbackInsteadOfTheScreen) {
  EXPECT_TRUE(DrawLitsAPixel());  // without a callback the quad is drawn
  ASSERT_EQ(Run("graphics.shaderDrawCallback(shader, 'quad')"), "");
  EXPECT_FALSE(DrawLitsAPixel());
  EXPECT_FALSE(DrawLitsAPixel());
  const TAtlasPart& part = *sprite_->parts.front();
  const TTexture* page = renderer_->GetSpriteAtlasTexture(sprite_);
  ASSERT_NE(page, nullptr);
  const float w = static_cast<float>(page->GetWidth()), h = static_cast<float>(page->GetHeight());
  const float u0 = part.pageX / w, v0 = part.pageY / h, u1 = (part.pageX + 16) / w, v1 = (part.pageY + 12) / h;
  std::string expected;
  const auto add = [&](float x, float y, float u, float v) {
    for (float value : {x, y, u, v}) {
      lua_pushnumber(player_->L, value);
      expected += (expected.empty() ? "" : " ") + std::string(lua_tostring(player_->L, -1));
      lua_pop(player_->L, 1);
    }
  };
  add(27, 13, u0, v0);
  add(43, 13, u1, v0);
  add(43, 25, u1, v1);
  add(27, 25, u0, v1);
  expected += " | " + std::to_string(page->GetWidth()) + " " + std::to_string(page->GetHeight());
  EXPECT_EQ(player_->Eval("return #calls"), "2");
  EXPECT_EQ(player_->Eval("return calls[1]"), expected);
  EXPECT_EQ(player_->Eval("return calls[2]"), expected);  // the same table, refilled
}

// A callback that fails, or loops until the time limit stops it, is logged.
TEST_F(ShaderHooks, AFailingCallbackIsLoggedAndItsQuadStaysUndrawn) {
  struct Case {
    const char* callback;
    const char* error;
  };
  SetLuaTimeLimitMs(300);
  for (const Case& c : {Case{"broken", "no quad"}, Case{"spins", "the script ran longer than 300 ms"}}) {
    SCOPED_TRACE(c.callback);
    ASSERT_EQ(Run("function spins() while true do end end calls = {}"), "");
    ASSERT_EQ(Run(std::string("graphics.shaderDrawCallback(shader, '") + c.callback + "')"), "");
    testsupport::TLogCapture log;
    EXPECT_FALSE(DrawLitsAPixel());
    EXPECT_TRUE(luatest::Logged(log, std::string("Failed to execute hook function '") + c.callback + "': "))
        << log.Bytes();
    EXPECT_TRUE(luatest::Logged(log, c.error)) << log.Bytes();
    // The stack is left as it was, so the next quad's call works.
    ASSERT_EQ(Run("graphics.shaderDrawCallback(shader, 'quad')"), "");
    EXPECT_FALSE(DrawLitsAPixel());
    EXPECT_EQ(player_->Eval("return #calls"), "1");
    EXPECT_EQ(lua_gettop(player_->L), 0);
  }
  SetLuaTimeLimitMs(kDefaultLuaTimeLimitMs);
}

}  // namespace
