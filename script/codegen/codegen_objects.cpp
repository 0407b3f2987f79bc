// The object model in generated code: the run-time routines bound by name, the inline acquire
// and weak read, release routines, default values and the construction of objects and arrays.
#include "script/ast/box_info.h"
#include "script/ast/class_def.h"
#include "script/ast/class_records.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/type_names.h"
#include "script/codegen/codegen_definitions.h"
#include "script/codegen/mir_gen_context.h"
#include "script/frontend/script_failures.h"
#include "script/ast/native_functions.h"
#include "script/runtime/arrays.h"
#include "script/runtime/script_objects.h"
#include "script/runtime/struct_parts.h"

#include <cstring>

namespace {

void* RuntimeAddress(const std::string& name) {
  if (void* routine = RuntimeRoutineByName(name.c_str())) return routine;
  struct Routine {
    const char* name;
    void* address;
  };
  static const Routine routines[] = {
      {"StructIncref", reinterpret_cast<void*>(&StructIncref)},
      {"operator new", reinterpret_cast<void*>(&ScriptAllocate)},
      {"AllocateArray", reinterpret_cast<void*>(&AllocateArray)},
      {"memset", reinterpret_cast<void*>(&std::memset)},
      {"nullcheck_fail", reinterpret_cast<void*>(&nullcheck_fail)},
      {"rangecheck_fail", reinterpret_cast<void*>(&rangecheck_fail)},
  };
  for (const Routine& routine : routines)
    if (name == routine.name) return routine.address;
  const StringRoutines& strings = ScriptStringRoutines();
  const Routine textRoutines[] = {
      {"string::CleanUp", reinterpret_cast<void*>(strings.cleanUp)},
      {"string::Init", reinterpret_cast<void*>(strings.init)},
      {"string::InitChar", reinterpret_cast<void*>(strings.initText)},
      {"string::AddAssignChar", reinterpret_cast<void*>(strings.appendText)},
      {"string::AddAssign", reinterpret_cast<void*>(strings.append)},
      {"StringEqualsChars", reinterpret_cast<void*>(strings.equalsText)},
      {"wstring::Init", reinterpret_cast<void*>(strings.wideInit)},
      {"wstring::InitChar", reinterpret_cast<void*>(strings.wideInitText)},
      {"wstring::AddAssignChar", reinterpret_cast<void*>(strings.wideAppendText)},
      {"wstring::AddAssign", reinterpret_cast<void*>(strings.wideAppend)},
      {"wstring::AddAssign(string)", reinterpret_cast<void*>(strings.wideAppendString)},
  };
  for (const Routine& routine : textRoutines)
    if (name == routine.name) return routine.address;
  return nullptr;
}

/// start = the object's start from value, by the header rule of the run time: only a script
/// header's offset is subtracted, so engine handles with a native table are taken as they are.
void EmitObjectStart(MIRGenContext& context, MIR_op_t value, MIR_reg_t start, MIR_reg_t header) {
  MIR_label_t done = MIR_new_label(context.mir);
  Emit(context, MIR_MOV, Reg(context, header), Mem(context, MIR_T_I64, RegisterOf(value)));
  Emit(context, MIR_MOV, Reg(context, header), Mem(context, MIR_T_I64, header, -8));
  Emit(context, MIR_MOV, Reg(context, start), value);
  Emit(context, MIR_BEQ, LabelOp(context, done), Reg(context, header), Int(context, 0));
  Emit(context, MIR_BNE, LabelOp(context, done), Mem(context, MIR_T_I64, header),
       Int(context, static_cast<int64_t>(ScriptHeaderMark())));
  Emit(context, MIR_SUB, Reg(context, start), value, Mem(context, MIR_T_I64, header, 8));
  Emit(context, done);
}

/// The count word of a non-null value: start and count registers, and the label after the
/// sequence, which a null value jumps to.
struct CountWord {
  MIR_reg_t start;
  MIR_reg_t count;
  MIR_label_t done;
};

/// A pointer typed as a script class (not an interface) or an array points at the start of a
/// script object.
bool KnownObjectStart(const bpType* type) {
  if (!type || type->isRef) return false;
  if (type->kind == kArrayKind) return true;
  const ClassDef* cls = type->definition;
  return type->kind == kClassKind && cls && !cls->isNative && !cls->isInterface && cls->nameId != kObjectName;
}

CountWord LoadCountWord(MIRGenContext& context, MIR_op_t value, const bpType* type) {
  const bool known = KnownObjectStart(type);
  CountWord word{known ? RegisterOf(value) : NewRegister(context, "incref"), NewRegister(context, "refcount"),
                 MIR_new_label(context.mir)};
  Emit(context, MIR_BF, LabelOp(context, word.done), value);
  if (!known) EmitObjectStart(context, value, word.start, word.count);
  Emit(context, MIR_MOV, Reg(context, word.count), Mem(context, MIR_T_I64, word.start, 8));
  return word;
}

FunctionDef* ChosenConstructor(ClassDef& cls, const NodeList& arguments) {
  if (!cls.constructors || cls.constructors->kind != kOverloadNode) return nullptr;
  return OverloadNode::MatchConstructor(static_cast<OverloadNode&>(*cls.constructors), arguments);
}

/// The members class of string: its values are inline blocks, built as structs are.
bool IsStringClass(const ClassDef& cls) {
  auto* found = BasicTypeClasses().Find(kStringKind);
  return found && found->value == &cls;
}

/// The kind whose members class this is (int, float, range ...), or -1: its constructors make
/// values of that kind, as double(x) and range() do, not objects.
int32_t BasicKindOf(const ClassDef& cls) {
  for (const uint8_t kind : {kIntKind, kLongKind, kFloatKind, kDoubleKind, kBoolKind, kCharKind, kByteKind, kRangeKind}) {
    auto* found = BasicTypeClasses().Find(kind);
    if (found && found->value == &cls) return kind;
  }
  return -1;
}

bpType ClassType(ClassDef& cls) {
  if (IsStringClass(cls)) return StringType;
  if (const int32_t kind = BasicKindOf(cls); kind >= 0) return bpType(static_cast<uint8_t>(kind));
  bpType type = bpType::Named(cls.isStruct ? kStructKind : kClassKind, static_cast<uint16_t>(cls.nameId > 0 ? cls.nameId : 0));
  type.definition = &cls;
  return type;
}

/// Where a constructor's parameters start in its function type: a script constructor's type
/// lists the object first, as a receiver-marked native's does; a static native "Init" lists
/// only what the call passes.
size_t FirstParameter(const FunctionDef& constructor) { return constructor.nativeEntry && constructor.isStatic ? 0 : 1; }

/// The arguments generated with the parameter types as expected types, as call operands.

void AppendArguments(MIRGenContext& context, const FunctionDef& constructor, const NodeList& arguments,
                     std::vector<MIR_op_t>& operands) {
  const std::vector<bpType>& types = constructor.functionType.templateArgs;
  const size_t first = FirstParameter(constructor);
  for (size_t n = 0; n < arguments.size(); ++n) {
    GenRequest request;
    if (n + first + 1 < types.size()) request.expected = &types[n + first];
    if (arguments[n]) GenerateNode(context, *arguments[n], request);
    operands.push_back(context.value);
  }
}

/// The all-zero value of a zero-made struct, stored a word at a time.
void ZeroStruct(MIRGenContext& context, MIR_op_t block, int64_t size) {
  ForEachWord(size, [&](int64_t offset, MIR_type_t type) {
    Emit(context, MIR_MOV, Mem(context, type, RegisterOf(block), offset), Int(context, 0));
  });
  context.value = block;
}

void ConstructArray(MIRGenContext& context, ClassDef& cls, const NodeList& arguments, int64_t destination) {
  const MIR_op_t result = ResultOperand(context, bpType(kArrayKind), destination);
  GenRequest count;
  count.expected = &IntType;
  if (!arguments.empty() && arguments[0]) GenerateNode(context, *arguments[0], count);
  const MIR_reg_t length = ValueRegister(context, "tmp");
  const MIR_reg_t size = NewRegister(context, "size");
  Emit(context, MIR_MUL, Reg(context, size), Reg(context, length), Int(context, cls.elementSize));
  Emit(context, MIR_ADD, Reg(context, size), Reg(context, size), Int(context, 24));
  // The length is checked there: a negative one would make a block shorter than its header.
  EmitCall(context, GetPrototype(context, MIR_T_P, {MIR_T_I64, MIR_T_I64}),
           {RuntimeImport(context, "AllocateArray"), result, Reg(context, length), Int(context, cls.elementSize)});
  const MIR_reg_t array = RegisterOf(result);
  const bpType& element = cls.elementType;
  // Ranges and structs made as zero bytes are cleared like numbers, so that none starts as
  // garbage.
  if (IsInlineValue(element) && element.kind != kRangeKind && !IsZeroMadeStruct(element)) {
    const MIR_reg_t index = NewRegister(context, "index");
    const MIR_reg_t address = NewRegister(context, "adr");
    MIR_label_t end = MIR_new_label(context.mir);
    MIR_label_t loop = MIR_new_label(context.mir);
    Emit(context, MIR_ADD, Reg(context, address), Reg(context, array), Int(context, 24));
    Emit(context, MIR_MOV, Reg(context, index), Int(context, 0));
    Emit(context, loop);
    Emit(context, MIR_BGE, LabelOp(context, end), Reg(context, index), Reg(context, length));
    DefaultValue(context, element, address);
    Emit(context, MIR_ADD, Reg(context, index), Reg(context, index), Int(context, 1));
    Emit(context, MIR_ADD, Reg(context, address), Reg(context, address), Int(context, cls.elementSize));
    Emit(context, MIR_JMP, LabelOp(context, loop));
    Emit(context, end);
  } else {
    EmitCall(context, GetPrototype(context, MIR_T_UNDEF, {MIR_T_P, MIR_T_I32, MIR_T_I64}),
             {RuntimeImport(context, "memset"), result, Int(context, 0), Reg(context, size)});
  }
  void** table = ArrayClassTable(cls);
  Emit(context, MIR_MOV, Mem(context, MIR_T_I64, array, 0), Int(context, reinterpret_cast<int64_t>(table)));
  Emit(context, MIR_MOV, Mem(context, MIR_T_I64, array, 8), Int(context, 1));
  Emit(context, MIR_MOV, Mem(context, MIR_T_I64, array, 16), Reg(context, length));
  context.value = result;
  context.owned = 1;
}

}  // namespace

uint64_t ScriptHeaderMark() { return kScriptHeaderMark; }

MIR_op_t RuntimeImport(MIRGenContext& context, const std::string& name) {
  return ImportByName(context, name, RuntimeAddress(name));
}

void EmitAcquire(MIRGenContext& context, MIR_op_t value, bool weak, const bpType* type) {
  // A weak holder takes no strong reference over: the statement still drops its own.
  if (!weak && TakeStatementTemporary(context, value)) return;
  if (value.mode == MIR_OP_INT && value.u.i == 0) return;
  if (!RegisterOf(value)) {
    context.value = value;
    value = Reg(context, ValueRegister(context));
  }
  const auto [start, count, done] = LoadCountWord(context, value, type);
  if (!weak) {
    // At the strong count's limit the run time's own acquire fails the call.
    MIR_label_t below = MIR_new_label(context.mir);
    const MIR_reg_t strong = NewRegister(context, "refcount");
    Emit(context, MIR_AND, Reg(context, strong), Reg(context, count), Int(context, 0xFFFF));
    Emit(context, MIR_BNE, LabelOp(context, below), Reg(context, strong), Int(context, 0xFFFF));
    EmitReleaseCall(context, RuntimeImport(context, "StructIncref"), value);
    Emit(context, below);
  }
  Emit(context, MIR_ADD, Reg(context, count), Reg(context, count), Int(context, weak ? 0x10000 : 1));
  Emit(context, MIR_MOV, Mem(context, MIR_T_I64, start, 8), Reg(context, count));
  Emit(context, done);
}

void EmitWeakReadCheck(MIRGenContext& context, MIR_op_t value, const bpType* type) {
  if (value.mode == MIR_OP_INT && value.u.i == 0) return;
  if (!RegisterOf(value)) return;
  const auto [start, count, done] = LoadCountWord(context, value, type);
  (void)start;
  Emit(context, MIR_AND, Reg(context, count), Reg(context, count), Int(context, 0xFFFF));
  Emit(context, MIR_BNE, LabelOp(context, done), Reg(context, count), Int(context, 0));
  Emit(context, MIR_MOV, value, Int(context, 0));
  Emit(context, done);
}

MIR_op_t ReleaseRoutine(MIRGenContext& context, const bpType& type, bool evenByReference, bool weak) {
  switch (type.kind) {
    case kStringKind: return RuntimeImport(context, "string::CleanUp");
    case kClassKind:
    case kArrayKind:
      if (type.isRef && !evenByReference) return MIR_op_t{};
      return RuntimeImport(context, weak ? "StructWeakDeref" : "StructDeref");
    case kStructKind: {
      ClassDef* definition = type.definition;
      if (definition && definition->cleanUpFn)
        return ImportByName(context, definition->Name() + "::CleanUp", definition->cleanUpFn);
      if (!definition || (type.isRef && !evenByReference) || !HoldsStructParts(*definition)) return MIR_op_t{};
      // A script struct holding strings or references is torn down by its compiled destructor.
      FunctionDef* destructor = DestructorOf(*definition);
      return destructor ? CalleeOperand(context, *destructor, 0) : MIR_op_t{};
    }
    default: return MIR_op_t{};
  }
}

void DefaultValue(MIRGenContext& context, const bpType& type, int64_t destination) {
  switch (type.kind) {
    case kFloatKind: context.value = MIR_new_float_op(context.mir, 0.0f); break;
    case kDoubleKind: context.value = MIR_new_double_op(context.mir, 0.0); break;
    case kStringKind: {
      const MIR_op_t block = ResultOperand(context, type, destination);
      EmitReleaseCall(context, RuntimeImport(context, "string::Init"), block);
      context.value = block;
      break;
    }
    case kStructKind: {
      ClassDef* cls = type.definition;
      if (IsZeroMadeStruct(type)) ZeroStruct(context, ResultOperand(context, type, destination), cls->structSize);
      else if (cls && ChosenConstructor(*cls, {})) GenerateConstruction(context, *cls, {}, destination, false);
      break;
    }
    case kVoidKind:
    case kInferKind:
    case kInfer2Kind:
    case kAnyKind:
    case kNoTextKind:
    case kRangeKind:
    case kTypeValueKind: break;
    default:
      if (type.kind > kByteKind) break;
      context.value = Int(context, 0);
  }
  context.owned = 0;
}

void GenerateConstruction(MIRGenContext& context, ClassDef& cls, const NodeList& arguments, int64_t destination,
                          bool inPlace, const bpType* expected) {
  if (cls.isArray) return ConstructArray(context, cls, arguments, destination);
  if (const int32_t kind = BasicKindOf(cls);
      IsConversionKind(kind) && GenerateConversion(context, cls, static_cast<uint8_t>(kind), arguments, destination))
    return;
  FunctionDef* constructor = ChosenConstructor(cls, arguments);
  if (!constructor) return;
  const bpType type = ClassType(cls);
  std::vector<MIR_op_t> operands;
  MIR_op_t result{};
  MIR_op_t prototype{};
  if (cls.isStruct || IsInlineValue(type)) {
    result = ResultOperand(context, type, destination);
    prototype = PrototypeOfFunctionType(context, constructor->functionType);
    operands = {CalleeOperand(context, *constructor, 0), result};
  } else if (inPlace) {
    result = Reg(context, NewRegister(context, "funcret"));
    prototype = PrototypeOfFunctionType(context, constructor->functionType);
    operands = {CalleeOperand(context, *constructor, 0), result, Reg(context, context.locals.at(0))};
  } else {
    result = ResultOperand(context, type, destination);
    std::vector<MIR_type_t> types;
    const std::vector<bpType>& list = constructor->functionType.templateArgs;
    for (size_t n = FirstParameter(*constructor); n + 1 < list.size(); ++n) types.push_back(ArgumentType(list[n]));
    prototype = GetPrototype(context, MIR_T_P, types);
    operands = {constructor->nativeEntry ? CalleeOperand(context, *constructor, 0) : AllocatingCallee(context, *constructor),
                result};
  }
  AppendArguments(context, *constructor, arguments, operands);
  EmitCall(context, prototype, operands);
  context.value = result;
  context.owned = inPlace ? 0 : 1;
  if (type.kind == kClassKind) AdjustToInterface(context, type, expected, false);
}
