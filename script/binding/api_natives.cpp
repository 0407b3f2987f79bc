// Hash codes, text forms, enum items by name, the reference count, the stack trace and the
// clock of the script API.
#include "script/binding/api_natives.h"

#include "base/clock.h"
#include "script/ast/class_records.h"
#include "script/binding/binding_tables.h"
#include "script/binding/script_text.h"
#include "script/builtins/native_type_lists.h"
#include "script/frontend/compiled_functions.h"
#include "script/runtime/script_objects.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

// Small natives that answer script calls with numbers or text. Those returning text write it
// through MakeScriptText into the block behind their first argument, and incoming text is copied
// out with ReadScriptText before use. ObjectText and StrongCount both go through ObjectStart to
// reach the words at the head of an object. Apart from the clock's start, kept in
// SecondsSinceFirstCall, the functions here hold no state of their own.
int32_t TextHashCode(const void* text) {
  const std::string bytes = ReadScriptText(text);
  uint64_t hash = 0;
  for (const char byte : bytes) {
    // Sign extension to 64 bits matters: byte 0xE4 adds -28, not 228, so treating bytes as
    // unsigned would change the hash of non-ASCII text.
    hash += static_cast<uint64_t>(static_cast<int64_t>(static_cast<int8_t>(byte)));
    hash += hash << 10;
    hash ^= hash >> 6;
  }
  hash += hash << 3;
  // Mixing happens in 64 bits until here, and the last shift in 32; an empty text yields 0.
  uint32_t low = static_cast<uint32_t>(hash) ^ static_cast<uint32_t>(hash >> 11);
  low += low << 15;
  return static_cast<int32_t>(low);
}

int32_t IntHashCode(int32_t value) { return value; }

int32_t FloatHashCode(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return static_cast<int32_t>(bits);
}

int32_t DoubleHashCode(double value) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  // The shift drops bit 31 of the low word. 1.0 has only zeros in that word, so its hash is 0.
  return static_cast<int32_t>(static_cast<uint32_t>(bits) << 1);
}

int32_t LongHashCode(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

void ByteText(void* result, uint8_t value) { MakeScriptText(result, std::to_string(value)); }

void ByteTextFormatted(void* result, uint8_t value, const void* format) { IntToStringFormatted(result, value, format); }

void PointerText(void* result, uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%" PRIx64, value);
  MakeScriptText(result, text);
}

void EnumText(void* result, int32_t value) { MakeScriptText(result, std::to_string(value)); }

int32_t EnumItemValue(const EnumDef* enumeration, const void* name) {
  return enumeration ? EnumValueOf(*enumeration, ReadScriptText(name)) : -1;
}

void ObjectText(void* result, void* object) {
  if (!object) {
    MakeScriptText(result, "{object:null}");
    return;
  }
  const ClassHeader* header = HeaderOfTable(ObjectStart(object)->vtable);
  // Tables without a marked header or a class name fall back to "object".
  const char* name = header && header->mark == kScriptHeaderMark && header->info && header->info->name
                         ? header->info->name
                         : "object";
  char address[24];
  std::snprintf(address, sizeof address, "%" PRIxPTR, reinterpret_cast<uintptr_t>(object));
  MakeScriptText(result, std::string("{") + name + ":" + address + "}");
}

int32_t StrongCount(void* object) {
  return object ? static_cast<int32_t>(ObjectStart(object)->count & kStrongMask) : 0;
}

void ScriptStackText(void* result) { MakeScriptText(result, BuildScriptStackTrace()); }

float SecondsSinceFirstCall() {
  // Constructed on the first call, so that call returns about zero.
  static const TStopWatch clock;
  return static_cast<float>(clock.Time()) * 0.001f;
}
