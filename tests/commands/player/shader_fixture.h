// The player's commands and the graphics module on a renderer in an off-screen context.
#pragma once

#include "graphics/renderer.h"
#include "tests/commands/player/player_fixture.h"
#include "tests/graphics/rendererfixture.h"
#include "tests/support/support.h"

#include <memory>
#include <string>

namespace shadertest {

/// Positions and texture corners, as the renderer's quads and a script's own quads have them.
inline constexpr char kTexturedVertex[] = R"(attribute vec2 position;
attribute vec2 uv;
uniform mat4 mvp_mat;
varying vec2 v_uv;
void main() { v_uv = uv; gl_Position = mvp_mat * vec4(position, 0.0, 1.0); }
)";

class ShaderFixture : public RendererTest {
protected:
  void SetUp() override {
    Start({64, 64}, {64, 64});
    // The script's bindFramebuffer and orthogonal reach the renderer through the global.
    gRenderer = renderer_.get();
    player_ = std::make_unique<playertest::PlayerFixture>();
  }
  void TearDown() override {
    player_.reset();
    gRenderer = nullptr;
    RendererTest::TearDown();
  }
  void SetString(const char* name, const std::string& value) {
    lua_pushlstring(player_->L, value.data(), value.size());
    lua_setglobal(player_->L, name);
  }
  std::string Run(const std::string& code) { return player_->game.Run(code); }
  size_t ShaderCount() const { return gRendererShared.compiledShaders.size(); }

  std::unique_ptr<playertest::PlayerFixture> player_;
  testsupport::TempDir dir_;
};

}  // namespace shadertest
