// Tweens that write a data object's field every frame until they end.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "actions/tween.h"
#include "data/qelobjref.h"

/// A point field takes both tweens; a number field only x, while y runs beside it.
struct TObjectTween {
  TTween x;
  TTween y;
  TQelObjRef object;
  int32_t fieldId;
  /// Set by the update that finished both tweens, or found a field that takes no tween.
  bool done = false;
};

class TObjectTweens {
public:
  /// Replaces the running tween of the same object and field, found without a scan.
  void Add(const TObjectTween& tween);
  /// Advances every tween by dt, writes its field, then drops in one pass those whose two
  /// tweens finished, those of deleted objects and those of fields other than int, float or
  /// point.
  void Update(float dt);
  void Clear();
  size_t Count() const { return tweens_.size(); }
  /// In the order they were added.
  const std::vector<TObjectTween>& GetTweens() const { return tweens_; }
  /// The running tween of that object and field, or null.
  const TObjectTween* Find(const TQelObjRef& object, int32_t fieldId) const;

private:
  static uint64_t KeyOf(const TQelObjRef& object, int32_t fieldId);

  std::vector<TObjectTween> tweens_;
  std::unordered_map<uint64_t, size_t> positions_;
};
