// The running inventory item: construction, activity, its own animation and its field reactions.
#include "scene/item.h"

#include "assets/pictures/pictureio.h"
#include "data/game/game_fields.h"
#include "ecs/animation_rect.h"
#include "ecs/draw_services.h"
#include "ecs/entity_helpers.h"
#include "ecs/entity_registry.h"
#include "ecs/logic_components.h"
#include "ecs/render_components.h"
#include "scene/component_context.h"
#include "scene/interface_entity.h"
#include "scene/interface_services.h"

#include <algorithm>

namespace {

// The -1 stands where a scene object's table names fObjectMatrixId: an item hands over no matrix
// field.
const TRenderPropertyFields kItemRenderFields{fObjectRotation, fObjectRotationCenter, fObjectScaleX, fObjectScaleY,
                                              fObjectOffset,   -1,                    fObjectShaderSet};

/// The size of the animation's current frame picture; false when it shows none now.
bool GetFrameSize(TEntityRegistry& registry, TGAnimation* animation, int32_t& width, int32_t& height) {
  // Without an animation or a frame source, width and height stay untouched, so callers set them
  // to 0 first.
  TAnimationFrameSource* frames = animation ? registry.GetServices().animationFrames.Get() : nullptr;
  TPoint position;
  return frames && frames->GetFramePicture(animation, position, width, height);
}

}  // namespace

TItem::TItem(const TComponentContext& components, const TQelObjRef& item, bool startAnimation)
    : TEntityOwner(components.registry), TQelObjRef(item), components_(components), picture_(std::make_unique<TPictureIO>()) {
  RegisterEntityEventHandler<TItem, AnimationRemovedEvent, &TItem::OnAnimationRemoved>(registry_);
  RegisterEntityEventHandler<TItem, AnimationStartedEvent, &TItem::OnAnimationStarted>(registry_);
  SubscribeEvents(ReceiverTypeId<TItem>());

  *picture_ = GetLink(fObjectSprite).GetSprite(fSpriteSprite);
  // RSprite keeps the raw picture pointer, so the picture has to outlive the entity; the
  // destructor body destroys the entity before the members go.
  registry_.Emplace<RSprite>(entity_, RSprite{picture_.get()});
  registry_.Emplace<RTransform>(entity_);
  registry_.Emplace<RAlphaField>(entity_, RAlphaField{static_cast<uint32_t>(fObjectVisibility)});
  registry_.Emplace<TQuenvalineObject*>(entity_, Get());
  registry_.Emplace<RColor>(entity_, RColor{1.0f, 1.0f, 1.0f, OpacityOfPercent(GetInt(fObjectVisibility))});
  SetEntityAlpha(registry_, entity_, GetInt(fObjectDestVisibility), GetInt(fObjectTimeToDestVisibility));
  AddEventHandler(this, false);

  // The item's animation loops for ever, which its observers need not hear of.
  TQelObjRef animation = GetLink(fObjectAnimation);
  if (!animation.IsNull()) animation.SetInt(fAnimationNumberOfLoops, 0, smChangedSilent);

  SetActive(true, startAnimation || picture_->GetPath().IsSet());
  ApplyRenderProperties();
}

// The entity id is copied because the animation's owner is removed only after the entity is gone,
// and that call still has to name it.
TItem::~TItem() {
  RemoveEventHandler(this);
  const EntityId entity = entity_;
  DestroyOwnEntity();
  RemoveAnimationOwner(components_, currentAnimation_, entity);
  ResetInteraction(components_);
}

const TSprite& TItem::GetPicture() const { return *picture_; }

bool TItem::IsActive() const { return registry_.Has<EActive>(entity_); }

// Pointer and RAnimation go together, so the entity keeps no pointer to an animation the item no
// longer owns. With no current animation only the component removal is left to do.
void TItem::StopCurrentAnimation() {
  RemoveAnimationOwner(components_, currentAnimation_, entity_);
  currentAnimation_ = nullptr;
  registry_.Remove<RAnimation>(entity_);
}

// A call that asks for the present state returns at once and ignores startAnimation, so an active
// item gets its animation restarted only by going through inactive, as Refresh does.
void TItem::SetActive(bool active, bool startAnimation) {
  if (IsActive() == active) return;
  if (!active) {
    registry_.Remove<ERenderable>(entity_);
    registry_.Remove<EActive>(entity_);
    StopCurrentAnimation();
    picture_->ReleaseTexture();
    return;
  }
  // An item without a picture path is not made renderable here; it becomes so further down, when
  // its animation is about to start.
  if (picture_->GetPath().IsSet()) AddIfMissing<ERenderable>(registry_, entity_);
  AddIfMissing<EActive>(registry_, entity_);
  StopCurrentAnimation();
  TQelObjRef animation = GetLink(fObjectAnimation);
  // The linked animation has to be in the item's own fObjectAnimations list too; otherwise the
  // item stays active with just its picture.
  if (!startAnimation || animation.IsNull() || !Get()->HasLinkTo(fObjectAnimations, *animation.Get())) return;
  AddIfMissing<ERenderable>(registry_, entity_);
  currentAnimation_ = StartOwnedAnimation(components_, animation.Get(), entity_);
  if (currentAnimation_) registry_.Emplace<RAnimation>(entity_, RAnimation{currentAnimation_});
}

// Switches off and on again because SetActive would ignore a plain second activation. The off step
// also releases the picture's texture.
void TItem::Refresh() {
  if (!IsActive() || GetLink(fObjectAnimation).IsNull() || currentAnimation_) return;
  SetActive(false, false);
  SetActive(true, true);
}

// Moves what the item shows now: the animation's frame if there is one, else the picture. The
// position is a top left corner, so half the size is subtracted: centre x 100 and width 41 give
// 100 - 20 = 80.
void TItem::SetCenter(const TPoint& center) {
  center_ = center;
  int32_t width = 0;
  int32_t height = 0;
  if (GetFrameSize(registry_, currentAnimation_, width, height)) {
    if (TAnimationDrawing* drawing = registry_.GetServices().animationDrawing.Get())
      drawing->SetPositionAndScale(currentAnimation_, TPoint(center.x - (width >> 1), center.y - (height >> 1)), -1.0f);
    return;
  }
  picture_->ReadSize();
  picture_->SetPosition(TPoint(center.x - (picture_->GetWidth() >> 1), center.y - (picture_->GetHeight() >> 1)));
}

// Measures from the centre last given to SetCenter. With centre x 100 and a frame 41 wide the
// result is x 120; y stays the centre's.
TPoint TItem::GetRightEdge() {
  int32_t width = 0;
  int32_t height = 0;
  if (!GetFrameSize(registry_, currentAnimation_, width, height)) {
    picture_->ReadSize();
    width = picture_->GetWidth();
  }
  return TPoint(center_.x + width / 2, center_.y);
}

// The null last argument is the place where a scene object passes its own shader; an item has none
// to pass.
void TItem::ApplyRenderProperties() { SetEntityRenderProperties(registry_, Get(), entity_, kItemRenderFields, nullptr); }

void TItem::OnFieldChanged(int fieldId, TQuenvalineObject*) {
  switch (fieldId) {
    case fObjectOffset:
    case fObjectRotation:
    case fObjectRotationCenter:
    case fObjectShaderSet:
    case fObjectMatrixId:
    case fObjectScaleX:
    case fObjectScaleY:
      ApplyRenderProperties();
      break;
    case fObjectScale:
      // One scale is spread over both axes; the changes of X and Y then arrive at the case above,
      // which applies them.
      SetFloat(fObjectScaleX, GetFloat(fObjectScale), smChanged);
      SetFloat(fObjectScaleY, GetFloat(fObjectScale), smChanged);
      break;
    case fObjectVisibility:
      // Writes the alpha directly, without a fade; a change of fObjectDestVisibility fades over
      // the item's time instead.
      if (RColor* color = registry_.Get<RColor>(entity_)) color->alpha = OpacityOfPercent(GetInt(fObjectVisibility));
      break;
    case fObjectDestVisibility:
      SetEntityAlpha(registry_, entity_, GetInt(fObjectDestVisibility), GetInt(fObjectTimeToDestVisibility));
      break;
    default:
      break;
  }
}

// Also picks up the item's animation when something else started it. Animations whose data is not
// the linked one are ignored.
void TItem::OnAnimationStarted(TItem& item, void* payload) {
  TGAnimation* animation = static_cast<TGAnimation*>(payload);
  TQuenvalineObject* data = GetRunningAnimationData(item.components_, animation);
  if (!data || !(item.GetLink(fObjectAnimation) == data)) return;
  // Another running instance gives up this owner before its pointer is overwritten, or the item
  // would stay its owner with no way to release it.
  if (item.currentAnimation_ != animation) RemoveAnimationOwner(item.components_, item.currentAnimation_, item.entity_);
  item.currentAnimation_ = animation;
  PutComponent(item.registry_, item.entity_, RAnimation{animation});
  AddIfMissing<ERenderable>(item.registry_, item.entity_);
}

void TItem::OnAnimationRemoved(TItem& item, void* payload) {
  // The null test matters because an item without an animation would otherwise match a null
  // payload.
  if (!payload || payload != item.currentAnimation_) return;
  item.currentAnimation_ = nullptr;
  item.registry_.Remove<RAnimation>(item.entity_);
}
