// Creating the generator object, calling its generate method, and the description members.
#include "sound/engine/generatorbus.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "base/script_guard.h"
#include "base/tstring.h"

namespace soundengine {

namespace {

// Plays samples that a script object produces. Load and Clone set the class name and have
// CreateGenerator construct the object, which ties the bus to the constructing thread.
// ReadSourceFrames then draws stereo frames from Generate, which fills the script array and copies
// it out. Problems go to Report, which speaks once per bus.
constexpr int kGeneratorRate = 44100;

}  // namespace

GeneratorBus::GeneratorBus() : samples_(std::make_unique<ScriptFloatArray>()) {}

GeneratorBus::~GeneratorBus() { ReleaseScriptObject(generator_); }

void GeneratorBus::Report(const wchar_t* problem) {
  if (reported_) return;
  // Set before the log level is tested, so a problem that the level hides still uses up the one
  // report. Generate can fail on each chunk and would otherwise flood the log.
  reported_ = true;
  if (gLogLevel >= kLogWarning)
    LogMessage(kLogWarning, L"The generator class '%s' %s.", FromUTF8(className_).c_str(), problem);
}

void GeneratorBus::CreateGenerator() {
  ReleaseScriptObject(generator_);
  // Cleared at once, so the early return below leaves no pointer to the released object and Render
  // delivers nothing.
  generator_ = nullptr;
  owner_ = std::this_thread::get_id();
  const ScriptClass* cls = FindScriptClass(className_);
  if (!cls || !cls->construct) {
    Report(cls ? L"has no default constructor; the bus stays silent" : L"is unknown; the bus stays silent");
    return;
  }
  ScriptObject* made = nullptr;
  // made is assigned only after construct returns, so a failed constructor leaves generator_ null.
  if (!GuardedCall([&] { made = cls->construct(*cls); })) Report(L"failed in its constructor; the bus stays silent");
  generator_ = made;
}

int GeneratorBus::Generate(float* buffer, int count) {
  count = std::clamp(count, 0, kGeneratorFloats);
  const ScriptVTable* vtable = generator_ ? generator_->vtable : nullptr;
  // The generate method is taken by position, as entry 0 of the method table; an empty table
  // counts as having none.
  const GenerateMethod generate = vtable && vtable->methodCount > 0 && vtable->methods ? vtable->methods[0] : nullptr;
  if (!generate) {
    Report(L"has no generate method; the bus stays silent");
    std::fill_n(buffer, count, 0.0f);
    // The full count is returned with zeros, so the caller gets silence of the requested length
    // and not a short read.
    return count;
  }
  if (std::this_thread::get_id() != owner_) {
    Report(L"was called off the thread that made its object; the bus stays silent");
    std::fill_n(buffer, count, 0.0f);
    return count;
  }
  // After a script error the chunk plays what the array holds.
  if (!GuardedCall([&] { generate(generator_, samples_.get(), count); })) Report(L"failed while generating");
  for (int i = 0; i < count; ++i) {
    const float sample = samples_->elements[i];
    // A NaN or infinity would otherwise travel on into the output, so it is replaced by silence.
    buffer[i] = std::isfinite(sample) ? sample : 0.0f;
  }
  return count;
}

int GeneratorBus::ReadSourceFrames(float* interleaved, int frames) {
  // Frames never exceed the chunk the leaf asks for: 1,025 stereo frames.
  return Generate(interleaved, std::min(frames * 2, kGeneratorFloats)) / 2;
}

int GeneratorBus::Render(float* out, int floats) {
  if (!generator_) return 0;
  return RenderLeaf(out, floats, false);
}

void GeneratorBus::Load(const rapidjson::Value& object, const TQelObjList& linked, TQuenvaline* database) {
  AudioBus::Load(object, linked, database);
  // Without a "src" no object is made and the sample rate stays as it was. The name must be read
  // first, as CreateGenerator looks the class up by it.
  if (!ReadText(object, "src", className_)) return;
  sampleRate = kGeneratorRate;
  CreateGenerator();
}

void GeneratorBus::Save(rapidjson::Value& object, std::vector<TObjectKey>& keys, JsonAllocator& allocator) const {
  object.AddMember("type", "gen", allocator);
  AddTextMember(object, "src", className_, allocator);
  AudioBus::Save(object, keys, allocator);
}

std::unique_ptr<AudioBus> GeneratorBus::Clone() const {
  auto clone = std::make_unique<GeneratorBus>();
  clone->className_ = className_;
  clone->sampleRate = sampleRate;
  // The clone gets a fresh script object owned by the cloning thread; the original's script state
  // is not carried over. An empty name is skipped, which avoids a report about an unknown class.
  if (!className_.empty()) clone->CreateGenerator();
  clone->CopyFrom(*this);
  return clone;
}

}  // namespace soundengine
