// The run-time routines of array objects: release, clearing and copying a stretch, slicing.
#pragma once

#include "script/runtime/script_objects.h"

#include <cstdint>

class ClassDef;
struct bpType;

/// Header, count word and length, then the elements inline.
struct ScriptArray {
  ScriptObject object;
  uint64_t length;
  uint8_t* Elements() { return reinterpret_cast<uint8_t*>(this + 1); }
};
static_assert(sizeof(ScriptArray) == 24, "elements start at byte 24");

/// {from, to, step, mode}: mode 0 "...", 1 "..<", 2 "..>"; a bound left out is INT32_MIN.
struct ScriptRange {
  int32_t from;
  int32_t to;
  int32_t step;
  int32_t mode;
};
inline constexpr int32_t kMissingBound = INT32_MIN;

/// The block of an array of length elements of elementSize bytes, not yet filled in: a negative
/// length fails the script call with "rangecheck fail", one past the script heap's limit with
/// its out-of-memory report.
ScriptArray* AllocateArray(int64_t length, uint64_t elementSize);
/// The virtual table of an array class: made once, its destructor the run time's release.
void** ArrayClassTable(ClassDef& arrayClass);
/// A new array of the library's array class of the element type, as NewArray; fails the script
/// call when that class is not registered.
ScriptArray* NewArrayOf(const bpType& element, int64_t length);
/// A new array of the array class behind the table with its elements zeroed, or initialised
/// for the kinds held inline; one strong reference, the caller's.
ScriptArray* NewArray(void** arrayTable, int64_t length);
/// The destructor of every array class: releases each element.
void ArrayRelease(void* array);
/// Resets count elements from start; a stretch outside the array fails the script call.
void ArrayClear(void* array, int32_t start, int32_t count);
/// Copies count elements between two arrays of one class, releasing what it overwrites;
/// arrays of different classes are left alone, a stretch outside either fails the call.
void ArrayCopy(void* source, int32_t sourceIndex, void* destination, int32_t destinationIndex, int32_t count);
/// A new array of the elements the range selects. Negative bounds count from the end (-1 is
/// the last element); a left-out bound reaches that end; "..<" and "..>" leave out the end;
/// an end before the start selects nothing; a bound outside the array fails the call.
void* ArrayRange(void* array, const ScriptRange* range);
