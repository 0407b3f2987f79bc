// Small dense ids for component types, entity events and the classes that own an entity.
#pragma once

#include <cstdint>

enum TTypeIdFamily { kComponentTypeFamily, kEntityEventFamily, kEComponentClassFamily };

/// Hands out the family's next id (the first is 0); atomic, so any thread may register.
uint64_t TakeFamilyId(TTypeIdFamily family);
/// How many ids the family has handed out.
uint64_t FamilyIdCount(TTypeIdFamily family);

/// The id of type T in one family: taken at T's first registration, then fixed for the process.
template <TTypeIdFamily Family, class T>
uint64_t FamilyTypeId() {
  static const uint64_t id = TakeFamilyId(Family);
  return id;
}

/// Index of T's pool in the entity registry.
template <class T>
uint64_t ComponentTypeId() { return FamilyTypeId<kComponentTypeFamily, T>(); }
/// Key of event type T in a handler row.
template <class T>
uint64_t EntityEventId() { return FamilyTypeId<kEntityEventFamily, T>(); }
/// Row of class T in the entity registry's handler table.
template <class T>
uint64_t EComponentClassId() { return FamilyTypeId<kEComponentClassFamily, T>(); }
