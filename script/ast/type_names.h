// The interned type names: one 16-bit id per distinct byte string, for the whole run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

/// The 24 names the table is seeded with, at fixed ids.
enum BuiltinTypeName : uint16_t {
  kNoTypeName = 0,
  kObjectName = 1,
  kPObjectName = 2,
  kNullName = 3,
  kRegexName = 4,
  kStringName = 5,
  kWStringName = 6,
  kActionPartsName = 7,
  kSpriteName = 8,
  kPointName = 9,
  kTextName = 10,
  kRectName = 11,
  kMapName = 12,
  kCoroutineVoidName = 13,
  kCoroutineName = 14,
  kMat3Name = 15,
  kMat4Name = 16,
  kVec2Name = 17,
  kVec3Name = 18,
  kVec4Name = 19,
  kPathName = 20,
  kColorName = 21,
  kDateTimeName = 22,
  kEaseName = 23,
  kBuiltinTypeNameCount = 24
};

/// Ids 0..65535: the empty name holds id 0, so the table holds at most this many names.
inline constexpr int32_t kMaxTypeNames = 65536;
/// What InternTypeName answers for a new name once the table is full.
inline constexpr int32_t kTypeNameTableFull = -1;

/// The name's id (0 for empty input), or kTypeNameTableFull: ids are never wrapped.
int32_t InternTypeName(const std::string& name);
inline int32_t InternTypeName(const char* bytes, size_t length) { return InternTypeName(std::string(bytes, length)); }
/// The interned name; empty for an id that was never handed out.
const std::string& TypeNameById(int32_t id);
/// How many names the table holds, seeded ones included (0 before the first interning).
int32_t TypeNameCount();
/// Empties the table, as at program start (tests only: ids already handed out go stale).
void ResetTypeNames();
