/*
 * Finds what lies under a point by mapping it into the local space of each direct child of a root
 * and testing it there. The active command is first turned into a filter that switches the polygon
 * test and the animation test on or off. The search then applies both tests to each candidate and
 * keeps the hit with the greatest z.
 */
#include "scene/interaction_hit.h"

#include "assets/pictures/pictureio.h"
#include "data/game/game_fields.h"
#include "data/game/game_interfaces.h"
#include "ecs/animation_rect.h"
#include "ecs/entity_registry.h"
#include "ecs/entity_view.h"
#include "ecs/logic_components.h"
#include "ecs/render_components.h"
#include "scene/interaction_services.h"

namespace {

// The third component 1 lets the matrix's translation take effect. The casts cut toward zero, so
// -0.5 becomes 0, not -1.
TPoint Map(const RTransform& transform, const TPoint& point) {
  const TVector3 local =
      transform.inverse.Transform(TVector3{static_cast<float>(point.x), static_cast<float>(point.y), 1.0f});
  return TPoint(static_cast<int32_t>(local.x), static_cast<int32_t>(local.y));
}

bool HitsArea(const EInteractionArea& area, const TPoint& point) {
  return area.bounds.Contains(point) && area.polygons && area.polygons->Contains(point);
}

// Both edges are inclusive: a rectangle at x 0 with width 10 accepts x 0 through 10.
bool Inside(const TRect& rect, const TPoint& point) {
  return point.x >= rect.x && point.y >= rect.y && point.x <= rect.x + rect.width && point.y <= rect.y + rect.height;
}

/// The frame rectangle holds the point and, where the frame has a picture, its pixel there is
/// not masked out.
bool HitsAnimation(TEntityRegistry& registry, EntityId entity, const TPoint& point, TAnimationHitSource* source) {
  const TRect rect = GetEntityAnimationRect(registry, entity);
  if (!Inside(rect, point)) return false;
  const RAnimation* current = registry.Get<RAnimation>(entity);
  TAnimationFrameSource* frames = registry.GetServices().animationFrames.Find();
  // Without a running animation or a way to look at its picture, the rectangle hit already found
  // stands.
  if (!current || !current->animation || !source || !frames) return true;
  bool is3D = false;
  const TPictureIO* picture = source->GetFramePicture(current->animation, is3D);
  if (!picture || (!is3D && picture->GetPath().CStr()[0] == '\0')) return true;
  // The size is a percentage, and dividing by it leads from the drawn frame back to the picture:
  // at size 50 the scale is 0.5, so a point 30 pixels from the frame's left edge tests picture
  // column 60.
  float scale = TQelObjRef(frames->GetActiveRecord(current->animation)).GetFloat(fAnimationSize) / 100.0f;
  if (scale <= 0.0f) scale = 1.0f;  // a size of 0 would divide by zero; nothing is drawn then anyway
  const TPoint offset(static_cast<int32_t>(static_cast<float>(point.x - rect.x) / scale),
                      static_cast<int32_t>(static_cast<float>(point.y - rect.y) / scale));
  return is3D ? !source->ModelMissesAt(current->animation, offset) : picture->IsTransparentAt(offset) == 0;
}

}  // namespace

THitFilter MakeHitFilter(const TQelObjRef& command, EntityId currentCharacter) {
  THitFilter filter;
  if (command.IsNull()) {
    filter.objects = true;
    return filter;
  }
  const int32_t use = command.GetInt(fButtonUse);
  // A use value other than these three leaves both flags false, and then no entity is hit.
  filter.objects = use == eUseOnAll || use == eUseOnObjects;
  filter.characters = use == eUseOnAll || use == eUseOnCharacters;
  if (filter.characters && !command.GetBool(fButtonUseOnCurrentCharacter)) filter.excluded = currentCharacter;
  return filter;
}

EntityId FindEntityAt(TEntityRegistry& registry, EntityId root, const TPoint& cursor, const THitFilter& filter,
                      TAnimationHitSource* pictures) {
  EntityId best = kNoEntity;
  float bestZ = -10000.0f;
  registry.View<EParent, EActive, EInteractable, RTransform>().Each(
      [&](EntityId entity, EParent& parent, EActive&, EInteractable&, RTransform& transform) {
        // Skipping an equal z keeps the first hit visited at that depth. The cheap tests on parent
        // and z come before the point is mapped.
        if (parent.parent != root || parent.z <= bestZ) return;
        const TPoint point = Map(transform, cursor);
        bool hit = false;
        if (filter.objects)
          if (const EInteractionArea* area = registry.Get<EInteractionArea>(entity)) hit = HitsArea(*area, point);
        // The excluded entity misses only this test; its interaction area, if it has one, can
        // still be hit above.
        if (!hit && filter.characters && entity != filter.excluded && registry.Has<EInteractWithAnimation>(entity))
          hit = HitsAnimation(registry, entity, point, pictures);
        if (!hit) return;
        best = entity;
        bestZ = parent.z;
      });
  return best;
}

TPoint ScreenToScene(TEntityRegistry& registry, EntityId root, const TPoint& point) {
  const RTransform* transform = registry.Get<RTransform>(root);
  return transform ? Map(*transform, point) : point;
}
