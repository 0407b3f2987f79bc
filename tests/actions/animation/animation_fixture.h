// A game database with Lua (the actions' fixture) and helpers that build animation data objects.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../action_fixture.h"
#include "actions/animation/animation_services.h"
#include "actions/animation/running_animations.h"
#include "data/sprite.h"
#include "tests/support/support.h"

namespace animationtest {

/// Frames as a test writes them: each frame's own pause (-1 for none).
struct TFrames {
  int32_t count = 3;
  std::vector<int16_t> pauses{};
};

class AnimationFixture : public actiontest::ActionFixture {
public:
  AnimationFixture() {
    srand(1);
    animations.GetServices().actions = &actions;
  }
  ~AnimationFixture() { SetAnimationTrace(false); }

  /// An animation of table 9 below parent (none for a free one) in the list field.
  TQelObjRef Animation(const char* name, const TFrames& frames, int32_t pause = 100, int32_t loops = 1,
                       const TQelObjRef& parent = TQelObjRef(), int32_t field = -1) {
    TQelObjRef data = db.CreateObject(eAnimations, parent, field, false);
    data.SetName(name);
    std::vector<TSprite> sprites(frames.count);
    for (int32_t i = 0; i < frames.count; ++i) {
      sprites[i].GetPath().Assign(("frame" + std::to_string(i) + ".png").c_str());
      if (i < static_cast<int32_t>(frames.pauses.size())) sprites[i].SetPause(frames.pauses[i]);
    }
    data.SetSpriteList(fAnimationSprites, sprites, smAlways);
    data.SetInt(fAnimationPause, pause, smAlways);
    data.SetInt(fAnimationNumberOfLoops, loops, smAlways);
    data.SetBool(fAnimationUseIndividualPause, !frames.pauses.empty(), smAlways);
    return data;
  }
  TQelObjRef Record(const TQelObjRef& data) { return db.CreateActiveObject(eActiveAnimations, data); }
  /// A plain-coloured PNG made by ImageMagick; its full path.
  std::string Png(const std::string& name, int32_t width, int32_t height) {
    const std::string path = dir.File(name);
    const auto made = testsupport::RunCommand("convert -size " + std::to_string(width) + "x" + std::to_string(height) +
                                              " xc:red " + testsupport::ShellQuote(path) + " 2>&1");
    EXPECT_EQ(made.exitCode, 0) << made.output;
    return path;
  }
  /// Points the animation's frames at real pictures of that size.
  void UsePictures(TQelObjRef& data, int32_t width, int32_t height) {
    std::vector<TSprite> sprites;
    data.GetSpriteList(fAnimationSprites, sprites);
    for (size_t i = 0; i < sprites.size(); ++i)
      sprites[i].GetPath().Assign(Png("frame" + std::to_string(i) + ".png", width, height).c_str());
    data.SetSpriteList(fAnimationSprites, sprites, smAlways);
  }

  testsupport::TempDir dir;
  TRunningAnimations animations;
};

}  // namespace animationtest
