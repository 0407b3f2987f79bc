// The leaf bus whose samples a script class computes ("type" "gen"): one object of the class
// named by "src" fills an array of floats for every chunk, which then goes through the same
// resampling and filters as a sound file's. A generator never ends.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "sound/engine/generatorclasses.h"
#include "sound/engine/leafbus.h"

namespace soundengine {

class GeneratorBus : public LeafBus {
public:
  GeneratorBus();
  ~GeneratorBus() override;

  int Render(float* out, int floats) override;
  void UpdateValues() override {}
  void Save(rapidjson::Value& object, std::vector<TObjectKey>& keys, JsonAllocator& allocator) const override;
  void Load(const rapidjson::Value& object, const TQelObjList& linked, TQuenvaline* database) override;
  std::unique_ptr<AudioBus> Clone() const override;
  bool IsEndless() const override { return true; }

  /// Calls the generate method for count floats (at most kGeneratorFloats) and copies them into
  /// buffer; returns count. Floats that are no finite number come out as 0.
  int Generate(float* buffer, int count);

  const std::string& GetClassName() const { return className_; }
  /// Null when the class is unknown or has no default constructor.
  ScriptObject* GetGenerator() const { return generator_; }

protected:
  int ReadSourceFrames(float* interleaved, int frames) override;
  int SourceChannels() const override { return 2; }

private:
  /// A new object of the class, as the bus was loaded.
  void CreateGenerator();
  void Report(const wchar_t* problem);

  std::string className_;
  ScriptObject* generator_ = nullptr;
  std::unique_ptr<ScriptFloatArray> samples_;
  // Script code runs on the thread that made the object (the main thread, which renders the
  // endless voices); a call from another thread would share the script engine's state.
  std::thread::id owner_;
  bool reported_ = false;
};

}  // namespace soundengine
