// TItem: an inventory item shown in an interface's slot or held by the player, placed by its
// centre: one entity with the item's picture, opacity, transform, shader and own animation.
#pragma once

#include "base/geometry.h"
#include "data/eventhandler.h"
#include "data/qelobjref.h"
#include "scene/entity_owner.h"

#include <memory>

struct TComponentContext;
class TGAnimation;
class TPictureIO;
class TSprite;

class TItem : public TEntityOwner, public TQelObjRef, public TEventHandlerInterface {
public:
  /// The item's entity is created below the registry's current parent. Without startAnimation
  /// the own animation still starts when the item has a picture.
  TItem(const TComponentContext& components, const TQelObjRef& item, bool startAnimation);
  ~TItem() override;

  /// When activating, startAnimation decides whether the own animation starts.
  void SetActive(bool active, bool startAnimation);
  bool IsActive() const;
  /// Starts the own animation again when the item is active and none runs.
  void Refresh();
  void SetCenter(const TPoint& center);
  const TPoint& GetCenter() const { return center_; }
  /// The centre moved to the right edge of what the item shows.
  TPoint GetRightEdge();
  TGAnimation* GetCurrentAnimation() const { return currentAnimation_; }
  /// The picture of the item's sprite.
  const TSprite& GetPicture() const;

  void OnFieldChanged(int fieldId, TQuenvalineObject* object) override;
  static void OnAnimationStarted(TItem& item, void* animation);
  static void OnAnimationRemoved(TItem& item, void* animation);

private:
  void ApplyRenderProperties();
  void StopCurrentAnimation();

  const TComponentContext& components_;  // its interface's, or the cursor's
  TPoint center_;
  std::unique_ptr<TPictureIO> picture_;
  TGAnimation* currentAnimation_ = nullptr;
};
