// The run-time class records that reference counting, type tests and generated code read.
// Every word is 64 bits unless a field says otherwise; the layouts are shared with generated
// code and must not change.
#pragma once

#include <cstdint>

class ClassDef;
struct ClassHierarchy;

/// The word a script class header starts with. Native objects keep their compiler's type data
/// before their tables; an odd value is never an aligned pointer, so the two are told apart.
inline constexpr uint64_t kScriptHeaderMark = 0x4F58434C41535301ull;

/// A class's identity at run time.
struct ClassInfo {
  void** mainTable = nullptr;  ///< entry 0 of the main virtual table
  uint64_t reserved = 0;
  const char* name = nullptr;
};

/// The record before each virtual table: which sub-object uses the table, and its class.
struct ClassHeader {
  uint64_t mark = kScriptHeaderMark;
  int64_t offset = 0;  ///< of the sub-object in the object
  uint64_t reserved = 0;
  ClassInfo* info = nullptr;
  ClassHierarchy* hierarchy = nullptr;
  int64_t index = 0;  ///< 0 for the primary header, i + 1 for interface i
  ClassDef* definition = nullptr;
};

struct HierarchyEntry {
  ClassInfo* info = nullptr;
  uint64_t subtreeCount = 0;  ///< 1 for a class of the base chain, 0 for an interface
  int32_t offset = 0;
  int32_t virtualBaseSlot = -1;
  int64_t virtualBaseOffset = 0;
  uint64_t flags = 0;
  ClassHierarchy* subtree = nullptr;
};

/// The class itself, its bases to the root, then its interfaces.
struct ClassHierarchy {
  uint64_t reserved = 0;
  uint64_t attribute = 1;
  uint64_t count = 0;
  HierarchyEntry*** entries = nullptr;  ///< a one-word block holding the entry array
};

/// The header recorded before a virtual table (entry 0); none for a table without one.
inline ClassHeader* HeaderOfTable(void* const* table) {
  return table ? static_cast<ClassHeader*>(table[-1]) : nullptr;
}
