// The parts of a script struct value that need more than their bytes: strings, counted
// references and native structs with routines, by offset, found from the struct's fields.
#pragma once

#include <cstdint>
#include <vector>

class ClassDef;

struct StructPart {
  enum Kind : uint8_t { kText, kStrong, kWeak, kNative } kind = kText;
  uint64_t offset = 0;
  uint64_t size = 0;
  void (*destroy)(void*) = nullptr;               ///< kNative
  void (*assign)(void*, const void*) = nullptr;   ///< kNative; none: its bytes are copied
};

/// The parts of a script struct in rising offsets, nested structs' parts included; false for
/// a struct with routines of its own (native ones) or with a field this cannot handle (a
/// closure), whose parts stay unknown.
bool FindStructParts(const ClassDef& definition, std::vector<StructPart>& parts);
/// A script struct whose values hold more than bytes: parts, or parts that stay unknown.
bool HoldsStructParts(const ClassDef& definition);
/// Releases what the parts of the value hold; the bytes stay as they are.
void DestroyStructParts(uint8_t* value, const std::vector<StructPart>& parts);
/// Copies a value of size bytes over another one: the parts by their routines, taking the new
/// and releasing the old, everything between them as bytes.
void AssignStructParts(uint8_t* to, const uint8_t* from, uint64_t size, const std::vector<StructPart>& parts);
