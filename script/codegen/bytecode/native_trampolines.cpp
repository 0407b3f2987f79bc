// Each trampoline finds the overriding method at call time (the class record before the
// object's table, its method table, the slot) and runs its bytecode with the object's start.
#include "script/codegen/bytecode/native_trampolines.h"

#include "script/ast/class_def.h"
#include "script/ast/class_records.h"
#include "script/ast/definition_nodes.h"
#include "script/codegen/bytecode/bytecode_registry.h"
#include "script/codegen/bytecode/interpreter.h"
#include "script/frontend/script_failures.h"

#include <array>
#include <cstring>
#include <utility>

namespace {

using W = uint64_t;

constexpr int32_t kSlots = 11;
constexpr int32_t kPlainCounts = 9;   ///< 0 to 8 words after the object
constexpr int32_t kHiddenCounts = 8;  ///< 1 to 8 words, the result block's included

/// The bytecode of the method in the slot of the object's table; start receives the object's
/// start, from the sub-object the table belongs to.
void* OverrideCode(W object, int32_t slot, W& start) {
  // Fields are packed, so an interface's table word need not be aligned.
  void* const* table = nullptr;
  if (object) std::memcpy(&table, reinterpret_cast<const void*>(object), sizeof table);
  const ClassHeader* header = HeaderOfTable(table);
  if (!header || header->mark != kScriptHeaderMark || !header->definition) ScriptFail("a script override without its class");
  const ClassDef& definition = *header->definition;
  const std::vector<FunctionDef*>* methods = nullptr;
  if (header->index == 0) methods = &definition.virtualFunctions;
  else if (static_cast<size_t>(header->index - 1) < definition.interfaceTables.size())
    methods = &definition.interfaceTables[static_cast<size_t>(header->index - 1)];
  FunctionDef* method = methods && static_cast<size_t>(slot) < methods->size() ? (*methods)[static_cast<size_t>(slot)] : nullptr;
  void* code = method ? BytecodeOf(method) : nullptr;
  if (!code) ScriptFail("call of a function without code");
  start = object - static_cast<W>(header->offset);
  return code;
}

template <int32_t Slot, class... Words>
W Plain(W object, Words... words) {
  W start = 0;
  void* code = OverrideCode(object, Slot, start);
  const W arguments[] = {start, static_cast<W>(words)...};
  return InterpreterRun(code, arguments);
}

template <int32_t Slot, class... Words>
W Hidden(W result, W object, Words... words) {
  W start = 0;
  void* code = OverrideCode(object, Slot, start);
  const W arguments[] = {result, start, static_cast<W>(words)...};
  return InterpreterRun(code, arguments);
}

template <size_t>
using WordOf = W;

template <int32_t Slot, size_t... Index>
void* PlainOf(std::index_sequence<Index...>) {
  return reinterpret_cast<void*>(&Plain<Slot, WordOf<Index>...>);
}

template <int32_t Slot, size_t... Index>
void* HiddenOf(std::index_sequence<Index...>) {
  return reinterpret_cast<void*>(&Hidden<Slot, WordOf<Index>...>);
}

template <int32_t Slot, size_t... Count>
std::array<void*, kPlainCounts> PlainRow(std::index_sequence<Count...>) {
  return {PlainOf<Slot>(std::make_index_sequence<Count>())...};
}

// Row entry n takes n words after the object: the family's k = n + 1.
template <int32_t Slot, size_t... Count>
std::array<void*, kHiddenCounts> HiddenRow(std::index_sequence<Count...>) {
  return {HiddenOf<Slot>(std::make_index_sequence<Count>())...};
}

template <size_t... Slot>
std::array<std::array<void*, kPlainCounts>, kSlots> PlainTable(std::index_sequence<Slot...>) {
  return {PlainRow<static_cast<int32_t>(Slot)>(std::make_index_sequence<kPlainCounts>())...};
}

template <size_t... Slot>
std::array<std::array<void*, kHiddenCounts>, kSlots> HiddenTable(std::index_sequence<Slot...>) {
  return {HiddenRow<static_cast<int32_t>(Slot)>(std::make_index_sequence<kHiddenCounts>())...};
}

}  // namespace

void* SelectNativeTrampoline(int32_t slot, int32_t count, bool hiddenResult) {
  static const auto plain = PlainTable(std::make_index_sequence<kSlots>());
  static const auto hidden = HiddenTable(std::make_index_sequence<kSlots>());
  if (slot < 0 || slot >= kSlots) return nullptr;
  const auto row = static_cast<size_t>(slot);
  // Plain: k = count - 1 words after the object. Hidden result: k = count, of which the
  // result block and the object are two, so k - 1 words follow the object.
  const int32_t k = hiddenResult ? count : count - 1;
  if (!hiddenResult) return k >= 0 && k < kPlainCounts ? plain[row][static_cast<size_t>(k)] : nullptr;
  return k >= 1 && k <= kHiddenCounts ? hidden[row][static_cast<size_t>(k - 1)] : nullptr;
}
