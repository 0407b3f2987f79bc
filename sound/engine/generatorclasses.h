// The script classes a generator bus can name, laid out as the script engine lays out its
// objects: native classes, and the compiled classes the player registers here.
#pragma once

#include <cstdint>
#include <string>

namespace soundengine {

/// Floats the generate method may be asked for at most: 1,025 stereo frames.
constexpr int kGeneratorFloats = 2050;

struct ScriptVTable;

/// A counted script object: its class's method table first, then its reference count.
struct ScriptObject {
  const ScriptVTable* vtable = nullptr;
  int32_t references = 1;
};

/// The script engine's array of floats that the generate method fills from its start.
struct ScriptFloatArray {
  const void* runtimeType = nullptr;
  int32_t references = 1;
  int32_t length = kGeneratorFloats;
  float elements[kGeneratorFloats] = {};
};

/// A generator's first method: fills count floats of samples from the start. A script error
/// inside raises TScriptError (base/script_guard.h).
using GenerateMethod = void (*)(ScriptObject* self, ScriptFloatArray* samples, int32_t count);

struct ScriptVTable {
  void (*destroy)(ScriptObject* self);  // runs when the last reference goes, and frees
  const void* runtimeType;
  int32_t methodCount;            // the class's own methods that follow the two entries
  const GenerateMethod* methods;  // a generator's first method generates
};

struct ScriptClass {
  /// The default constructor, given its class: a new object with one reference, or null; none
  /// when null.
  ScriptObject* (*construct)(const ScriptClass& cls) = nullptr;
};

/// The class of that name (UTF-8), or null.
const ScriptClass* FindScriptClass(const std::string& name);
/// Makes a class known under name; null forgets it. The class outlives its registration.
void RegisterScriptClass(const std::string& name, const ScriptClass* cls);

/// Drops one reference; the last one destroys the object.
void ReleaseScriptObject(ScriptObject* object);

}  // namespace soundengine
