// Array elements by kind: inline values with their routines, script structs by their parts,
// counted references, plain bytes.
#include "script/runtime/arrays.h"

#include "script/ast/box_info.h"
#include "script/ast/class_def.h"
#include "script/ast/class_records.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/native_functions.h"
#include "script/ast/type_resolve.h"
#include "script/frontend/script_failures.h"
#include "script/runtime/struct_parts.h"

#include <cstring>
#include <vector>

namespace {

using Destroy = void (*)(void*);
using Assign = void (*)(void*, const void*);

// Creates, releases, clears, copies and slices script arrays, treating elements by one of four
// kinds. The kind, size and routines are worked out from the class definition behind the array's
// virtual table, afresh for each operation, and nothing is cached in the array. New arrays pass
// through AllocateArray for the block and MakeArray for the header and starting values. A slice is
// a new array filled by ArrayCopy, so it takes its own references.
struct ElementRoutines {
  enum Kind { kPlain, kCounted, kInline, kParts } kind = kPlain;
  uint64_t size = 0;
  Destroy destroy = nullptr;
  Destroy init = nullptr;
  Assign assign = nullptr;
  std::vector<StructPart> parts;  ///< kParts: zero is the empty value, nothing to construct
};

// Picks the first function in the overload list, in list order, and gives null when there is none.
// Its native entry is later called with the element's address as the sole argument.
Destroy FirstConstructorCode(const ClassDef* element) {
  if (!element || !element->constructors || element->constructors->kind != kOverloadNode) return nullptr;
  for (const NodePtr& node : static_cast<const OverloadNode&>(*element->constructors).overloads)
    if (node && node->kind == kFunctionDefNode)
      return reinterpret_cast<Destroy>(static_cast<const FunctionDef&>(*node).nativeEntry);
  return nullptr;
}

ElementRoutines RoutinesOfClass(const ClassDef* array) {
  ElementRoutines routines;
  // Without a class the size stays 0 and the kind plain, so clearing and copying touch no bytes.
  if (!array) return routines;
  const bpType& element = array->elementType;
  routines.size = array->elementSize > 0 ? static_cast<uint64_t>(array->elementSize) : 0;
  if (element.IsRefCounted()) {
    routines.kind = ElementRoutines::kCounted;
  } else if (element.kind == kStringKind) {
    const StringRoutines& strings = ScriptStringRoutines();
    routines.kind = ElementRoutines::kInline;
    routines.destroy = strings.cleanUp;
    routines.init = strings.init;
    routines.assign = strings.assign;
  } else if (element.kind == kStructKind && !IsPlainStruct(element)) {
    // Ranges and plain structs stay plain bytes.
    const ClassDef* definition = element.definition;
    // Stays the kind when the struct has no usable part list; the class's own routines then do the
    // work, and any of them may be null.
    routines.kind = ElementRoutines::kInline;
    if (definition && FindStructParts(*definition, routines.parts)) {
      routines.kind = ElementRoutines::kParts;
    } else if (definition) {
      routines.destroy = reinterpret_cast<Destroy>(definition->cleanUpFn);
      routines.assign = reinterpret_cast<Assign>(definition->assignFn);
      routines.init = FirstConstructorCode(definition);
    }
  }
  return routines;
}

// The definition is read only once the mark matches, because other objects can have native type
// data in that place.
const ClassDef* ArrayClassOf(void** table) {
  const ClassHeader* header = HeaderOfTable(table);
  return header && header->mark == kScriptHeaderMark ? header->definition : nullptr;
}

ElementRoutines RoutinesOf(ScriptArray& array) { return RoutinesOfClass(ArrayClassOf(array.object.vtable)); }

ScriptArray& AsArray(void* reference) { return *reinterpret_cast<ScriptArray*>(ObjectStart(reference)); }

/// start and count checked in 64 bits: both non-negative, their sum within the length.
void CheckStretch(const ScriptArray& array, int64_t start, int64_t count) {
  // Callers pass 32-bit values, so the 64-bit sum cannot wrap. With length 5, start 3 and count 2
  // pass, count 3 fails, and start 5 with count 0 is still a valid empty stretch.
  if (start < 0 || count < 0 || static_cast<uint64_t>(start + count) > array.length) rangecheck_fail();
}

// Does no bounds check: callers validate the stretch first. With 4-byte elements, index 3 lies 12
// bytes past the first element.
uint8_t* Element(ScriptArray& array, const ElementRoutines& routines, int64_t index) {
  return array.Elements() + static_cast<uint64_t>(index) * routines.size;
}

void ResetElement(uint8_t* element, const ElementRoutines& routines) {
  // Only the parts are released here; the memset at the end then gives the empty value.
  if (routines.kind == ElementRoutines::kParts) DestroyStructParts(element, routines.parts);
  if (routines.kind == ElementRoutines::kInline) {
    if (!routines.destroy) return;
    routines.destroy(element);
    // Constructs a fresh value in place, so a later release or assignment finds a live element
    // again.
    if (routines.init) routines.init(element);
    return;
  }
  if (routines.kind == ElementRoutines::kCounted) StructDeref(*reinterpret_cast<void**>(element));
  std::memset(element, 0, routines.size);
}

/// Elements of plain bytes are left as they are when the caller overwrites them all.
ScriptArray* MakeArray(void** arrayTable, int64_t length, const ElementRoutines& routines, bool overwritten) {
  // May wrap for an absurd length, but is used only after AllocateArray has refused such lengths.
  const uint64_t elementBytes = static_cast<uint64_t>(length) * routines.size;
  ScriptArray* array = AllocateArray(length, routines.size);
  array->object.vtable = arrayTable;
  array->object.count = 1;
  array->length = static_cast<uint64_t>(length);
  // Kinds with routines are zeroed even when about to be overwritten, since ArrayCopy releases or
  // assigns over the old value and must not meet stray bytes.
  if (!overwritten || routines.kind != ElementRoutines::kPlain) std::memset(array->Elements(), 0, elementBytes);
  if (routines.kind == ElementRoutines::kInline && routines.init)
    for (int64_t i = 0; i < length; ++i) routines.init(Element(*array, routines, i));
  return array;
}

}  // namespace

ScriptArray* AllocateArray(int64_t length, uint64_t elementSize) {
  // Dividing avoids overflow in the product: for 8-byte elements the largest length let through is
  // 2^53 - 1. The shift leaves room to add the header, and size 0 skips the division.
  if (length < 0 || (elementSize > 0 && static_cast<uint64_t>(length) > (UINT64_MAX >> 8) / elementSize))
    rangecheck_fail();
  return static_cast<ScriptArray*>(ScriptAllocate(sizeof(ScriptArray) + static_cast<uint64_t>(length) * elementSize));
}

ScriptArray* NewArray(void** arrayTable, int64_t length) {
  return MakeArray(arrayTable, length, RoutinesOfClass(ArrayClassOf(arrayTable)), false);
}

void** ArrayClassTable(ClassDef& arrayClass) {
  if (arrayClass.vtables.empty()) arrayClass.AllocateVirtualTables();
  if (arrayClass.vtables.empty()) return nullptr;
  void** table = arrayClass.vtables.front();
  // StructDeref calls slot 0 as the destructor, so the placeholder must be replaced before an
  // array of this class is released. Later calls find the routine already there.
  if (table[0] == kArrayIntrinsicEntry) table[0] = reinterpret_cast<void*>(&ArrayRelease);
  return table;
}

ScriptArray* NewArrayOf(const bpType& element, int64_t length) {
  auto* found = LibraryClasses().Find(ArrayClassKey(element));
  void** table = found && found->value ? ArrayClassTable(*found->value) : nullptr;
  if (!table) ScriptFail("no array class for the element type");
  return NewArray(table, length);
}

// Releases the elements but not the block, which StructDeref frees once no strong or weak count
// remains. Plain elements need no work.
void ArrayRelease(void* reference) {
  if (!reference) return;
  ScriptArray& array = AsArray(reference);
  const ElementRoutines routines = RoutinesOf(array);
  uint8_t* element = array.Elements();
  if (routines.kind == ElementRoutines::kInline && routines.destroy) {
    for (uint64_t i = 0; i < array.length; ++i, element += routines.size) routines.destroy(element);
  } else if (routines.kind == ElementRoutines::kCounted) {
    // Null elements are fine: StructDeref ignores them.
    for (uint64_t i = 0; i < array.length; ++i, element += routines.size) StructDeref(*reinterpret_cast<void**>(element));
  } else if (routines.kind == ElementRoutines::kParts) {
    for (uint64_t i = 0; i < array.length; ++i, element += routines.size) DestroyStructParts(element, routines.parts);
  }
}

void ArrayClear(void* reference, int32_t start, int32_t count) {
  if (!reference) nullcheck_fail();
  ScriptArray& array = AsArray(reference);
  CheckStretch(array, start, count);
  const ElementRoutines routines = RoutinesOf(array);
  // The index is widened before adding, so start + i cannot wrap in 32 bits.
  for (int32_t i = 0; i < count; ++i) ResetElement(Element(array, routines, int64_t{start} + i), routines);
}

void ArrayCopy(void* sourceReference, int32_t sourceIndex, void* destinationReference, int32_t destinationIndex,
               int32_t count) {
  if (!sourceReference || !destinationReference) nullcheck_fail();
  ScriptArray& source = AsArray(sourceReference);
  ScriptArray& destination = AsArray(destinationReference);
  // Comes before the bounds checks, so arrays of different classes return quietly even with bad
  // indices. Past this point one set of routines fits both sides.
  if (HeaderOfTable(source.object.vtable) != HeaderOfTable(destination.object.vtable)) return;
  CheckStretch(source, sourceIndex, count);
  CheckStretch(destination, destinationIndex, count);
  const ElementRoutines routines = RoutinesOf(source);
  if (routines.kind == ElementRoutines::kPlain) {
    // memmove copes with overlapping stretches of one array; count is already known not to be
    // negative.
    std::memmove(Element(destination, routines, destinationIndex), Element(source, routines, sourceIndex),
                 static_cast<size_t>(count) * routines.size);
    return;
  }
  // Within one array a copy to higher indices runs backwards, as memmove would.
  const bool backwards = &source == &destination && destinationIndex > sourceIndex;
  for (int32_t step = 0; step < count; ++step) {
    // Copying 3 elements from index 0 to index 1 takes i = 2, 1, 0, so each source is read before
    // it is overwritten. Going forwards would spread element 0 over all three.
    const int32_t i = backwards ? count - 1 - step : step;
    uint8_t* to = Element(destination, routines, int64_t{destinationIndex} + i);
    const uint8_t* from = Element(source, routines, int64_t{sourceIndex} + i);
    if (routines.kind == ElementRoutines::kParts) {
      AssignStructParts(to, from, routines.size, routines.parts);
      continue;
    }
    if (routines.kind == ElementRoutines::kInline) {
      if (routines.assign) routines.assign(to, from);
      else std::memcpy(to, from, routines.size);
      continue;
    }
    void* taken = *reinterpret_cast<void* const*>(from);
    void* released = *reinterpret_cast<void**>(to);
    // The new reference is taken before the old one is dropped: if both slots hold the same object
    // with a single count, the other order would destroy it.
    StructIncref(taken);
    *reinterpret_cast<void**>(to) = taken;
    // Dropped last, so a destructor that runs here already finds the new reference in the slot.
    StructDeref(released);
  }
}

void* ArrayRange(void* reference, const ScriptRange* range) {
  if (!reference || !range) nullcheck_fail();
  ScriptArray& array = AsArray(reference);
  const int64_t length = static_cast<int64_t>(array.length);
  // Widened to 64 bits before the length is added: with length 5, -1 becomes 4 and -6 becomes -1,
  // which the check below refuses.
  auto fromEnd = [length](int32_t bound) { return bound < 0 ? int64_t{bound} + length : int64_t{bound}; };
  const int64_t start = range->from == kMissingBound ? 0 : fromEnd(range->from);
  int64_t end = length;
  // Turns the bound into an exclusive end. With length 5, 1...3 gives end 4 and three elements,
  // 1..<3 gives end 3 and two, and a bound of -1 in mode 0 gives 5, the whole tail.
  if (range->to != kMissingBound) end = fromEnd(range->to) + (range->mode == 0 ? 1 : 0);
  // Checked before anything is made, so a failing range leaves nothing behind.
  if (start < 0 || start > length || end < 0 || end > length) rangecheck_fail();
  const int64_t count = end > start ? end - start : 0;
  // Using the source's own table makes the class test in ArrayCopy pass. Plain bytes may stay
  // unset because the copy fills the entire slice.
  ScriptArray* slice = MakeArray(array.object.vtable, count, RoutinesOf(array), true);
  ArrayCopy(&array, static_cast<int32_t>(start), slice, 0, static_cast<int32_t>(count));
  return slice;
}
