// A table's objects by name in an open hash table: look-ups, additions and removals cost the
// same whatever the table's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class TCharString;
class TQuenvalineObject;

class TNameIndex {
public:
  /// Adds the object under its current name.
  void Add(TQuenvalineObject* object);
  /// One of the objects whose name equals this one by TCharString::Compare; null when none.
  TQuenvalineObject* Find(const TCharString& name) const;
  /// The same for the name that TCharString::FromWideString would make of these UTF-8 bytes.
  TQuenvalineObject* Find(std::string_view utf8) const;
  /// The slot that holds the object with this id under this name, -1 when none does.
  int32_t FindSlot(const TCharString& name, int32_t objectId) const;
  /// Takes the object out from the slot when it stands there, else from under its current
  /// name; false when it is in neither place.
  bool Remove(const TQuenvalineObject* object, int32_t slot);
  /// Takes the object out wherever it stands: a walk over every slot, for an object whose name
  /// changed since it was added. False when it is not in.
  bool RemoveAnywhere(const TQuenvalineObject* object);
  void Clear();
  int32_t Count() const { return count_; }

private:
  // object null: empty when hash is 0, removed when it is 1; probes go on past removed slots.
  struct TSlot {
    uint32_t hash = 0;
    TQuenvalineObject* object = nullptr;
  };

  /// A name as it compares: its bytes up to the first NUL, and whether it is set at all.
  struct TKey {
    std::string_view chars;
    bool set;
  };
  static TKey KeyOf(const TCharString& name);
  static uint32_t Hash(std::string_view chars);
  TQuenvalineObject* Find(const TKey& key) const;
  void Grow();
  void Erase(size_t slot);

  std::vector<TSlot> slots_;  // a power of two long, at most three quarters used (removed ones count)
  int32_t count_ = 0;
  int32_t used_ = 0;  // objects and removed slots
};
