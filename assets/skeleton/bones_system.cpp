#include "assets/skeleton/bones_system.h"

float BonesSystem::GetTime(int32_t id) const { return IsId(id) ? times[static_cast<size_t>(id)] : 0.0f; }

void BonesSystem::ReleaseAnimation(int32_t id) {
  if (IsId(id) && static_cast<size_t>(id) < freeIds.size()) freeIds[static_cast<size_t>(id)] = true;
}

int32_t BonesSystem::FindFreeId() const {
  for (size_t i = 0; i < freeIds.size(); ++i)
    if (freeIds[i]) return static_cast<int32_t>(i);
  return -1;
}
