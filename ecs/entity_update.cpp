/*
 * Advances the entities by one frame: physics, texts, characters and draw order, then matrices,
 * fades and particles. The steps pass results on through components in the registry; the scroll
 * step, for instance, writes the RTransform that UpdateTransforms hands down to child entities.
 * Texts, characters and particles ask the services for their owner only once an entity needs it,
 * and are left alone when there is none.
 */
#include "ecs/entity_update.h"

#include "base/matrix.h"
#include "data/game/game_fields.h"
#include "data/quenvalineobject.h"
#include "data/sprite.h"
#include "ecs/animation_rect.h"
#include "ecs/draw_order.h"
#include "ecs/entity_registry.h"
#include "ecs/entity_view.h"
#include "ecs/logic_components.h"
#include "ecs/physics_system.h"
#include "ecs/render_components.h"
#include "ecs/update_services.h"

#include <algorithm>
#include <vector>

namespace {

/// Walks the entities that held Lead when the walk began, from the pool's end, skipping those
/// that lost it on the way: the owners called here may destroy entities.
template <class Lead, class F>
void EachHolding(TEntityRegistry& registry, F&& f) {
  // The copy keeps the walk valid while f adds to the pool or erases from it; entities that gain
  // Lead meanwhile wait for the next walk. The value is looked up just before its call, and f must
  // not rely on it after changing the pool.
  const std::vector<EntityId> entities = registry.GetStorage<Lead>().Entities();
  for (auto it = entities.rbegin(); it != entities.rend(); ++it)
    if (Lead* value = registry.Get<Lead>(*it)) f(*it, *value);
}

TMatrix3 Inverse(const TMatrix3& matrix) {
  TMatrix3 inverse = matrix;
  inverse.Invert();
  return inverse;
}

void UpdateTexts(TEntityRegistry& registry, int32_t frameMs) {
  TEntityTexts* texts = nullptr;
  // Led by EActive, so the text of an entity without it gets no time and stands still.
  EachHolding<EActive>(registry, [&](EntityId entity, EActive&) {
    const RText* shown = registry.Get<RText>(entity);
    if (!shown || !shown->text) return;
    if (!texts && !(texts = registry.GetServices().entityTexts.Get())) return;
    texts->UpdateText(shown->text, frameMs);
  });
}

void UpdateCharacter(TEntityRegistry& registry, TEntityCharacters& characters, EntityId entity) {
  TQuenvalineObject* const* object = registry.Get<TQuenvalineObject*>(entity);
  TGWaySystem* const* waySystem = registry.Get<TGWaySystem*>(entity);
  const EWalkPosition* position = registry.Get<EWalkPosition>(entity);
  if (object && *object && waySystem && position && (*object)->GetBool(fCharacterScale)) {
    TQuenvalineObject* data = *object;
    const int32_t scale = characters.GetScaleAt(*waySystem, TPoint(position->x, position->y));
    const int32_t factor = data->GetInt(fCharacterScaleFactor);
    // The factor is a percentage of the scale found at the character's position: scale 80 with
    // factor 50 gives 80 * 0.01 * 50 = 40, while factor 100 keeps 80.
    const float size = factor == 100 ? static_cast<float>(scale)
                                     : static_cast<float>(scale) * 0.01f * static_cast<float>(factor);
    data->SetFloat(fCharacterSize, size, smChangedSilent);
  }
  // Comes after the size is stored, and also runs for characters whose scaling is off or whose
  // position is missing.
  if (TGCharacter* const* character = registry.Get<TGCharacter*>(entity); character && *character)
    characters.PlaceAnimation(*character);
}

void UpdateCharacters(TEntityRegistry& registry) {
  TEntityCharacters* characters = nullptr;
  EachHolding<ECharacterOnScene>(registry, [&](EntityId entity, ECharacterOnScene&) {
    if (!characters && !(characters = registry.GetServices().entityCharacters.Get())) return;
    UpdateCharacter(registry, *characters, entity);
  });
}

/// 0 unless above 0, and not beyond the scene's size less the view's.
float ClampScroll(float scroll, int32_t sceneSize, int32_t viewSize) {
  // The lower bound is applied last, so it wins when the scene is smaller than the view. Scene
  // 2000 with view 1280 turns 900 into 720; scene 1000 with view 1280 has the limit -280, and the
  // result is 0.
  const float limit = static_cast<float>(sceneSize) - static_cast<float>(viewSize);
  scroll = scroll > limit ? limit : scroll;
  return scroll > 0.0f ? scroll : 0.0f;
}

void UpdateSceneMatrices(TEntityRegistry& registry, const int32_t shake[2]) {
  TMatrix3 graphics;
  TEntityLua* lua = registry.GetServices().entityLua.Find();
  const bool withGraphics = lua && lua->GetGraphicsMatrix(graphics);
  registry.View<RSceneScroll, RTransform>().Each([&](EntityId, RSceneScroll& scroll, RTransform& transform) {
    // The clamped scroll is written back, so an overshoot does not pile up from frame to frame.
    // The shake goes into the matrix only: it neither changes the stored scroll nor is held to the
    // scene's edges.
    scroll.scrollX = ClampScroll(scroll.scrollX, scroll.sceneWidth, scroll.viewWidth);
    scroll.scrollY = ClampScroll(scroll.scrollY, scroll.sceneHeight, scroll.viewHeight);
    TMatrix3 matrix = TMatrix3::MakeTranslation(-(scroll.scrollX + static_cast<float>(shake[0])),
                                                -(scroll.scrollY + static_cast<float>(shake[1])));
    // The scripts' matrix works on the screen, after the scroll.
    if (withGraphics) matrix *= graphics;
    transform.matrix = matrix;
    transform.inverse = Inverse(matrix);
  });
}

void UpdateFades(TEntityRegistry& registry, int32_t frameMs) {
  EachHolding<RToDestAlpha>(registry, [&](EntityId entity, RToDestAlpha& fade) {
    fade.elapsed += frameMs;
    RColor* color = registry.Get<RColor>(entity);
    float alpha;
    // A fade of no length ends at once rather than dividing by zero.
    if (fade.elapsed > fade.duration || fade.duration <= 0) {
      // Reached only past the duration. At elapsed == duration the formula below already yields
      // the target, and the component goes on a later frame.
      alpha = fade.target;
      if (color) color->alpha = alpha;
      // fade points into the pool, so it must not be read after this; alpha carries the value on.
      registry.Remove<RToDestAlpha>(entity);
    } else {
      // From 1 to 0 over 400 ms, 100 ms in: (0 - 1) * 100 / 400 + 1 = 0.75.
      alpha = ((fade.target - fade.start) * static_cast<float>(fade.elapsed)) / static_cast<float>(fade.duration) +
              fade.start;
      if (color) color->alpha = alpha;
    }
    const RAlphaField* field = registry.Get<RAlphaField>(entity);
    TQuenvalineObject* const* object = registry.Get<TQuenvalineObject*>(entity);
    // The field holds percent, so an alpha of 0.75 is stored as 75.
    if (field && object && *object)
      (*object)->SetInt(static_cast<int32_t>(field->fieldId), static_cast<int32_t>(alpha * 100.0f), smChangedSilent);
  });
}

void UpdateParticles(TEntityRegistry& registry) {
  TEntityParticles* particles = nullptr;
  EachHolding<RParticles>(registry, [&](EntityId entity, RParticles& system) {
    if (!system.particles || !registry.Has<EActive>(entity)) return;
    if (!particles && !(particles = registry.GetServices().entityParticles.Get())) return;
    particles->Update(system.particles);
  });
}

/// The middle of what the entity shows, in its own pixels; (0, 0) when it shows nothing.
TPoint ShownCentre(TEntityRegistry& registry, EntityId entity) {
  // A sprite with a path and a width goes before an animation. The halves are whole pixels:
  // position 10 and width 25 give 22.
  if (const RSprite* shown = registry.Get<RSprite>(entity); shown && shown->sprite) {
    const TSprite& sprite = *shown->sprite;
    if (sprite.GetPath().IsSet() && sprite.GetWidth() >= 1)
      return TPoint(sprite.GetPosition().x + sprite.GetWidth() / 2, sprite.GetPosition().y + sprite.GetHeight() / 2);
  }
  const RAnimation* current = registry.Get<RAnimation>(entity);
  TAnimationFrameSource* frames = current && current->animation ? registry.GetServices().animationFrames.Get() : nullptr;
  TPoint position;
  int32_t width = 0, height = 0;
  if (frames && frames->GetFramePicture(current->animation, position, width, height))
    return TPoint(position.x + width / 2, position.y + height / 2);
  return TPoint();
}

/// Minus pivot, scale, rotate, plus pivot, plus offset.
TMatrix3 LocalMatrix(TEntityRegistry& registry, EntityId entity, const RTransforms& local) {
  const bool scaled = local.scaleX != 1.0f || local.scaleY != 1.0f;
  // Without scale or rotation the pivot cancels out, and so does looking for the centre.
  if (!scaled && local.rotation == 0.0f) return TMatrix3::MakeTranslation(local.offsetX, local.offsetY);
  TPoint pivot(local.pivotX, local.pivotY);
  // -1 means the centre, for each axis on its own: a pivot of (-1, 0) takes x from the picture and
  // keeps y at 0.
  if (pivot.x == -1 || pivot.y == -1) {
    const TPoint centre = ShownCentre(registry, entity);
    if (pivot.x == -1) pivot.x = centre.x;
    if (pivot.y == -1) pivot.y = centre.y;
  }
  const float px = static_cast<float>(pivot.x), py = static_cast<float>(pivot.y);
  // Factors apply from left to right. With pivot (50, 0) and scale 2, the point (60, 0) goes to
  // (10, 0), (20, 0), then (70, 0), while the pivot itself stays put until the offset is added.
  TMatrix3 matrix = TMatrix3::MakeTranslation(-px, -py);
  if (scaled) matrix *= TMatrix3::MakeScale(local.scaleX, local.scaleY);
  if (local.rotation != 0.0f) matrix *= TMatrix3::MakeRotationZ(local.rotation);
  matrix *= TMatrix3::MakeTranslation(px, py);
  matrix *= TMatrix3::MakeTranslation(local.offsetX, local.offsetY);
  return matrix;
}

}  // namespace

void UpdateEntities(TEntityRegistry& registry, EPhysicsSystem& physics, int32_t frameMs, const int32_t shakeOffset[2]) {
  // Step takes seconds: a frame of 16 ms passes 0.016.
  physics.Step(static_cast<float>(frameMs) * 0.001f);
  UpdateTexts(registry, frameMs);
  UpdateCharacters(registry);
  SortDrawOrder(registry);
  // Must run before UpdateTransforms, or the children would copy last frame's scroll.
  UpdateSceneMatrices(registry, shakeOffset);
  UpdateTransforms(registry);
  UpdateFades(registry, frameMs);
  UpdateParticles(registry);
}

void UpdateTransforms(TEntityRegistry& registry) {
  // GetStorage creates a missing pool empty, so the lookups below need no test for the pool
  // itself.
  TStorage<EParent>& parents = registry.GetStorage<EParent>();
  TStorage<RTransform>& transforms = registry.GetStorage<RTransform>();
  TStorage<RScrollFactor>& factors = registry.GetStorage<RScrollFactor>();
  TStorage<RTransforms>& locals = registry.GetStorage<RTransforms>();
  // Each child copies its parent's matrix as it stands at that moment, so a parent has to lie
  // nearer the pool's end than its children for this frame's value to reach all levels. Mind this
  // when changing the pool's order.
  for (uint32_t position = parents.Size(); position-- > 0;) {
    const EntityId parent = parents.ValueAt(position).parent;
    if (parent == kNoEntity) continue;  // roots keep what their owners wrote
    const EntityId entity = parents.At(position);
    RTransform* own = transforms.Get(entity);
    const RTransform* above = own ? transforms.Get(parent) : nullptr;
    // Without an RTransform on both the entity and its direct parent nothing is inherited; the
    // entity's own matrix stays as it was.
    if (!above) continue;
    own->matrix = above->matrix;
    own->inverse = above->inverse;
    // A factor of 0.5 turns an inherited translation of -200 into -100, so the entity scrolls at
    // half speed. The entity's own offset is multiplied in afterwards and keeps its full size.
    if (const RScrollFactor* factor = factors.Get(entity)) {
      // Parallax: only the translation taken over from the parent is scaled.
      own->matrix.m[6] *= factor->x;
      own->matrix.m[7] *= factor->y;
      own->inverse = Inverse(own->matrix);
    }
    if (const RTransforms* local = locals.Get(entity)) {
      // The local matrix stands on the left, so it works in the entity's own pixels before the
      // inherited matrix carries the result to the screen. The inverse is taken again after each
      // change, to keep the pair matching.
      own->matrix = LocalMatrix(registry, entity, *local) * own->matrix;
      own->inverse = Inverse(own->matrix);
    }
  }
}
