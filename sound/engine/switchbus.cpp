// Choosing, cross-fading and restarting the copies of the switch bus, and its description.
#include "sound/engine/switchbus.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>

#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "sound/engine/audiomixer.h"
#include "sound/engine/busfactory.h"

namespace soundengine {

namespace {

// Render turns the game value into a child index through Choice and mixes a copy of that child, or
// two while one fades into the other. UpdateValues refreshes the value between blocks, and Render
// acts on it at its next call. Once Seek has given a position, the bus keeps a clock: new copies
// start at that clock's time, and silence lasts until a child is chosen.
constexpr double kFloatsPerSecond = 88200.0;

}  // namespace

SwitchBus::SwitchBus() = default;

SwitchBus::~SwitchBus() = default;

// Fractions are cut off: 2.9 chooses index 1 and 0.9 is silence. With 3 children a value of 4,
// like a negative whole number or NaN, gives kNothingNew, while an empty child slot counts as
// silence.
int SwitchBus::Choice() const {
  const double v = std::trunc(value);
  if (!(v >= 0 && v <= static_cast<double>(children.size()))) return kNothingNew;
  if (v == 0) return kSilence;
  const int index = static_cast<int>(v) - 1;
  return children[static_cast<size_t>(index)] ? index : kSilence;
}

std::unique_ptr<AudioBus> SwitchBus::CopyOf(int index) {
  std::unique_ptr<AudioBus> copy = CopyOfChild(index);
  if (copy && hasPosition_) copy->Seek(position_);
  return copy;
}

// A cross-fade mixes whole blocks, so a short render is asked for more. Without continuous, the
// first empty answer ends the filling and the rest of the buffer stays silent.
int SwitchBus::FillFading(std::unique_ptr<AudioBus>& copy, int floats) {
  std::fill_n(buffer_.data(), floats, 0.0f);
  int filled = std::clamp(copy->Render(buffer_.data(), floats), 0, floats);
  int last = filled, beforeLast = -1;  // what the last two requests gave
  while (filled < floats) {
    if (continuous) {
      // An ended child starts again; one that gives nothing twice would never fill it.
      if (beforeLast == 0) break;
      std::unique_ptr<AudioBus> again = copy->Clone();
      if (!again) break;
      again->parent = this;
      copy = std::move(again);
    } else if (last == 0) {
      break;
    }
    const int got = std::clamp(copy->Render(buffer_.data() + filled, floats - filled), 0, floats - filled);
    beforeLast = last;
    last = got;
    filled += got;
  }
  return filled;
}

// Starting from lastGain makes each block's ramp continue where the previous one stopped, so the
// fade has no steps at block borders.
void SwitchBus::MixFading(AudioBus& copy, float* out, int n, float share) {
  copy.lastGain = MixWithRamp(out, buffer_.data(), n, copy.lastGain, copy.gain * share);
}

// Needs a current copy and at most a buffer's worth of floats. A result below floats tells Render
// that the copy ended.
int SwitchBus::MixCurrent(float* out, int floats) {
  const float y = static_cast<float>(std::pow(10.0, current_->volume * 0.05));
  std::fill_n(buffer_.data(), floats, 0.0f);
  const int m = std::clamp(current_->Render(buffer_.data(), floats), 0, floats);
  for (int k = 0; k < m; ++k) out[k] += buffer_[static_cast<size_t>(k)] * y;
  // A later cross-fade ramps from the gain heard, not from a stale one.
  current_->lastGain = y;
  return m;
}

int SwitchBus::Render(float* out, int floats) {
  const int count = std::clamp(floats, 0, static_cast<int>(buffer_.size()));
  // The first choice starts at full level without a fade, even with crossFade set.
  if (firstBlock_) {
    const int choice = Choice();
    current_ = choice >= 0 ? CopyOf(choice) : nullptr;
    currentIndex_ = current_ ? choice : -1;
    firstBlock_ = false;
  }
  // A plain switch that starts on silence is over at once. One with a position, or a continuous
  // one, lives on and waits for a choice.
  if (!current_ && !hasPosition_ && !continuous) return 0;

  const int choice = Choice();
  if (crossFade) {
    // While an incoming copy exists, a further change waits for the fade to end. currentIndex_
    // takes the new choice at once, so the same value doesn't start the fade again in the next
    // block.
    if (!next_ && choice != kNothingNew && choice != currentIndex_) {
      next_ = CopyOf(choice);
      fadeStart_ = position_;
      currentIndex_ = choice;
      fading_ = true;
    }
  } else if (!current_) {
    currentIndex_ = -1;
    if (choice >= 0) {
      current_ = CopyOf(choice);
      currentIndex_ = current_ ? choice : -1;
    }
  }
  if (!current_ && !next_ && hasPosition_) {
    // Silence still moves the clock, so a child chosen later joins in step with it.
    position_ += count / kFloatsPerSecond;
    return count;
  }

  UpdateEffective();
  position_ += count / kFloatsPerSecond;
  if (fading_) {
    const double length = std::max(crossFadeMs, 1) / 1000.0;
    // The position already includes this block: in a 100 ms fade, the first 1024 frames give a
    // progress of 0.232, an incoming share of 0.48 and an outgoing one of 0.52.
    const double progress = std::clamp((position_ - fadeStart_) / length, 0.0, 1.0);
    if (progress < 1) {
      const float a = static_cast<float>(std::sqrt(progress));
      if (current_) MixFading(*current_, out, FillFading(current_, count), 1 - a);
      if (next_) MixFading(*next_, out, FillFading(next_, count), a);
      return count;
    }
    // Drops the outgoing copy and leaves next_ empty for the next change. The block then continues
    // below with the new copy at full level; after a fade to silence there is none.
    current_ = std::move(next_);
    fading_ = false;
  }
  if (!current_) return count;

  int m = MixCurrent(out, count);
  if (m + 1 >= count || !continuous) return m;
  // Continuous: the chosen child follows the ended copy within the block; a value beyond the
  // children chooses none, so the rest is silent.
  for (;;) {
    const int index = Choice();
    current_ = index >= 0 ? CopyOf(index) : nullptr;
    currentIndex_ = current_ ? index : -1;
    if (!current_) return count;
    const int got = MixCurrent(out + m, count - m);
    m += got;
    // A copy that gives nothing would keep this loop going for ever.
    if (got == 0 || m + 1 >= count) return count;
  }
}

void SwitchBus::UpdateValues() {
  // Without a value object the value is 0, which chooses silence.
  value = valueObject.IsNull() ? 0.0f : valueObject.GetFloat(fValueFloat);
  if (current_) current_->UpdateValues();
  if (next_) next_->UpdateValues();
}

// Besides moving the copies that exist, this makes CopyOf seek every later one.
void SwitchBus::Seek(double seconds) {
  hasPosition_ = true;
  position_ = seconds;
  if (current_) current_->Seek(seconds);
  if (next_) next_->Seek(seconds);
}

void SwitchBus::Load(const rapidjson::Value& object, const TQelObjList& linked, TQuenvaline* database) {
  AudioBus::Load(object, linked, database);
  if (!object.IsObject() || (!object.HasMember("sid") && !object.HasMember("sx"))) return;
  valueObject = DescribedObject(object, eValues, linked, database);
  value = valueObject.GetFloat(fValueFloat);
  continuous = ReadFlag(object, "cont");
  // An object without "cfade" leaves the fade settings as they are.
  if (!object.HasMember("cfade")) return;
  crossFade = ReadFlag(object, "cfade");
  crossFadeMs = ReadInteger(object, "cflen");
}

void SwitchBus::Save(rapidjson::Value& object, std::vector<TObjectKey>& keys, JsonAllocator& allocator) const {
  object.AddMember("type", "switch", allocator);
  object.AddMember("sx", IndexOfKey(valueObject, keys), allocator);
  object.AddMember("cont", continuous, allocator);
  object.AddMember("cfade", crossFade, allocator);
  object.AddMember("cflen", crossFadeMs, allocator);
  AudioBus::Save(object, keys, allocator);
}

// The clone gets the settings but no copies, position or fade, so its first Render chooses afresh.
std::unique_ptr<AudioBus> SwitchBus::Clone() const {
  auto clone = std::make_unique<SwitchBus>();
  clone->value = value;
  clone->continuous = continuous;
  clone->crossFade = crossFade;
  clone->crossFadeMs = crossFadeMs;
  clone->valueObject = valueObject;
  clone->CopyFrom(*this);
  return clone;
}

}  // namespace soundengine
