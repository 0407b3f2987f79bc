// What scene objects keep of their data fields on their entity: data object, opacity, local
// transform, shader and interaction polygon.
#pragma once

#include "base/geometry.h"
#include "base/polygon.h"
#include "ecs/entity_id.h"

#include <cstdint>

class TEntityRegistry;
class TQuenvalineObject;
class TShader;

/// The entity's data object; the entity must have one.
TQuenvalineObject* GetEntityObject(TEntityRegistry& registry, EntityId entity);

/// percent is clamped to 0..100. A duration of 0 or less sets the opacity at once and ends a
/// running fade; otherwise a fade from the current opacity starts (or restarts). The entity
/// must have RColor.
void SetEntityAlpha(TEntityRegistry& registry, EntityId entity, int32_t percent, int32_t duration);

/// Field ids of an object's render properties; -1 for a field the object lacks.
struct TRenderPropertyFields {
  int32_t rotation = -1;
  int32_t rotationCentre = -1;
  int32_t scaleX = -1;
  int32_t scaleY = -1;
  int32_t offset = -1;
  int32_t matrixId = -1;  // read by nothing
  int32_t shader = -1;
};

/// The local transform (only when a rotation field is given) and the shader from the object's
/// fields. A shader id that names no valid script shader leaves the shader as it is; an id
/// below 1 takes the fallback, or removes the shader without one.
void SetEntityRenderProperties(TEntityRegistry& registry, TQuenvalineObject* object, EntityId entity,
                               const TRenderPropertyFields& fields, TShader* fallbackShader);

/// Rebuilds the entity's interaction polygons from a flat point list (an empty list changes
/// nothing). A polygon of one or two points is kept and logged, once while it stays the same.
void SetInteractionPolygon(TEntityRegistry& registry, EntityId entity, TQuenvalineObject* object,
                           const TPointList& points);
