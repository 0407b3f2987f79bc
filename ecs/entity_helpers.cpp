/*
 * Helpers that write an entity's render and interaction components from its game data object.
 * Values go in through Put or Emplace, and a component whose value would have no effect is removed
 * instead. Adding or removing a component can run listeners that move or remove pool values, so
 * component pointers are fetched again afterwards.
 */
#include "ecs/entity_helpers.h"

#include "base/log.h"
#include "data/qelobjref.h"
#include "ecs/entity_registry.h"
#include "ecs/logic_components.h"
#include "ecs/render_components.h"
#include "ecs/shader_list.h"

#include <algorithm>
#include <memory>

namespace {

/// Adds T with the values, or overwrites the entity's T with them.
template <class T>
void Put(TEntityRegistry& registry, EntityId entity, const T& value) {
  // Overwriting assigns in place, so the component is not constructed anew.
  if (T* existing = registry.Get<T>(entity)) *existing = value;
  else registry.Emplace<T>(entity, value);
}

void SetEntityTransforms(TEntityRegistry& registry, const TQelObjRef& object, EntityId entity,
                         const TRenderPropertyFields& fields) {
  const TPoint pivot = object.GetPoint(fields.rotationCentre);
  // An offset field of -1 means the object has no offset, which counts as (0, 0).
  const TPoint offset = fields.offset == -1 ? TPoint() : object.GetPoint(fields.offset);
  const RTransforms transforms{static_cast<float>(offset.x), static_cast<float>(offset.y),
                               object.GetFloat(fields.scaleX), object.GetFloat(fields.scaleY),
                               object.GetFloat(fields.rotation), pivot.x, pivot.y};
  // The pivot is left out of the test: without rotation or scaling it moves nothing.
  const bool neutral = offset.x == 0 && offset.y == 0 && transforms.rotation == 0.0f && transforms.scaleX == 1.0f &&
                       transforms.scaleY == 1.0f;
  if (neutral) registry.Remove<RTransforms>(entity);
  else Put(registry, entity, transforms);
}

void SetEntityShader(TEntityRegistry& registry, const TQelObjRef& object, EntityId entity, int32_t shaderField,
                     TShader* fallback) {
  const int32_t id = object.GetInt(shaderField);
  // Ids count from 1, so id 3 reads index 2. An id that is out of range or invalid leaves the
  // entity's present shader alone; the fallback serves only ids below 1.
  if (id >= 1) {
    const TScriptShaderList* shaders = registry.GetServices().scriptShaderList.Find();
    if (shaders && id <= shaders->Count() && shaders->IsValid(id - 1)) Put(registry, entity, shaders->At(id - 1));
    return;
  }
  if (fallback) Put(registry, entity, fallback);
  else registry.Remove<TShader*>(entity);
}

}  // namespace

TQuenvalineObject* GetEntityObject(TEntityRegistry& registry, EntityId entity) {
  TQuenvalineObject** object = registry.Get<TQuenvalineObject*>(entity);
  wxASSERT(object);
  return object ? *object : nullptr;
}

void SetEntityAlpha(TEntityRegistry& registry, EntityId entity, int32_t percent, int32_t duration) {
  RColor* color = registry.Get<RColor>(entity);
  wxASSERT(color);
  if (!color) return;
  // 40 becomes 0.4, and 150 is clamped to 1.
  const float target = static_cast<float>(std::clamp(percent, 0, 100)) * 0.01f;
  if (duration <= 0) {
    // A fade still in progress is dropped, as the alpha is now set directly.
    registry.Remove<RToDestAlpha>(entity);
    // The listener may have moved the pool's values.
    if ((color = registry.Get<RColor>(entity))) color->alpha = target;
    return;
  }
  // Starts from the current alpha, so a new fade that replaces a running one continues without a
  // jump. From alpha 1, percent 40 and duration 500 store {1, 0.4, 500, 0}.
  Put(registry, entity, RToDestAlpha{color->alpha, target, duration, 0});
}

void SetEntityRenderProperties(TEntityRegistry& registry, TQuenvalineObject* object, EntityId entity,
                               const TRenderPropertyFields& fields, TShader* fallbackShader) {
  const TQelObjRef data(object);
  // A rotation field of -1 skips the transforms altogether, and an existing RTransforms stays.
  if (fields.rotation != -1) SetEntityTransforms(registry, data, entity, fields);
  SetEntityShader(registry, data, entity, fields.shader, fallbackShader);
}

void SetInteractionPolygon(TEntityRegistry& registry, EntityId entity, TQuenvalineObject* object,
                           const TPointList& points) {
  // An empty list keeps the former area and its bounds.
  if (points.empty()) return;
  if (!registry.Has<EInteractable>(entity)) registry.Emplace<EInteractable>(entity);
  if (!registry.Has<EInteractionArea>(entity))
    registry.Emplace<EInteractionArea>(entity, std::make_unique<TPolygonList>(), TRect());
  EInteractionArea* area = registry.Get<EInteractionArea>(entity);
  if (!area) return;
  if (!area->polygons) area->polygons = std::make_unique<TPolygonList>();

  // Objects rebuild their polygon whenever their data changes; a border that stays the same
  // was reported already.
  TPointList previous;
  // Must be read before BuildFromPoints replaces the polygons, or there would be nothing to
  // compare with.
  area->polygons->ToPoints(previous);
  const bool unchanged = previous == points;
  if (!area->polygons->BuildFromPoints(points) && !unchanged && gLogLevel >= kLogWarning) {
    const TQelObjRef data(object);
    LogMessage(kLogWarning, L"Illegal polygon border for object '%s' (id: %d)", data.GetNamePath(3).c_str(),
               data.GetKey().objectId);
  }
  // Taken after a failed build too, so the bounds match whatever polygons the list now holds.
  area->bounds = area->polygons->GetBoundingRect();
}
