// The hit test of the scene: which of the root entity's interactable children lies under the
// cursor, by interaction polygon for objects and by animation frame (with its pixels) for
// characters and animated targets.
#pragma once

#include "base/geometry.h"
#include "data/qelobjref.h"
#include "ecs/entity_id.h"

class TAnimationHitSource;
class TEntityRegistry;

/// What the active command may be used on. Nothing is tested until it is built.
struct THitFilter {
  bool objects = false;
  bool characters = false;
  EntityId excluded = kNoEntity;
};

/// From the command's ButtonUse (objects only without a command); the current character's
/// entity is excluded unless the command may be used on it.
THitFilter MakeHitFilter(const TQelObjRef& command, EntityId currentCharacter);
/// The entity under the cursor among the root's children, the greatest z winning and, among
/// equal z, the one nearer the end of the EParent pool; kNoEntity for none. Without the frames'
/// pictures an animated target is hit anywhere on its frame rectangle.
EntityId FindEntityAt(TEntityRegistry& registry, EntityId root, const TPoint& cursor, const THitFilter& filter,
                      TAnimationHitSource* pictures);
/// The point in scene pixels, through the root's inverse transform, truncated.
TPoint ScreenToScene(TEntityRegistry& registry, EntityId root, const TPoint& point);
