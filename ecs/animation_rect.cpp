#include "ecs/animation_rect.h"

#include "data/game/game_fields.h"
#include "data/qelobjref.h"
#include "ecs/entity_registry.h"
#include "ecs/render_components.h"

TRect GetEntityAnimationRect(TEntityRegistry& registry, EntityId entity) {
  const RAnimation* current = registry.Get<RAnimation>(entity);
  TAnimationFrameSource* frames = registry.GetServices().animationFrames.Get();
  if (!current || !current->animation || !frames) return TRect();

  TGAnimation* animation = current->animation;
  TPoint position;
  int32_t width = 0, height = 0;
  if (!frames->GetFramePicture(animation, position, width, height)) {
    TRect skeleton;
    return frames->GetSkeletonRect(animation, skeleton) ? skeleton : TRect();
  }
  const float scale = TQelObjRef(frames->GetActiveRecord(animation)).GetFloat(fAnimationSize) * 0.01f;
  const TRect frame(position.x, position.y, static_cast<int32_t>(scale * static_cast<float>(width)),
                    static_cast<int32_t>(scale * static_cast<float>(height)));
  TRect projected;
  return frames->ProjectModel(animation, frame, projected) ? projected : frame;
}
