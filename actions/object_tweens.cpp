#include "actions/object_tweens.h"

#include <algorithm>
#include <cmath>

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

void TObjectTweens::Update(float dt) {
  bool anyDone = false;
  for (TObjectTween& tween : tweens_) {
    if (tween.object.IsNull()) {
      anyDone = true;
      continue;
    }
    tween.x.Update(dt);
    if (tween.object.GetFieldType(tween.fieldId) == ftPoint) {
      tween.y.Update(dt);
      const TPoint point(static_cast<int>(std::lround(tween.x.value)), static_cast<int>(std::lround(tween.y.value)));
      tween.object.Get()->SetPoint(tween.fieldId, point, smChanged);
    } else if (tween.object.GetFieldType(tween.fieldId) == ftInt) {
      tween.object.Get()->SetInt(tween.fieldId, static_cast<int32_t>(std::lround(tween.x.value)), smChanged);
    } else {
      tween.object.Get()->SetFloat(tween.fieldId, static_cast<float>(tween.x.value), smChanged);
    }
    anyDone = anyDone || tween.x.IsFinished();
  }
  if (!anyDone) return;
  // One pass that keeps the order, then one pass that renumbers: linear however many end.
  std::erase_if(tweens_, [](const TObjectTween& tween) { return tween.object.IsNull() || tween.x.IsFinished(); });
  positions_.clear();
  for (size_t i = 0; i < tweens_.size(); ++i) positions_[KeyOf(tweens_[i].object, tweens_[i].fieldId)] = i;
}

void TObjectTweens::Clear() {
  tweens_.clear();
  positions_.clear();
}
