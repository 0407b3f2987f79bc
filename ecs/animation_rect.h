// The rectangle of an entity's current animation frame, for hit tests on animation pixels.
#pragma once

#include "base/geometry.h"
#include "ecs/entity_id.h"

#include <cstdint>

class TEntityRegistry;
class TGAnimation;
class TQuenvalineObject;

/// What the rectangle needs of a running animation; the animations install it.
class TAnimationFrameSource {
public:
  /// False when the animation shows no frame picture now.
  virtual bool GetFramePicture(TGAnimation* animation, TPoint& position, int32_t& width, int32_t& height) = 0;
  /// The animation's data object (table Animations).
  virtual TQuenvalineObject* GetAnimationData(TGAnimation* animation) = 0;
  /// The animation's active record, which holds its size.
  virtual TQuenvalineObject* GetActiveRecord(TGAnimation* animation) { return GetAnimationData(animation); }
  /// For an animation that shows a 3D model: the model's projection of the frame's position
  /// and size. False for any other animation.
  virtual bool ProjectModel(TGAnimation* animation, const TRect& frame, TRect& projected) = 0;
  /// For an animation driven by a skeleton whose bones system exists: its rectangle.
  virtual bool GetSkeletonRect(TGAnimation* animation, TRect& rect) = 0;

protected:
  ~TAnimationFrameSource() = default;
};

/// (0, 0, 0, 0) without an animation or anything to measure.
TRect GetEntityAnimationRect(TEntityRegistry& registry, EntityId entity);
