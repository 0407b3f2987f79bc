// The MIR code of definitions: functions and methods, constructors with their allocating
// twin, destructors, static constructors and destructors, and struct copies.
#include "script/codegen/codegen_definitions.h"

#include "base/log.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/type_names.h"
#include "script/codegen/codegen_module.h"
#include "script/codegen/mir_gen_context.h"
#include "script/frontend/code_generation.h"

namespace {

std::vector<VariableDef*> Fields(const ClassDef& cls, bool statics) {
  std::vector<VariableDef*> fields;
  for (const NodePtr& node : cls.fields)
    if (node && node->kind == kVariableDefNode && (static_cast<VariableDef&>(*node).isStatic != 0) == statics)
      fields.push_back(static_cast<VariableDef*>(node.get()));
  return fields;
}

bool IsWeak(const VariableDef& field) { return field.referenceMode == 2; }

const bpType& FieldType(const VariableDef& field) { return field.type ? *field.type : VoidType; }

int32_t ParameterCount(const FunctionDef& definition) {
  const size_t types = definition.functionType.templateArgs.size();
  const size_t skipped = definition.functionType.kind == kMemFuncPtrKind ? 2 : 1;
  return types >= skipped ? static_cast<int32_t>(types - skipped) : 0;
}

void LogDefinition(const FunctionDef& definition) {
  if (gLogLevel < kLogMax) return;
  const std::string owner = definition.ownerClass ? definition.ownerClass->Name() : std::string();
  const TString cls = FromUTF8(owner);
  const int32_t count = ParameterCount(definition);
  TString line;
  switch (definition.functionKind) {
    case kConstructorFunction: line = TString::Format(L" %s::.ctor(%d)", cls.c_str(), count); break;
    case kDestructorFunction: line = TString::Format(L" %s::.dtor()", cls.c_str()); break;
    case kStaticConstructorFunction: line = TString::Format(L" %s::.sctor(%d)", cls.c_str(), count); break;
    case kStaticDestructorFunction: line = TString::Format(L" %s::.sdtor(%d)", cls.c_str(), count); break;
    case kGeneratedFunction: return;
    default: line = TString::Format(L" ::%s(%d)", FromUTF8(definition.name).c_str(), count);
  }
  LogMessage(kLogMax, L"%s", line.c_str());
}

void GenerateBody(MIRGenContext& context, FunctionDef& definition) {
  if (definition.body) GenerateNode(context, *definition.body);
}

/// A field's initial value into [object + offset]: inline values are built in place.
void InitializeField(MIRGenContext& context, MIR_reg_t object, const VariableDef& field, bool isStatic) {
  const bpType& type = FieldType(field);
  ++context.statementDepth;
  if (IsInlineValue(type)) {
    const MIR_reg_t address = isStatic ? StaticFieldAddress(context, field) : NewRegister(context, "assign");
    if (!isStatic) Emit(context, MIR_ADD, Reg(context, address), Reg(context, object), Int(context, field.offset));
    GenRequest request;
    request.expected = &type;
    request.destination = address;
    if (field.initializer) GenerateNode(context, *field.initializer, request);
    else DefaultValue(context, type, address);
  } else {
    GenRequest request;
    request.expected = &type;
    if (field.initializer) GenerateNode(context, *field.initializer, request);
    else DefaultValue(context, type, kNoDestination);
    const MIR_op_t value = context.value;
    const MIR_reg_t base = isStatic ? StaticFieldAddress(context, field) : object;
    EmitStore(context, type.isRef ? static_cast<uint8_t>(kLongKind) : type.kind, base, isStatic ? 0 : field.offset, value);
    if (type.IsRefCounted() && !type.isRef) EmitAcquire(context, value, IsWeak(field), &type);
  }
  EndStatement(context);
}

/// The release of a field at base + displacement: the routine of an inline value, or the
/// reference.
void ReleaseField(MIRGenContext& context, const VariableDef& field, MIR_reg_t base, int32_t displacement) {
  const bpType& type = FieldType(field);
  if (IsInlineValue(type)) {
    const MIR_op_t routine = ReleaseRoutine(context, type, false, IsWeak(field));
    if (routine.mode == MIR_OP_UNDEF) return;
    const MIR_reg_t address = displacement ? NewRegister(context, "var") : base;
    if (displacement) Emit(context, MIR_ADD, Reg(context, address), Reg(context, base), Int(context, displacement));
    EmitReleaseCall(context, routine, Reg(context, address));
  } else if (type.IsRefCounted() && !type.isRef) {
    const MIR_reg_t value = NewRegister(context, "stackvar");
    EmitLoad(context, type.kind, base, displacement, Reg(context, value));
    EmitReleaseCall(context, RuntimeImport(context, IsWeak(field) ? "StructWeakDeref" : "StructDeref"), Reg(context, value));
  }
}

MIR_reg_t FieldAddress(MIRGenContext& context, MIR_reg_t object, int32_t offset, const char* prefix) {
  const MIR_reg_t address = NewRegister(context, prefix);
  Emit(context, MIR_ADD, Reg(context, address), Reg(context, object), Int(context, offset));
  return address;
}

bool IsRootClass(const ClassDef* cls) { return !cls || cls->nameId == kObjectName; }

void GenerateConstructor(MIRGenContext& context, FunctionDef& definition, x86GeneratorFactory& unit) {
  ClassDef& cls = *definition.ownerClass;
  BeginFunction(unit, definition, context, false);
  const MIR_reg_t self = context.locals.at(0);
  bool sameClass = false;
  bool baseCalled = false;
  for (FunctionInitializer& entry : definition.initializers) {
    if (entry.name == "this") {
      ++context.statementDepth;
      GenerateConstruction(context, cls, entry.arguments, kNoDestination, true);
      EndStatement(context);
      sameClass = true;
    } else if (cls.baseClass && entry.name == cls.baseClass->Name()) {
      ++context.statementDepth;
      GenerateConstruction(context, *cls.baseClass, entry.arguments, kNoDestination, true);
      EndStatement(context);
      baseCalled = true;
    }
  }
  if (!sameClass && !baseCalled && !cls.isStruct && !IsRootClass(cls.baseClass) && !cls.baseClass->isNative) {
    ++context.statementDepth;
    GenerateConstruction(context, *cls.baseClass, {}, kNoDestination, true);
    EndStatement(context);
  }
  if (!sameClass) {
    if (!cls.isStruct) {
      const auto table = [&](size_t n) { return Int(context, reinterpret_cast<int64_t>(cls.vtables.at(n))); };
      if (!cls.vtables.empty()) Emit(context, MIR_MOV, Mem(context, MIR_T_I64, self, 0), table(0));
      Emit(context, MIR_MOV, Mem(context, MIR_T_I64, self, 8), Int(context, 1));
      for (size_t n = 1; n < cls.vtables.size() && n - 1 < cls.interfaceOffsets.size(); ++n)
        Emit(context, MIR_MOV, Mem(context, MIR_T_I64, self, cls.interfaceOffsets[n - 1]), table(n));
    }
    for (VariableDef* field : Fields(cls, false)) InitializeField(context, self, *field, false);
  }
  for (FunctionInitializer& entry : definition.initializers) {
    if (entry.name == "this" || (cls.baseClass && entry.name == cls.baseClass->Name())) continue;
    if (entry.arguments.empty() || !entry.arguments.front()) continue;
    ++context.statementDepth;
    GenerateNode(context, *entry.arguments.front());
    EndStatement(context);
  }
  GenerateBody(context, definition);
  EmitFunctionCleanup(context);
  if (cls.isStruct) Emit(context, MIR_new_ret_insn(context.mir, 0));
  else Emit(context, MIR_new_ret_insn(context.mir, 1, Reg(context, self)));
  MIR_finish_func(context.mir);
  if (cls.isStruct) return;

  MIRGenContext allocating;
  BeginFunction(unit, definition, allocating, true);
  const MIR_reg_t made = NewRegister(allocating, "this");
  EmitCall(allocating, GetPrototype(allocating, MIR_T_P, {MIR_T_I64}),
           {RuntimeImport(allocating, "operator new"), Reg(allocating, made), Int(allocating, cls.instanceSize)});
  std::vector<MIR_op_t> operands = {Ref(allocating, Modules().CodeOf(definition).item), Reg(allocating, made),
                                    Reg(allocating, made)};
  for (MIR_reg_t parameter : allocating.locals) operands.push_back(Reg(allocating, parameter));
  EmitCall(allocating, Ref(allocating, Modules().CodeOf(definition).prototype), operands);
  Emit(allocating, MIR_new_ret_insn(allocating.mir, 1, Reg(allocating, made)));
  MIR_finish_func(allocating.mir);
}

void GenerateDestructor(MIRGenContext& context, FunctionDef& definition, x86GeneratorFactory& unit) {
  ClassDef& cls = *definition.ownerClass;
  BeginFunction(unit, definition, context, false);
  const MIR_reg_t self = context.locals.at(0);
  GenerateBody(context, definition);
  for (VariableDef* field : Fields(cls, false)) {
    const bpType& type = FieldType(*field);
    if (IsInlineValue(type) || (type.IsRefCounted() && !type.isRef)) ReleaseField(context, *field, self, field->offset);
  }
  if (!IsRootClass(cls.baseClass)) {
    if (FunctionDef* base = DestructorOf(*cls.baseClass)) {
      EmitCall(context, GetPrototype(context, MIR_T_UNDEF, {MIR_T_P, MIR_T_I64}),
               {CalleeOperand(context, *base, 0), Reg(context, self), Int(context, 0)});
    }
  }
  EmitEpilogue(context);
  MIR_finish_func(context.mir);
}

void GenerateStaticConstructor(MIRGenContext& context, FunctionDef& definition, x86GeneratorFactory& unit) {
  ClassDef& cls = *definition.ownerClass;
  const std::string block = cls.Name() + "::__s";
  Modules().staticBlocks[&cls] = MIR_new_bss(Modules().Context(), block.c_str(), static_cast<size_t>(cls.staticSize));
  BeginFunction(unit, definition, context, false);
  for (VariableDef* field : Fields(cls, true)) InitializeField(context, 0, *field, true);
  GenerateBody(context, definition);
  EmitEpilogue(context);
  MIR_finish_func(context.mir);
}

void GenerateStaticDestructor(MIRGenContext& context, FunctionDef& definition, x86GeneratorFactory& unit) {
  ClassDef& cls = *definition.ownerClass;
  BeginFunction(unit, definition, context, false);
  GenerateBody(context, definition);
  for (VariableDef* field : Fields(cls, true)) ReleaseField(context, *field, StaticFieldAddress(context, *field), 0);
  EmitEpilogue(context);
  MIR_finish_func(context.mir);
}

void GenerateStructCopy(MIRGenContext& context, FunctionDef& definition, x86GeneratorFactory& unit) {
  ClassDef& cls = *definition.ownerClass;
  BeginFunction(unit, definition, context, false);
  const MIR_reg_t target = context.locals.at(0);
  const MIR_reg_t source = context.locals.size() > 1 ? context.locals[1] : target;
  for (VariableDef* field : Fields(cls, false)) {
    const bpType& type = FieldType(*field);
    ++context.statementDepth;
    if (IsInlineValue(type)) {
      EmitStructClone(context, Reg(context, FieldAddress(context, target, field->offset, "target")),
                      Reg(context, FieldAddress(context, source, field->offset, "source")), type);
    } else {
      const MIR_op_t value = ResultOperand(context, type, kNoDestination, "t", true);
      EmitLoad(context, type.kind, source, field->offset, value);
      EmitStore(context, type.kind, target, field->offset, value);
      if (type.IsRefCounted()) EmitAcquire(context, value, IsWeak(*field), &type);
    }
    EndStatement(context);
  }
  EmitEpilogue(context);
  MIR_finish_func(context.mir);
}

/// Returns the zero of the result type: a function with a result that runs off its end.
void EmitZeroReturn(MIRGenContext& context) {
  EmitFunctionCleanup(context);
  const MIR_type_t type = RegisterType(context.returnType);
  const MIR_op_t zero = type == MIR_T_F   ? MIR_new_float_op(context.mir, 0.0f)
                        : type == MIR_T_D ? MIR_new_double_op(context.mir, 0.0)
                                          : Int(context, 0);
  Emit(context, MIR_new_ret_insn(context.mir, 1, zero));
}

void EmitEnd(MIRGenContext& context) {
  if (IsInlineValue(context.returnType) || context.returnType.kind == kVoidKind) EmitEpilogue(context);
  else EmitZeroReturn(context);
}

void GenerateFunction(MIRGenContext& context, FunctionDef& definition, x86GeneratorFactory& unit) {
  BeginFunction(unit, definition, context, false);
  GenerateBody(context, definition);
  EmitEnd(context);
  MIR_finish_func(context.mir);
}

/// The closures the function just made refers to, which could not be opened while it was.
void GenerateQueuedClosures(x86GeneratorFactory& unit) {
  std::vector<FunctionNode*>& queue = Modules().pendingClosures;
  while (!queue.empty()) {
    FunctionNode* closure = queue.back();
    queue.pop_back();
    GenerateClosure(*closure, unit);
  }
}

}  // namespace

FunctionDef* DestructorOf(ClassDef& cls) {
  if (cls.destructor && cls.destructor->kind == kFunctionDefNode) return static_cast<FunctionDef*>(cls.destructor.get());
  return nullptr;
}

void GenerateDefinition(FunctionDef& definition, x86GeneratorFactory& unit) {
  DefinitionCode& code = Modules().CodeOf(definition);
  if (!definition.templateParameters.empty() || code.generated || definition.nativeEntry) return;
  code.generated = true;
  if (definition.functionKind > kGeneratedFunction) return;
  const bool member = definition.functionKind >= kConstructorFunction;
  if (member && !definition.ownerClass) return;
  LogDefinition(definition);
  MIRGenContext context;
  switch (definition.functionKind) {
    case kConstructorFunction: GenerateConstructor(context, definition, unit); break;
    case kDestructorFunction: GenerateDestructor(context, definition, unit); break;
    case kStaticConstructorFunction: GenerateStaticConstructor(context, definition, unit); break;
    case kStaticDestructorFunction: GenerateStaticDestructor(context, definition, unit); break;
    case kGeneratedFunction: GenerateStructCopy(context, definition, unit); break;
    default: GenerateFunction(context, definition, unit);
  }
  for (const auto& [offset, line] : context.lines) code.lines.push_back({offset, line});
  GenerateQueuedClosures(unit);
}

void GenerateClosure(FunctionNode& closure, x86GeneratorFactory& unit) {
  DefinitionCode& code = Modules().CodeOf(closure);
  if (code.generated || !closure.captures.empty() || !closure.body) return;
  code.generated = true;
  MIRGenContext context;
  BeginClosureFunction(unit, closure, context);
  GenerateNode(context, *closure.body);
  EmitEnd(context);
  MIR_finish_func(context.mir);
  GenerateQueuedClosures(unit);
}
