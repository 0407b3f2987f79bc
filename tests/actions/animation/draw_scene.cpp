/*
 * Builds a data object from a draw spec in a private animation fixture and runs it there. Each
 * start deletes the running animations first, so a pointer returned earlier must not be used
 * afterwards.
 */
#include "draw_scene.h"

#include "animation_fixture.h"

namespace animationtest {

struct TDrawScene::TImpl : AnimationFixture {};

TDrawScene::TDrawScene() : impl_(std::make_unique<TImpl>()) {}

TDrawScene::~TDrawScene() = default;

TRunningAnimations& TDrawScene::GetAnimations() { return impl_->animations; }

TGAnimation* TDrawScene::Start(const TDrawSpec& spec, float size) {
  impl_->animations.DeleteAllAnimations();
  TQelObjRef data = impl_->Animation("Drawn", {spec.frames}, 100, spec.loops);
  std::vector<TSprite> sprites;
  data.GetSpriteList(fAnimationSprites, sprites);
  for (TSprite& sprite : sprites) {
    sprite.GetPath().Assign(spec.picturePath.c_str());
    sprite.SetPosition(spec.framePosition);
    sprite.SetMirrored(spec.mirrored);
  }
  // The sprites were edited in a local vector, so they take effect only once written back, before
  // the animation is created.
  data.SetSpriteList(fAnimationSprites, sprites, smAlways);
  data.SetPoint(fAnimationCenter, spec.centre, smAlways);
  data.SetPoint(fAnimationPosition, spec.position, smAlways);
  return impl_->animations.AddAnimation(data, kNoEntity, false, -1, size);
}

}  // namespace animationtest
