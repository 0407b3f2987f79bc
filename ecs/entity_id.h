// Entity ids and the small ids that name event kinds and receiver classes.
#pragma once

#include <cstdint>

/// Low 20 bits: the index into a pool's sparse array. Bits 20-30: a version that changes each
/// time the index is freed, so an id held past its entity's end never names the next entity
/// with that index. Bit 31 stays clear, so ids read as non-negative ints.
using EntityId = uint32_t;
/// No entity (a root's parent, no filter).
inline constexpr EntityId kNoEntity = 0xFFFFFFFFu;
inline constexpr uint32_t kEntityIndexBits = 20;
inline constexpr uint32_t kEntityIndexMask = 0xFFFFFu;
inline constexpr uint32_t kEntityVersionMask = 0x7FFu;

inline constexpr uint32_t EntityIndex(EntityId entity) { return entity & kEntityIndexMask; }
inline constexpr uint32_t EntityVersion(EntityId entity) {
  return (entity >> kEntityIndexBits) & kEntityVersionMask;
}
inline constexpr EntityId MakeEntityId(uint32_t index, uint32_t version) {
  return (version & kEntityVersionMask) << kEntityIndexBits | (index & kEntityIndexMask);
}

/// An event kind, the key inside a receiver class's handler row.
using EventTypeId = uint32_t;
/// A class derived from EComponent that takes events; the row of its handlers.
using ReceiverClassId = uint32_t;
