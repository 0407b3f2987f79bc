// Generator objects over script AudioSource objects: each keeps the script object and the
// float[] its FillBuffer fills, and copies that array into the bus's samples.
#include "app/services/script_audio_sources.h"

#include "base/script_guard.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/expression_nodes.h"
#include "script/binding/behaviour_classes.h"
#include "script/frontend/code_generation.h"
#include "script/frontend/script_calls.h"
#include "script/runtime/arrays.h"
#include "sound/engine/generatorclasses.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct TAudioSourceClass : soundengine::ScriptClass {
  std::string name;
  void* constructor = nullptr;
};

struct TAudioSourceGenerator : soundengine::ScriptObject {
  void* source = nullptr;              ///< the script object; one reference
  ScriptArray* samples = nullptr;      ///< the float[] handed to FillBuffer; one reference
};

struct TAudioSources {
  std::vector<std::unique_ptr<TAudioSourceClass>> classes;
  std::vector<TAudioSourceGenerator*> generators;
};

TAudioSources& Sources() {
  static TAudioSources sources;
  return sources;
}

void ReleaseScript(TAudioSourceGenerator& generator) {
  if (generator.samples) StructDeref(generator.samples);
  if (generator.source) StructDeref(generator.source);
  generator.samples = nullptr;
  generator.source = nullptr;
}

void Destroy(soundengine::ScriptObject* self) {
  auto* generator = static_cast<TAudioSourceGenerator*>(self);
  ReleaseScript(*generator);
  std::erase(Sources().generators, generator);
  delete generator;
}

/// What the script array holds, into the bus's samples, zeros past its end.
void CopySamples(ScriptArray& from, soundengine::ScriptFloatArray& to, int32_t count) {
  const size_t floats = std::min<size_t>(static_cast<size_t>(count), from.length);
  std::memcpy(to.elements, from.Elements(), floats * sizeof(float));
  std::fill(to.elements + floats, to.elements + count, 0.0f);
}

void FillBuffer(soundengine::ScriptObject* self, soundengine::ScriptFloatArray* samples, int32_t count) {
  auto* generator = static_cast<TAudioSourceGenerator*>(self);
  count = std::clamp(count, 0, soundengine::kGeneratorFloats);
  if (!generator->source || !generator->samples) {
    std::fill_n(samples->elements, count, 0.0f);
    return;
  }
  // What a failing FillBuffer wrote still plays. Copied in a handler: a copying destructor lost
  // its copy on the unwinding path of the optimised build.
  try {
    CallBehaviourHook(generator->source, kFillBufferSlot, generator->samples, count);
  } catch (...) {
    CopySamples(*generator->samples, *samples, count);
    throw;
  }
  CopySamples(*generator->samples, *samples, count);
}

constexpr soundengine::GenerateMethod kMethods[] = {&FillBuffer};
const soundengine::ScriptVTable kGeneratorTable{&Destroy, nullptr, 1, kMethods};

soundengine::ScriptObject* Construct(const soundengine::ScriptClass& cls) {
  const auto& source = static_cast<const TAudioSourceClass&>(cls);
  // The array first: a missing array class fails the call before anything is made.
  ScriptArray* samples = NewArrayOf(FloatType, soundengine::kGeneratorFloats);
  void* made = reinterpret_cast<void*>(CallScriptFunction(source.constructor, {}));
  if (!made) {
    StructDeref(samples);
    return nullptr;
  }
  auto* generator = new TAudioSourceGenerator;
  generator->vtable = &kGeneratorTable;
  generator->source = made;
  generator->samples = samples;
  Sources().generators.push_back(generator);
  return generator;
}

bool IsAudioSource(const ClassDef& cls) {
  int32_t depth = 0;
  for (const ClassDef* base = cls.baseClass; base && depth < kMaxBaseDepth; base = base->baseClass, ++depth)
    if (base->Name() == "AudioSource") return true;
  return false;
}

/// The code of the class's constructor without arguments; null when it has none.
void* DefaultConstructor(const ClassDef& cls, const TCodeGeneration& codeGeneration) {
  if (!cls.constructors || cls.constructors->kind != kOverloadNode) return nullptr;
  for (const NodePtr& node : static_cast<const OverloadNode&>(*cls.constructors).overloads) {
    if (!node || node->kind != kFunctionDefNode) continue;
    const auto& constructor = static_cast<const FunctionDef&>(*node);
    // The receiver is the one parameter of a constructor that takes no arguments.
    const bool bare = std::none_of(constructor.parameters.begin(), constructor.parameters.end(), [](const NodePtr& parameter) {
      return parameter && parameter->kind == kParamNode && static_cast<const bpParam&>(*parameter).name != "this";
    });
    if (bare) return codeGeneration.CodeOf(constructor).entry;
  }
  return nullptr;
}

}  // namespace

void RegisterScriptAudioSources() {
  const TCodeGeneration* codeGeneration = ScriptEngine().FindCodeGeneration();
  if (!codeGeneration) return;
  for (int32_t bucket = 0; bucket < GameClasses().BucketCount(); ++bucket)
    for (auto* node = GameClasses().BucketHead(bucket); node; node = node->next) {
      const ClassDef* cls = node->value;
      if (!cls || !IsAudioSource(*cls)) continue;
      void* constructor = DefaultConstructor(*cls, *codeGeneration);
      if (!constructor) continue;
      auto entry = std::make_unique<TAudioSourceClass>();
      entry->construct = &Construct;
      entry->name = cls->Name();
      entry->constructor = constructor;
      soundengine::RegisterScriptClass(entry->name, entry.get());
      Sources().classes.push_back(std::move(entry));
    }
}

void UnregisterScriptAudioSources() {
  TAudioSources& sources = Sources();
  for (const auto& entry : sources.classes) soundengine::RegisterScriptClass(entry->name, nullptr);
  sources.classes.clear();
  for (TAudioSourceGenerator* generator : sources.generators) ReleaseScript(*generator);
}
