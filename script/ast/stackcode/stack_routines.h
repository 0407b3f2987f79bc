// The native routines that stack code calls by address. The run time and the built-ins
// install them; one not installed is emitted as a small placeholder word that no native code
// has, which the interpreter refuses to call.
#pragma once

#include <cstdint>

enum class EStackRoutine : int32_t {
  OperatorNew,           ///< (size) -> block
  StringInit,            ///< (string*)
  StringCleanUp,         ///< (string*)
  WideStringCleanUp,     ///< (wstring*)
  MakeStringFromText,    ///< (string*, utf8)
  MakeWideStringFromText,
  AppendTextToString,    ///< (string*, utf8)
  AppendTextToWideString,
  StringCopy,            ///< (string*, const string*): copy into uninitialised storage
  StringAssign,          ///< (string*, const string*)
  StringAppend,          ///< (string*, const string*): string += string
  WideStringAppend,      ///< (wstring*, const string*)
  StringEqualsText,      ///< (const string*, utf8) -> bool
  RangeLastIndex,        ///< (range*) -> int: the last index; sets the first one
  MakeRange,             ///< (range*, from, to, operator kind)
  StructIncref,
  StructDeref,
  StructWeakDeref,
  ScopeFuncDeref,
  ObjectAssign,          ///< (object**, object)
  ObjectAssignWeak,
  ObjectsNotEqual,       ///< (object, object) -> bool
  DynamicCastObject,     ///< (object, source ClassInfo, target ClassInfo) -> object
  IsBoxOf,               ///< (object, BoxInfo) -> bool
  UnboxValue,            ///< (destination, object, BoxInfo)
  BoxClassTable,         ///< not a routine: the table that marks a box
  ArrayElement,          ///< (array, index) -> element address; an index outside fails the call
  Identity,              ///< (value) -> value
  StoreByte,             ///< (uint8_t*, value): byte fields are one byte wide
  MakeArray,             ///< (array ClassDef*, length) -> array with its elements cleared
  ArraySlice,            ///< (array, const range*) -> a new array of the elements selected
  BoxValue,              ///< (BoxInfo, const value*) -> a new box holding a copy of the value
  Count
};

/// Placeholder words lie below this; no native code does.
inline constexpr uint64_t kUnboundRoutineLimit = 0x10000;

/// The installed address, or the routine's placeholder word.
uint64_t StackRoutineWord(EStackRoutine routine);
void InstallStackRoutine(EStackRoutine routine, void* address);
/// "StructDeref" ...
const char* StackRoutineName(EStackRoutine routine);
/// The routine whose word this is; Count for none.
EStackRoutine StackRoutineOfWord(uint64_t word);

struct bpType;
/// The function type a native address is called with, for callers that pass floats and
/// doubles in their own registers; a copy is kept, since the definition the type belongs to
/// may be unloaded while the native stays.
void RegisterNativeSignature(uint64_t address, const bpType* functionType);
/// None for an address nobody registered: it takes and returns 64-bit words.
const bpType* NativeSignatureOf(uint64_t address);
/// Changes whenever a registration adds or replaces a signature, so callers may cache.
uint64_t NativeSignatureGeneration();
