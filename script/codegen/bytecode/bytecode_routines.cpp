// Small routines of the bytecode road, and the installation of the run time's.
#include "script/codegen/bytecode/bytecode_routines.h"

#include "script/ast/class_def.h"
#include "script/ast/class_records.h"
#include "script/ast/native_functions.h"
#include "script/ast/stackcode/stack_routines.h"
#include "script/frontend/script_failures.h"
#include "script/runtime/arrays.h"
#include "script/runtime/boxes_and_casts.h"
#include "script/runtime/script_objects.h"

#include <cstring>

namespace {

using W = uint64_t;

/// Fields start at their defaults: the block is zeroed.
W AllocateZeroed(W size) {
  void* block = ScriptAllocate(size);
  std::memset(block, 0, static_cast<size_t>(size));
  return reinterpret_cast<W>(block);
}

W ObjectsNotEqual(W a, W b) { return a != b ? 1 : 0; }

// The loop's own copy of the range is set to its first index: an absent lower bound is 0, and
// an absent upper one runs nothing (a first index above the last).
W LastIndex(W range) {
  auto* value = reinterpret_cast<ScriptRange*>(range);
  if (value->to == INT32_MIN) {
    value->from = 1;
    return 0;
  }
  if (value->from == INT32_MIN) value->from = 0;
  return static_cast<uint32_t>(value->mode != 0 ? value->to - 1 : value->to);
}

void MakeRange(W range, W from, W to, W mode) {
  auto* value = reinterpret_cast<ScriptRange*>(range);
  value->from = static_cast<int32_t>(from);
  value->to = static_cast<int32_t>(to);
  value->step = 1;
  value->mode = static_cast<int32_t>(mode);
}

/// The element's address; the array's class gives the element size.
W ArrayElement(W array, W index) {
  if (!array) nullcheck_fail();
  auto* value = reinterpret_cast<ScriptArray*>(array);
  const auto position = static_cast<int32_t>(index);
  if (position < 0 || static_cast<uint64_t>(position) >= value->length) rangecheck_fail();
  const ClassHeader* header = HeaderOfTable(value->object.vtable);
  const int32_t size = header && header->definition ? header->definition->elementSize : 8;
  return reinterpret_cast<W>(value->Elements() + static_cast<int64_t>(position) * size);
}

W Identity(W value) { return value; }

/// The array's header and length; its elements are cleared, their default values.
W MakeArray(W definition, W length) {
  auto& array = *reinterpret_cast<ClassDef*>(definition);
  const auto count = static_cast<int32_t>(length);
  if (count < 0) ScriptFail("an array of negative length");
  array.AllocateVirtualTables();
  void** table = array.vtables.empty() ? nullptr : array.vtables.front();
  // The intrinsic destructor of array classes is the run time's release of the elements.
  if (table && table[0] == kArrayIntrinsicEntry) table[0] = reinterpret_cast<void*>(&ArrayRelease);
  const W bytes = sizeof(ScriptArray) + static_cast<W>(count) * static_cast<W>(array.elementSize);
  auto* made = reinterpret_cast<ScriptArray*>(AllocateZeroed(bytes));
  made->object.vtable = table;
  made->object.count = 1;
  made->length = static_cast<uint64_t>(count);
  return reinterpret_cast<W>(made);
}

void StoreByte(W address, W value) { *reinterpret_cast<uint8_t*>(address) = static_cast<uint8_t>(value); }

W Cast(W reference, W source, W target) {
  return reinterpret_cast<W>(DynamicCastObject(reinterpret_cast<void*>(reference), reinterpret_cast<const ClassInfo*>(source),
                                               reinterpret_cast<const ClassInfo*>(target)));
}

W BoxTest(W reference, W info) {
  return IsBoxOf(reinterpret_cast<void*>(reference), reinterpret_cast<const BoxInfo*>(info)) ? 1 : 0;
}

template <class T>
void* Address(T routine) {
  return reinterpret_cast<void*>(routine);
}

}  // namespace

void InstallBytecodeRoutines() {
  InstallStackRoutine(EStackRoutine::OperatorNew, Address(&AllocateZeroed));
  InstallStackRoutine(EStackRoutine::StructIncref, Address(&StructIncref));
  InstallStackRoutine(EStackRoutine::StructDeref, Address(&StructDeref));
  InstallStackRoutine(EStackRoutine::StructWeakDeref, Address(&StructWeakDeref));
  // A closure object counts like any script object.
  InstallStackRoutine(EStackRoutine::ScopeFuncDeref, Address(&StructDeref));
  InstallStackRoutine(EStackRoutine::ObjectAssign, Address(&ObjectAssign));
  InstallStackRoutine(EStackRoutine::ObjectAssignWeak, Address(&ObjectAssignWeak));
  InstallStackRoutine(EStackRoutine::ObjectsNotEqual, Address(&ObjectsNotEqual));
  InstallStackRoutine(EStackRoutine::DynamicCastObject, Address(&Cast));
  InstallStackRoutine(EStackRoutine::IsBoxOf, Address(&BoxTest));
  InstallStackRoutine(EStackRoutine::UnboxValue, Address(&UnboxValue));
  InstallStackRoutine(EStackRoutine::BoxClassTable, BoxClassTable());
  InstallStackRoutine(EStackRoutine::RangeLastIndex, Address(&LastIndex));
  InstallStackRoutine(EStackRoutine::MakeRange, Address(&MakeRange));
  InstallStackRoutine(EStackRoutine::ArrayElement, Address(&ArrayElement));
  InstallStackRoutine(EStackRoutine::Identity, Address(&Identity));
  InstallStackRoutine(EStackRoutine::StoreByte, Address(&StoreByte));
  InstallStackRoutine(EStackRoutine::MakeArray, Address(&MakeArray));
  InstallStackRoutine(EStackRoutine::ArraySlice, Address(&ArrayRange));
  InstallStackRoutine(EStackRoutine::BoxValue, Address(&BoxValue));
  const StringRoutines& strings = ScriptStringRoutines();
  if (strings.init) InstallStackRoutine(EStackRoutine::StringInit, Address(strings.init));
  if (strings.cleanUp) InstallStackRoutine(EStackRoutine::StringCleanUp, Address(strings.cleanUp));
  if (strings.assign) InstallStackRoutine(EStackRoutine::StringAssign, Address(strings.assign));
  if (strings.copyConstruct) InstallStackRoutine(EStackRoutine::StringCopy, Address(strings.copyConstruct));
  // What string literals, interpolations and + are built with.
  if (strings.initText) InstallStackRoutine(EStackRoutine::MakeStringFromText, Address(strings.initText));
  if (strings.appendText) InstallStackRoutine(EStackRoutine::AppendTextToString, Address(strings.appendText));
  if (strings.append) InstallStackRoutine(EStackRoutine::StringAppend, Address(strings.append));
  if (strings.equalsText) InstallStackRoutine(EStackRoutine::StringEqualsText, Address(strings.equalsText));
  if (strings.wideInitText) InstallStackRoutine(EStackRoutine::MakeWideStringFromText, Address(strings.wideInitText));
  if (strings.wideAppendText) InstallStackRoutine(EStackRoutine::AppendTextToWideString, Address(strings.wideAppendText));
  if (strings.wideAppendString) InstallStackRoutine(EStackRoutine::WideStringAppend, Address(strings.wideAppendString));
}
