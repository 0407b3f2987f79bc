// Small component writes that items, buttons and interfaces share.
#pragma once

#include "ecs/entity_registry.h"

#include <algorithm>
#include <cstdint>

/// An opacity field in percent as RColor's alpha: clamped to 0..100, times 0.01.
inline float OpacityOfPercent(int32_t percent) { return static_cast<float>(std::clamp(percent, 0, 100)) * 0.01f; }

/// Adds the tag (with its construction listener) when the entity lacks it.
template <class T>
void AddIfMissing(TEntityRegistry& registry, EntityId entity) {
  if (!registry.Has<T>(entity)) registry.Emplace<T>(entity);
}

/// Replaces the entity's component, or adds it with its construction listener.
template <class T>
void PutComponent(TEntityRegistry& registry, EntityId entity, const T& value) {
  if (T* current = registry.Get<T>(entity)) *current = value;
  else registry.Emplace<T>(entity, value);
}
