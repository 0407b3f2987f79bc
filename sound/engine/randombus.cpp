// Choosing, starting and timing the children of the random bus, and the choices remembered
// per bus object.
#include "sound/engine/randombus.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>

namespace soundengine {

namespace {

// Render drives everything here: it counts time in elapsed_, calls ChooseNext when a child is due,
// and has MixPlaying add the copy to the output. ChooseNext picks an index from the choices
// remembered under objectId, which outlive the bus, and puts one changed copy of that child in
// playing_. A copy that gives fewer floats than asked has ended and is dropped. An empty playing_
// therefore means waiting when continuous and over when not, once the first start has been made.
constexpr double kEngineRate = 44100.0;
// Draws of a choice that keeps meeting recent ones before the first free child is taken.
constexpr int kMaxDraws = 1000;

// Keyed by objectId, so buses with the same id continue one list. Each list runs from oldest to
// newest, and the mutex guards the whole map.
struct Histories {
  std::mutex mutex;
  std::map<int, std::vector<int>> choices;
};

// Never destroyed: voices may still render while the process exits.
Histories& History() {
  static Histories* histories = new Histories;
  return *histories;
}

// Save writes these flags as 1 or 0; true is accepted too. A missing key or any other value reads
// as false.
bool IsOne(const rapidjson::Value& object, const char* key) {
  auto member = object.FindMember(key);
  if (member == object.MemberEnd()) return false;
  return member->value.IsTrue() || (member->value.IsNumber() && member->value.GetDouble() == 1.0);
}

/// Within the float range, which the pitch and volume they give are held in.
double ReadFloatRange(const rapidjson::Value& object, const char* key) {
  return ReadDouble(object, key, std::numeric_limits<float>::max());
}

bool Contains(const std::vector<int>& list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }

// With count 3 the draw lies in [0, 2.999) and truncates to 0, 1 or 2; with recent {0, 2} it
// repeats until it gives 1.
int DrawAvoiding(const std::vector<int>& recent, int count) {
  for (int draw = 0; draw < kMaxDraws; ++draw) {
    const int i = static_cast<int>(SoundRandomFloat(count - 0.001));
    if (!Contains(recent, i)) return i;
  }
  for (int i = 0; i < count; ++i)
    if (!Contains(recent, i)) return i;
  // Reached only when recent holds every index. ChooseNext trims the list to at most count - 1
  // entries, so one child stays free.
  return 0;
}

}  // namespace

ParticleRandom& SoundRandom() {
  thread_local ParticleRandom random;
  return random;
}

double SoundRandomFloat(double scale) {
  // 53 bits: the draw stays below scale.
  return scale * (static_cast<double>(SoundRandom().Next() >> 11) * 0x1p-53);
}

// Looks up with find, so asking about an unknown id adds no entry.
std::vector<int> RandomBusHistory(int objectId) {
  Histories& histories = History();
  std::lock_guard lock(histories.mutex);
  auto found = histories.choices.find(objectId);
  return found == histories.choices.end() ? std::vector<int>() : found->second;
}

void ClearRandomBusHistory() {
  Histories& histories = History();
  std::lock_guard lock(histories.mutex);
  histories.choices.clear();
}

RandomBus::RandomBus() = default;

RandomBus::~RandomBus() = default;

// The old copy goes first, so without children, or when no copy can be made, nothing plays. The
// index is recorded either way, and a child without a copy still uses up its turn.
void RandomBus::ChooseNext() {
  playing_.clear();
  const int count = static_cast<int>(children.size());
  if (count == 0) return;
  // At least one child must stay choosable: with 3 children a dontrp of 5, or a negative one,
  // becomes 2.
  if (dontrp >= count || dontrp < 0) dontrp = count - 1;
  int next = 0;
  {
    Histories& histories = History();
    std::lock_guard lock(histories.mutex);
    std::vector<int>& history = histories.choices[objectId];
    if (random) {
      const size_t keep = static_cast<size_t>(dontrp);
      // Drops the oldest entries: {0, 2, 1} with dontrp 1 becomes {1}, leaving 0 and 2 to draw
      // from.
      if (history.size() > keep) history.erase(history.begin(), history.end() - static_cast<std::ptrdiff_t>(keep));
      next = DrawAvoiding(history, count);
    } else {
      // In turn only the last choice matters: of 3 children, 2 is followed by 3, which wraps to 0.
      // The range check also covers a list left from when there were more children.
      next = history.empty() ? 0 : history.back() + 1;
      if (next < 0 || next >= count) next = 0;
      history.clear();
    }
    history.push_back(next);
  }
  std::unique_ptr<AudioBus> copy = CopyOfChild(next);
  if (!copy) return;
  // Replaces the child's own pitch: pitchr 2 and a draw of 1.5 give +1 semitone. The volume below
  // is only ever lowered for a positive volr: 6 and a draw of 0.5 give -3 dB.
  if (pitchr != 0) copy->pitch = static_cast<float>(pitchr * (SoundRandomFloat(2) - 1));
  if (volr != 0) copy->volume = static_cast<float>(-volr * SoundRandomFloat(1));
  playing_.push_back(std::move(copy));
}

// Needs a copy in playing_ and a block no longer than buffer_. The copy renders into the cleared
// buffer first, so that its gain applies to its own sound and not to what out already holds.
bool RandomBus::MixPlaying(float* out, int from, int floats, int& rendered) {
  AudioBus& copy = *playing_.front();
  const int want = floats - from;
  std::fill_n(buffer_.data(), want, 0.0f);
  copy.gain = static_cast<float>(std::pow(10.0, copy.volume * 0.05));
  const int n = std::clamp(copy.Render(buffer_.data(), want), 0, want);
  const float g = copy.gain;
  for (int k = 0; k < n; ++k) out[from + k] += buffer_[static_cast<size_t>(k)] * g;
  rendered = from + n;
  if (n == want) return true;
  playing_.clear();
  return false;
}

int RandomBus::Render(float* out, int floats) {
  if (children.empty()) return 0;
  UpdateEffective();
  const int count = std::clamp(floats, 0, static_cast<int>(buffer_.size()));
  const double seconds = (count / 2) / kEngineRate;
  if (startPending_) {
    // The test precedes the addition, so the wait rounds up to whole blocks: at 1024 frames (23.2
    // ms) a delay of 1 s gives 44 silent blocks and a start in the 45th.
    if (continuous && ctype == 1 && !(elapsed_ > delay)) {
      elapsed_ += seconds;
    } else {
      startPending_ = false;
      ChooseNext();
      // A fixed period counts the block it starts in, as it does for every later child.
      elapsed_ = continuous && ctype == 3 ? seconds : 0;
    }
  } else if (continuous && ctype == 3) {
    // The period runs on while a child plays, so one that is longer than cdelay is cut off by the
    // next.
    if (elapsed_ > cdelay) {
      ChooseNext();
      elapsed_ = 0;
    }
    elapsed_ += seconds;
  } else if (continuous && ctype == 1) {
    if (elapsed_ > cdelay) {
      ChooseNext();
      elapsed_ = 0;
    }
    // Time counts only while nothing plays, which measures the pause from the end of a child and
    // not from its start.
    if (playing_.empty()) elapsed_ += seconds;
  } else if (continuous && ctype == 2 && playing_.empty()) {
    // A child that played nothing left the last block unfilled.
    ChooseNext();
  }

  int rendered = 0;
  bool ended = !playing_.empty() && !MixPlaying(out, 0, count, rendered);
  // With startPending_ already cleared, later calls find nothing to play and return 0.
  if (ended && !continuous) return rendered;
  // Back to back, children shorter than a block follow one another within it.
  while (ended && ctype == 2) {
    // Keeps the next copy on a left-channel float: after 101 floats it begins at 100.
    const int from = rendered - rendered % 2;
    ChooseNext();
    if (playing_.empty()) break;
    ended = !MixPlaying(out, from, count, rendered);
    if (ended && rendered == from) break;  // a child that plays nothing would never fill it
  }
  // A continuous bus reports a full block even when silent, since a short count would read as its
  // end.
  return !playing_.empty() || continuous ? count : 0;
}

void RandomBus::UpdateValues() {
  for (auto& copy : playing_) copy->UpdateValues();
}

bool RandomBus::IsEndless() const { return AnyChildEndless(); }

void RandomBus::Load(const rapidjson::Value& object, const TQelObjList& linked, TQuenvaline* database) {
  // Without "random" the whole group keeps its present values.
  if (object.IsObject() && object.HasMember("random")) {
    random = IsOne(object, "random");
    continuous = IsOne(object, "continuous");
    ctype = ReadInteger(object, "ctype");
    cdelay = ReadFloatRange(object, "cdelay");
    delay = ReadFloatRange(object, "delay");
    pitchr = ReadFloatRange(object, "pitchr");
    volr = ReadFloatRange(object, "volr");
    dontrp = ReadInteger(object, "dontrp");
  }
  AudioBus::Load(object, linked, database);
  elapsed_ = 0;
}

void RandomBus::Save(rapidjson::Value& object, std::vector<TObjectKey>& keys, JsonAllocator& allocator) const {
  object.AddMember("type", "random", allocator);
  AudioBus::Save(object, keys, allocator);
  object.AddMember("random", random ? 1 : 0, allocator);
  object.AddMember("continuous", continuous ? 1 : 0, allocator);
  object.AddMember("ctype", ctype, allocator);
  object.AddMember("cdelay", cdelay, allocator);
  object.AddMember("delay", delay, allocator);
  object.AddMember("pitchr", pitchr, allocator);
  object.AddMember("volr", volr, allocator);
  object.AddMember("dontrp", dontrp, allocator);
}

// Only settings are copied; the clone has its own clock and start still to come.
std::unique_ptr<AudioBus> RandomBus::Clone() const {
  auto clone = std::make_unique<RandomBus>();
  clone->random = random;
  clone->continuous = continuous;
  clone->ctype = ctype;
  clone->cdelay = cdelay;
  clone->delay = delay;
  clone->dontrp = dontrp;
  clone->pitchr = pitchr;
  clone->volr = volr;
  clone->CopyFrom(*this);
  return clone;
}

}  // namespace soundengine
