// What stack code needs to know of a value's type: its slot, its width and its release.
#pragma once

#include "script/ast/bp_type.h"

#include <cstdint>

/// Bytes of a local of the type; byte values take 4, as the code moves at least 4 bytes.
int32_t SlotSize(const bpType& type);
/// Moved with the 4-byte ops (bool, int, char, float, enum, byte) unless used by reference.
bool IsFourByte(const bpType& type);
/// The release routine's word, or 0: strings, structs with a clean-up, counted objects
/// (weak ones with the weak release) and closures; none for a reference unless keepRef.
uint64_t ReleaseRoutine(const bpType& type, bool keepRef, bool weak);
/// Strings and structs are released through their address, counted values by value.
bool ReleasedByAddress(const bpType& type);
