#include "actions/object_tweens.h"

#include <algorithm>

#include "data/fieldtype.h"

uint64_t TObjectTweens::KeyOf(const TQelObjRef& object, int32_t fieldId) {
  return static_cast<uint64_t>(static_cast<uint32_t>(object.GetKey().Pack())) << 32 | static_cast<uint32_t>(fieldId);
}

void TObjectTweens::Add(const TObjectTween& tween) {
  const auto [place, added] = positions_.try_emplace(KeyOf(tween.object, tween.fieldId), tweens_.size());
  if (added) tweens_.push_back(tween);
  else tweens_[place->second] = tween;
}

const TObjectTween* TObjectTweens::Find(const TQelObjRef& object, int32_t fieldId) const {
  const auto place = positions_.find(KeyOf(object, fieldId));
  return place == positions_.end() ? nullptr : &tweens_[place->second];
}

namespace {

/// Writes the tween's value into its field; false when the field's type takes no tween.
/// Int values are truncated, as in a cast. The writes notify the object's observers: the game
/// control follows fields such as the scroll position only through them.
bool WriteTween(const TObjectTween& tween) {
  TQuenvalineObject* object = tween.object.Get();
  switch (tween.object.GetFieldType(tween.fieldId)) {
    case ftPoint:
      object->SetPoint(tween.fieldId, TPoint(static_cast<int>(tween.x.value), static_cast<int>(tween.y.value)),
                       smChanged);
      return true;
    case ftFloat: object->SetFloat(tween.fieldId, static_cast<float>(tween.x.value), smChanged); return true;
    case ftInt: object->SetInt(tween.fieldId, static_cast<int32_t>(tween.x.value), smChanged); return true;
    default: return false;
  }
}

bool IsDone(const TObjectTween& tween) { return tween.object.IsNull() || tween.done; }

}  // namespace

void TObjectTweens::Update(float dt) {
  bool anyDone = false;
  for (TObjectTween& tween : tweens_) {
    if (tween.object.IsNull()) {
      anyDone = true;
      continue;
    }
    tween.x.Update(dt);
    tween.y.Update(dt);
    tween.done = !WriteTween(tween) || (tween.x.IsFinished() && tween.y.IsFinished());
    anyDone = anyDone || tween.done;
  }
  if (!anyDone) return;
  // One pass that keeps the order, then one pass that renumbers: linear however many end.
  std::erase_if(tweens_, IsDone);
  positions_.clear();
  for (size_t i = 0; i < tweens_.size(); ++i) positions_[KeyOf(tweens_[i].object, tweens_[i].fieldId)] = i;
}

void TObjectTweens::Clear() {
  tweens_.clear();
  positions_.clear();
}
