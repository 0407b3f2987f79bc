// The running animations as the draw pass, the frame rectangle, scene objects, characters and
// the interfaces' entities reach them.
#include "actions/animation/animation_models.h"
#include "actions/animation/running_animations.h"
#include "assets/pictures/pictureio.h"
#include "base/matrix.h"
#include "data/game/game_fields.h"
#include "ecs/animation_rect.h"
#include "ecs/draw_services.h"
#include "ecs/entity_registry.h"
#include "ecs/render_components.h"
#include "ecs/update_services.h"
#include "scene/characters/character_host.h"
#include "scene/interaction_services.h"
#include "scene/objects/object_host.h"
#include "scene/scene_animations.h"

namespace {

// A stateless adapter: one instance serves the draw pass, the frame rectangle and the hit tests.
// Its methods use the animation without a null check, so callers must pass a live one.
class TRunningAnimationViews final : public TAnimationDrawing, public TAnimationFrameSource, public TAnimationHitSource {
public:
  bool IsDrawable(TGAnimation* animation) override { return animation->HasDrawable(); }
  void Draw(TGAnimation* animation, const RTransform& transform, uint32_t tint, int32_t direction, TShader* shader,
            float alpha) override {
    // The cast keeps all 32 bits of the tint, and the animation picks the colour bytes out by
    // masking.
    animation->Draw(transform.matrix, static_cast<int32_t>(tint), direction, shader, alpha);
  }
  void SetPositionAndScale(TGAnimation* animation, TPoint position, float scale) override {
    animation->SetPositionAndScale(position, scale);
  }

  // The outputs are written only when there is a picture. The size is the picture's own, without
  // the animation's size percentage applied.
  bool GetFramePicture(TGAnimation* animation, TPoint& position, int32_t& width, int32_t& height) override {
    TPictureIO* picture = animation->GetCurrentSprite();
    if (!picture) return false;
    position = animation->GetCurrentFramePosition();
    width = picture->GetWidth();
    height = picture->GetHeight();
    return true;
  }
  TQuenvalineObject* GetAnimationData(TGAnimation* animation) override { return animation->GetDataObject().Get(); }
  // The running record, which differs for each running animation; GetAnimationData gives the game
  // data object that several records can share.
  TQuenvalineObject* GetActiveRecord(TGAnimation* animation) override { return animation->Get(); }
  bool ProjectModel(TGAnimation* animation, const TRect& frame, TRect& projected) override {
    // Without a model the result is false and the projected rectangle stays as the caller had it,
    // so it must not be read.
    if (!animation->Is3D()) return false;
    projected = animation->GetModel3D()->ProjectToRect(frame);
    return true;
  }
  bool GetSkeletonRect(TGAnimation* animation, TRect& rect) override { return animation->GetSkeletonRect(rect); }

  const TPictureIO* GetFramePicture(TGAnimation* animation, bool& is3D) override {
    // The flag is set even when the returned picture is null.
    is3D = animation->Is3D();
    return animation->GetCurrentSprite();
  }
  // The models report no pixels of their own: a 3D frame is hit wherever its rectangle is.
  bool ModelMissesAt(TGAnimation*, const TPoint&) override { return false; }
};

// Serves scene objects and entities from the same running list. Unlike the views above, its
// methods accept a null animation: removing then does nothing and the data is a null reference.
class TRunningAnimationOwners final : public TObjectAnimations, public TEntityAnimations {
public:
  explicit TRunningAnimationOwners(TRunningAnimations& running) : running_(running) {}
  TGAnimation* AddAnimation(const TQelObjRef& animation, EntityId owner, int32_t mode, int32_t frame,
                            float size) override {
    // Every nonzero mode plays in reverse; the running list knows only the two directions.
    return running_.AddAnimation(animation, owner, mode != 0, frame, size);
  }
  void RemoveOwner(TGAnimation* animation, EntityId owner) override {
    // Taking away the last owner can delete the animation, so the caller must drop its pointer
    // after this call.
    if (animation) animation->RemoveOwner(owner);
  }
  TQelObjRef GetAnimationData(TGAnimation* animation) override {
    return animation ? animation->GetDataObject() : TQelObjRef();
  }

private:
  TRunningAnimations& running_;
};

// The characters' way into the same list. Removing an owner and asking for the data accept null,
// while the frame and model queries below need an existing animation.
class TRunningCharacterAnimations final : public TCharacterAnimations {
public:
  explicit TRunningCharacterAnimations(TRunningAnimations& running) : running_(running) {}
  TGAnimation* AddAnimation(const TQelObjRef& animation, EntityId owner, bool reverse, int32_t frame,
                            float size) override {
    return running_.AddAnimation(animation, owner, reverse, frame, size);
  }
  void RemoveOwner(TGAnimation* animation, EntityId owner) override {
    if (animation) animation->RemoveOwner(owner);
  }
  TQelObjRef GetAnimationData(TGAnimation* animation) override {
    return animation ? animation->GetDataObject() : TQelObjRef();
  }
  int32_t GetCurrentIndex(TGAnimation* animation) override { return animation->GetCurrentIndex(); }
  bool HasValidFrame(TGAnimation* animation) override { return animation->HasValidFrame(); }
  bool Is3D(TGAnimation* animation) override { return animation->Is3D(); }
  bool HasBones(TGAnimation* animation) override { return animation->HasBones(); }
  TSize GetFrameSize(TGAnimation* animation) override {
    // The picture is asked for only while the frame is valid; otherwise the caller gets a default
    // TSize.
    const TPictureIO* picture = animation->HasValidFrame() ? animation->GetCurrentSprite() : nullptr;
    return picture ? TSize(picture->GetWidth(), picture->GetHeight()) : TSize();
  }
  void SetPositionAndScale(TGAnimation* animation, const TPoint& position, float size) override {
    animation->SetPositionAndScale(position, size);
  }
  // Holds the animation on one frame by making it both the first and the last of the range. For
  // frame 3 both fields become 3, and the forced step then brings it up. When the range already
  // matches, the record is not written again.
  void ShowTalkingFrame(TGAnimation* animation, int32_t frame) override {
    TQelObjRef active(animation->Get());
    if (active.GetInt(fAnimationFirstFrame) != frame || active.GetInt(fAnimationLastFrame) != frame) {
      active.SetInt(fAnimationFirstFrame, frame, smChangedSilent);
      active.SetInt(fAnimationLastFrame, frame, smChangedSilent);
    }
    animation->StepFrame(true);
  }
  void PreloadAnimation(const TQelObjRef& animation) override { running_.PreloadAnimation(animation); }
  void UnloadAnimation(const TQelObjRef& animation) override { running_.UnloadAnimation(animation); }

private:
  TRunningAnimations& running_;
};

// Pausing and continuing go to the whole list at once; the scenes hold no animations through this
// adapter.
class TRunningSceneAnimations final : public TSceneAnimations {
public:
  explicit TRunningSceneAnimations(TRunningAnimations& running) : running_(running) {}
  void StopAnimationsForMenu() override { running_.StopAnimationsForMenu(); }
  void ContinueAnimationsAfterMenu() override { running_.ContinueAnimationsAfterMenu(); }

private:
  TRunningAnimations& running_;
};

}  // namespace

// Keeps the four adapters together, one of each per running list. They are handed out by address
// and by reference, so they live exactly as long as the TRunningAnimations that owns them.
struct TRunningAnimations::TViews {
  explicit TViews(TRunningAnimations& running) : owners(running), characters(running), scenes(running) {}
  TRunningAnimationViews views;
  TRunningAnimationOwners owners;
  TRunningCharacterAnimations characters;
  TRunningSceneAnimations scenes;
};

TRunningAnimations::TRunningAnimations() : views_(std::make_unique<TViews>(*this)) {}

// The animations are deleted in the destructor's body, while views_ and the other members still
// exist, because their destructors raise events and use the services.
TRunningAnimations::~TRunningAnimations() { DeleteAllAnimations(); }

TAnimationHitSource& TRunningAnimations::GetPictures() { return views_->views; }
TCharacterAnimations& TRunningAnimations::GetCharacterAnimations() { return views_->characters; }
TObjectAnimations& TRunningAnimations::GetObjectAnimations() { return views_->owners; }
TSceneAnimations& TRunningAnimations::GetSceneAnimations() { return views_->scenes; }

// The slots receive plain pointers into views_, so UninstallFromRegistry has to run before this
// object is destroyed. One object fills both the drawing and the frame slot.
void TRunningAnimations::InstallInRegistry(TEcsServices& services) {
  services.animationDrawing.Install(&views_->views);
  services.animationFrames.Install(&views_->views);
  services.entityAnimations.Install(&views_->owners);
}

// Clears the same three slots that the installation filled. The adapters for characters and scenes
// are reached through the getters and need no clearing.
void TRunningAnimations::UninstallFromRegistry(TEcsServices& services) {
  services.animationDrawing.Install(nullptr);
  services.animationFrames.Install(nullptr);
  services.entityAnimations.Install(nullptr);
}
