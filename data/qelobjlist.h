// A list of data objects that holds one reference on each element.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "data/quenvalineobject.h"

class TQelObjRef;

/// Null elements occur only where an operation keeps them (keep-null, field 901 lists).
class TQelObjList {
public:
  using iterator = TQuenvalineObject**;
  using const_iterator = TQuenvalineObject* const*;
  using reverse_iterator = std::reverse_iterator<iterator>;

  TQelObjList() = default;
  TQelObjList(const TQelObjList& other) { Assign(other); }
  TQelObjList& operator=(const TQelObjList& other) {
    if (this != &other) Assign(other);
    return *this;
  }
  ~TQelObjList() { Clear(); }

  /// Releases every element; keeps the capacity.
  void Clear();
  /// A null handle is appended as a null element only when keepNull is set.
  void PushBack(const TQelObjRef& handle, bool keepNull);
  /// A null pointer is ignored.
  void PushBack(TQuenvalineObject* object);
  /// Before position; the object must not be null.
  void Insert(int32_t position, TQuenvalineObject* object);
  void Insert(int32_t position, const TQelObjRef& handle, bool keepNull);
  void Erase(int32_t position);
  void PopBack();
  void Assign(const TQelObjList& other);

  int32_t Count() const { return static_cast<int32_t>(objects_.size()); }
  bool IsEmpty() const { return objects_.empty(); }
  /// Throws std::out_of_range outside 0 .. Count() - 1.
  TQuenvalineObject* at(int32_t index) const;
  TQuenvalineObject* Get(int32_t index) const { return objects_[index]; }
  TQuenvalineObject** Data() { return objects_.data(); }
  iterator begin() { return objects_.data(); }
  iterator end() { return objects_.data() + objects_.size(); }
  const_iterator begin() const { return objects_.data(); }
  const_iterator end() const { return objects_.data() + objects_.size(); }
  const_iterator cbegin() const { return begin(); }
  const_iterator cend() const { return end(); }
  reverse_iterator rbegin() { return reverse_iterator(end()); }
  reverse_iterator rend() { return reverse_iterator(begin()); }
  /// The list must not be empty.
  TQuenvalineObject** Last() { return &objects_.back(); }

  /// Reorders the elements without touching their references.
  template <class Less> void Sort(Less less);

private:
  std::vector<TQuenvalineObject*> objects_;
};

// Lists mostly come in order already (children are appended in order): the check is one pass.
template <class Less> void TQelObjList::Sort(Less less) {
  if (!std::is_sorted(objects_.begin(), objects_.end(), less)) std::sort(objects_.begin(), objects_.end(), less);
}

/// Strict "less than" over objects; null elements order last.
bool ObjectOrderLess(const TQuenvalineObject* a, const TQuenvalineObject* b);
bool ObjectIdLess(const TQuenvalineObject* a, const TQuenvalineObject* b);
bool ObjectNameLess(const TQuenvalineObject* a, const TQuenvalineObject* b);
