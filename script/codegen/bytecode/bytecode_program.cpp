// The compile driver of the bytecode road.
#include "script/codegen/bytecode/bytecode_program.h"

#include "script/ast/class_def.h"
#include "script/ast/class_records.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/stackcode/function_code.h"
#include "script/ast/stackcode/stack_routines.h"
#include "script/codegen/bytecode/bytecode_registry.h"
#include "script/codegen/bytecode/interpreter.h"
#include "script/codegen/bytecode/native_trampolines.h"
#include "script/runtime/script_objects.h"

#include <algorithm>
#include <cstring>

namespace {

template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
  if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

bool HasOwnTables(const ClassDef& definition) {
  return !definition.isStruct && !definition.isNative && !definition.isInterface && definition.templateParams.empty();
}

}  // namespace

namespace {

/// The counted fields of one class, instance or static ones, lose their references, and its
/// strings their text.
void ReleaseCounted(const ClassDef& definition, uint8_t* base, bool statics) {
  const uint64_t cleanUp = StackRoutineWord(EStackRoutine::StringCleanUp);
  for (const NodePtr& node : definition.fields) {
    if (!node || node->kind != kVariableDefNode) continue;
    const auto& field = static_cast<const VariableDef&>(*node);
    if (field.isStatic != statics || !field.type || field.type->isRef) continue;
    auto* at = statics ? static_cast<uint8_t*>(field.staticAddress) : base + field.offset;
    if (!at) continue;
    if (field.type->kind == kStringKind && cleanUp >= kUnboundRoutineLimit) {
      reinterpret_cast<void (*)(void*)>(cleanUp)(at);
      continue;
    }
    if (!field.type->IsRefCounted()) continue;
    void* value;
    std::memcpy(&value, at, sizeof value);
    std::memset(at, 0, sizeof value);
    if (field.referenceMode == 2) StructWeakDeref(value);
    else StructDeref(value);
  }
}

}  // namespace

void BytecodeDestructorTrampoline(void* object) {
  auto* header = object ? HeaderOfTable(*static_cast<void***>(object)) : nullptr;
  if (!header || header->mark != kScriptHeaderMark || !header->definition) return;
  const uint64_t start = reinterpret_cast<uint64_t>(object) - static_cast<uint64_t>(header->offset);
  // Each class's destructor body, then its fields, from the object's class down to its bases.
  int32_t steps = 0;
  for (const ClassDef* each = header->definition; each && !each->isNative && steps <= kMaxBaseDepth;
       each = each->baseClass, ++steps) {
    auto* destructor = each->destructor && each->destructor->kind == kFunctionDefNode
                           ? static_cast<FunctionDef*>(each->destructor.get())
                           : nullptr;
    if (void* code = destructor ? BytecodeOf(destructor) : nullptr) InterpreterRun(code, {&start, 1});
    ReleaseCounted(*each, reinterpret_cast<uint8_t*>(start), false);
  }
}

void ReleaseStaticFields(const ClassDef& definition) { ReleaseCounted(definition, nullptr, true); }

void TBytecodeProgram::GenerateFunction(FunctionDef& function) {
  if (BytecodeOf(&function) || function.nativeEntry || !function.templateParameters.empty()) return;
  auto generator = std::make_unique<InterpreterGenerator>();
  GenerateFunctionCode(*generator, function);
  generator->Assemble(nullptr);
  RegisterBytecode(&function, generator->code);
  if (function.ownerClass) AddOnce(pendingClasses_, function.ownerClass);
  Keep(std::move(generator));
}

void TBytecodeProgram::Keep(std::unique_ptr<InterpreterGenerator> generator) {
  for (FunctionDef* reached : generator->pendingFunctions) AddOnce(pendingFunctions_, reached);
  for (ClassDef* reached : generator->pendingClasses) AddOnce(pendingClasses_, reached);
  for (FunctionNode* reached : generator->pendingClosures) AddOnce(pendingClosures_, reached);
  generators_.push_back(std::move(generator));
}

void TBytecodeProgram::GenerateClosure(FunctionNode& closure) {
  if (BytecodeOf(&closure)) return;
  auto generator = std::make_unique<InterpreterGenerator>();
  GenerateClosureCode(*generator, closure);
  generator->Assemble(nullptr);
  RegisterBytecode(&closure, generator->code);
  Keep(std::move(generator));
}

void TBytecodeProgram::GenerateClass(ClassDef& definition) {
  if (std::find(classes_.begin(), classes_.end(), &definition) != classes_.end()) return;
  classes_.push_back(&definition);
  if (!definition.templateParams.empty()) return;
  if (HasOwnTables(definition)) definition.AllocateVirtualTables();
  ForEachClassFunction(definition, [this](FunctionDef& function) { GenerateFunction(function); });
}

namespace {

/// The trampoline of the method's slot: its words are the object and its parameters, and a
/// result held inline comes through a hidden block.
void* Trampoline(const FunctionDef& function, int32_t slot) {
  const std::vector<bpType>& types = function.functionType.templateArgs;
  const bool hidden = !types.empty() && types.back().IsInlineStruct() && !types.back().isRef;
  return SelectNativeTrampoline(slot, static_cast<int32_t>(types.empty() ? 0 : types.size() - 1), hidden);
}

/// What a virtual slot holds: the trampoline, so that native code can call the override; past
/// the trampolines' family the bytecode itself, which bytecode callers still run.
void* NativeEntryOf(FunctionDef& function, int32_t slot) {
  if (void* trampoline = Trampoline(function, slot)) return trampoline;
  return BytecodeOf(&function);
}

}  // namespace

void* TBytecodeProgram::InterfaceThunk(int32_t offset, void* target) {
  auto thunk = std::make_unique<InterpreterGenerator>();
  thunk->Emit(sThisOffset, static_cast<uint64_t>(offset));
  thunk->Emit(sJmp, reinterpret_cast<uint64_t>(target));
  void* code = thunk->Assemble(nullptr);
  generators_.push_back(std::move(thunk));
  return code;
}

void TBytecodeProgram::FillTables(ClassDef& definition) {
  if (!HasOwnTables(definition) || definition.vtables.empty()) return;
  void** main = definition.vtables[0];
  for (size_t slot = 0; slot < definition.virtualFunctions.size(); ++slot) {
    FunctionDef* function = definition.virtualFunctions[slot];
    if (!function) continue;
    main[slot] = function->nativeEntry ? function->nativeEntry : NativeEntryOf(*function, static_cast<int32_t>(slot));
  }
  // The destructor slot is called by native code (the release of the last reference); it
  // also releases the object's counted fields.
  if (!definition.virtualFunctions.empty()) main[0] = reinterpret_cast<void*>(&BytecodeDestructorTrampoline);
  for (size_t index = 0; index < definition.interfaceTables.size() && index + 1 < definition.vtables.size(); ++index) {
    const int32_t offset = index < definition.interfaceOffsets.size() ? definition.interfaceOffsets[index] : 0;
    const std::vector<FunctionDef*>& table = definition.interfaceTables[index];
    for (size_t slot = 0; slot < table.size(); ++slot) {
      // Native callers reach the method through its trampoline, which finds the object's start.
      void* trampoline = table[slot] ? Trampoline(*table[slot], static_cast<int32_t>(slot)) : nullptr;
      void* target = table[slot] && !trampoline ? BytecodeOf(table[slot]) : nullptr;
      definition.vtables[index + 1][slot] = trampoline ? trampoline : target ? InterfaceThunk(offset, target) : nullptr;
    }
  }
}

void TBytecodeProgram::Build(const std::vector<ClassDef*>& classes, const std::vector<FunctionDef*>& functions) {
  for (ClassDef* definition : classes) AddOnce(pendingClasses_, definition);
  for (FunctionDef* function : functions) AddOnce(pendingFunctions_, function);
  size_t nextClass = 0, nextFunction = 0, nextClosure = 0;
  while (nextClass < pendingClasses_.size() || nextFunction < pendingFunctions_.size() ||
         nextClosure < pendingClosures_.size()) {
    if (nextClass < pendingClasses_.size()) GenerateClass(*pendingClasses_[nextClass++]);
    else if (nextFunction < pendingFunctions_.size()) GenerateFunction(*pendingFunctions_[nextFunction++]);
    else GenerateClosure(*pendingClosures_[nextClosure++]);
  }
  for (auto& generator : generators_) generator->Link();
  for (ClassDef* definition : classes_) FillTables(*definition);
}

void* TBytecodeProgram::CodeOf(const FunctionDef& function) const { return BytecodeOf(&function); }
