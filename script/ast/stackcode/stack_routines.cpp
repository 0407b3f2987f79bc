// The table of routines stack code calls, and their placeholders while not installed.
#include "script/ast/stackcode/stack_routines.h"

#include "script/ast/bp_type.h"

#include <unordered_map>

namespace {

// Keeps two process-wide tables: the routines' addresses by enum value, and function types by
// native address. Stack code gets a routine's word from StackRoutineWord, a placeholder until
// InstallStackRoutine has supplied the address, and StackRoutineOfWord maps it back. Words handed
// out earlier do not change on installation, so install before generating code that will run.
constexpr int32_t kCount = static_cast<int32_t>(EStackRoutine::Count);
// Above the operator codes (1..1999), so neither is taken for the other.
constexpr uint64_t kPlaceholderBase = 0x8000;

// Order must follow the enum, since the value is the index.
constexpr const char* kNames[kCount] = {
    "operator new",       "StringInit",       "StringCleanUp",    "WideStringCleanUp", "MakeStringFromText",
    "MakeWideStringFromText", "AppendTextToString", "AppendTextToWideString", "StringCopy", "StringAssign", "StringAppend",
    "WideStringAppend",   "StringEqualsText", "RangeLastIndex",   "MakeRange",         "StructIncref",
    "StructDeref",        "StructWeakDeref",  "ScopeFuncDeref",   "ObjectAssign",      "ObjectAssignWeak",
    "ObjectsNotEqual",    "DynamicCastObject", "IsBoxOf",         "UnboxValue",        "BoxClassTable", "ArrayElement", "Identity", "StoreByte", "MakeArray", "ArraySlice", "BoxValue"};

void* gRoutines[kCount] = {};

}  // namespace

uint64_t StackRoutineWord(EStackRoutine routine) {
  const auto index = static_cast<int32_t>(routine);
  if (index < 0 || index >= kCount) return 0;
  // Index 2 without an address gives 0x8002, which still identifies the routine.
  return gRoutines[index] ? reinterpret_cast<uint64_t>(gRoutines[index]) : kPlaceholderBase + index;
}

// Installing null brings the placeholder back.
void InstallStackRoutine(EStackRoutine routine, void* address) {
  const auto index = static_cast<int32_t>(routine);
  if (index >= 0 && index < kCount) gRoutines[index] = address;
}

const char* StackRoutineName(EStackRoutine routine) {
  const auto index = static_cast<int32_t>(routine);
  return index >= 0 && index < kCount ? kNames[index] : "";
}

// Matches current words only: a placeholder is no longer found once its routine is installed. If
// routines share an address, the lowest index wins.
EStackRoutine StackRoutineOfWord(uint64_t word) {
  for (int32_t index = 0; index < kCount; ++index)
    if (word == StackRoutineWord(static_cast<EStackRoutine>(index))) return static_cast<EStackRoutine>(index);
  return EStackRoutine::Count;
}

namespace {

// Created on first use, so registration also works during static initialisation.
std::unordered_map<uint64_t, bpType>& Signatures() {
  static std::unordered_map<uint64_t, bpType> signatures;
  return signatures;
}

uint64_t gSignatureGeneration = 0;

}  // namespace

void RegisterNativeSignature(uint64_t address, const bpType* functionType) {
  if (address < kUnboundRoutineLimit || !functionType) return;
  bpType& kept = Signatures()[address];
  // Compares by text, so registering the same type again does not raise the generation.
  if (kept.ToString() == functionType->ToString()) return;
  kept = *functionType;
  ++gSignatureGeneration;
}

// A changed number tells a caller that signatures it looked up earlier may be outdated.
uint64_t NativeSignatureGeneration() { return gSignatureGeneration; }

// The pointer stays valid as the map grows, but a later registration may overwrite the type behind
// it.
const bpType* NativeSignatureOf(uint64_t address) {
  const auto found = Signatures().find(address);
  return found == Signatures().end() ? nullptr : &found->second;
}
