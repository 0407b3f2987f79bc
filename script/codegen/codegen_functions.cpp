// MIR functions of definitions and closures (the calling convention), prototypes, imports
// bound by name, callees and calls.
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/type_names.h"
#include "script/ast/variable_nodes.h"
#include "script/codegen/codegen_module.h"
#include "script/codegen/mir_gen_context.h"
#include "script/frontend/code_generation.h"

#include <algorithm>
#include <cstdio>

namespace {

const char* MemberPart(const FunctionDef& definition) {
  switch (definition.functionKind) {
    case kConstructorFunction: return ".ctor";
    case kDestructorFunction: return ".dtor";
    case kStaticConstructorFunction: return ".sctor";
    case kStaticDestructorFunction: return ".sdtor";
    default: return nullptr;
  }
}

bool HasThis(const FunctionDef& definition) { return definition.functionType.kind == kMemFuncPtrKind; }

/// Whether the parameter list starts with the receiver: "this" of constructors and
/// destructors, or the first parameter of a method whose list is as long as its type's.
bool ListsReceiver(const NodeList& parameters, const bpType& functionType, bool hasThis) {
  if (!hasThis) return false;
  size_t count = 0;
  for (const NodePtr& node : parameters) count += node && node->kind == kParamNode ? 1 : 0;
  return count + 1 == functionType.templateArgs.size();
}

/// The register of each entry of the parameter list.
std::vector<MIR_reg_t> ParameterRegisters(const NodeList& parameters, const std::vector<MIR_reg_t>& locals, bool receiver) {
  std::vector<MIR_reg_t> registers;
  size_t next = receiver ? 0 : 1;
  for (size_t n = 0; n < parameters.size(); ++n, ++next) registers.push_back(next < locals.size() ? locals[next] : 0);
  return registers;
}

/// The names of the written parameters, the receiver left out.
std::vector<std::string> ParameterNames(const NodeList& parameters, bool receiver) {
  std::vector<std::string> names;
  for (const NodePtr& node : parameters)
    if (node && node->kind == kParamNode) names.push_back(static_cast<const bpParam&>(*node).name);
  if (receiver && !names.empty()) names.erase(names.begin());
  return names;
}

char PrototypeLetter(MIR_type_t type) {
  switch (type) {
    case MIR_T_I8: return 'b';
    case MIR_T_I16: return 's';
    case MIR_T_I32: return 'i';
    case MIR_T_I64: return 'l';
    case MIR_T_F: return 'f';
    case MIR_T_D: return 'd';
    case MIR_T_P: return 'p';
    default: return '_';
  }
}

/// The argument list of a function type's MIR function, from the type list's first entry.
struct Signature {
  MIR_type_t result = MIR_T_UNDEF;
  std::vector<MIR_type_t> types;
  std::vector<std::string> names;
};

template <class TUnit, class TNode>
void AppendOnce(std::vector<TUnit*>& list, TNode* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

/// An item of the current module standing for the name, made once per module.
MIR_item_t ForwardItem(MIRGenContext& context, const std::string& name) {
  MIR_item_t& item = Modules().moduleForwards[name];
  if (!item) item = MIR_new_forward(context.mir, name.c_str());
  return item;
}

/// Opens the function: the registers of the arguments are 1, 2 ... in order.
void OpenFunction(MIRGenContext& context, const std::string& name, const Signature& signature) {
  std::vector<MIR_var_t> variables;
  for (size_t n = 0; n < signature.types.size(); ++n) variables.push_back({signature.types[n], signature.names[n].c_str()});
  const size_t results = signature.result == MIR_T_UNDEF ? 0 : 1;
  context.function = MIR_new_func_arr(context.mir, name.c_str(), results, &signature.result, variables.size(),
                                      variables.data());
  context.registerCount = static_cast<int32_t>(variables.size());
}

}  // namespace

MIR_type_t ArgumentType(const bpType& type) {
  if (type.isRef) return MIR_T_I64;
  switch (type.kind) {
    case kBoolKind:
    case kByteKind: return MIR_T_I8;
    case kIntKind:
    case kCharKind:
    case kEnumKind: return MIR_T_I32;
    case kFloatKind: return MIR_T_F;
    case kDoubleKind: return MIR_T_D;
    case kLongKind: return MIR_T_I64;
    case kStringKind:
    case kClassKind:
    case kStructKind:
    case kArrayKind:
    case kFuncPtrKind:
    case kMemFuncPtrKind:
    case kClosureKind:
    case kRangeKind:
    case kTypeValueKind:
    case kNativePtrKind: return MIR_T_P;
    default: return MIR_T_UNDEF;
  }
}

MIR_type_t RegisterType(const bpType& type) {
  if (!type.isRef && type.kind == kFloatKind) return MIR_T_F;
  if (!type.isRef && type.kind == kDoubleKind) return MIR_T_D;
  return MIR_T_I64;
}

MIR_type_t MemoryType(uint8_t kind) {
  switch (kind) {
    case kBoolKind:
    case kIntKind:
    case kCharKind:
    case kEnumKind: return MIR_T_I32;
    case kFloatKind: return MIR_T_F;
    case kDoubleKind: return MIR_T_D;
    case kByteKind: return MIR_T_U8;
    case kLongKind:
    case kClassKind:
    case kArrayKind:
    case kFuncPtrKind:
    case kMemFuncPtrKind:
    case kClosureKind:
    case kTypeValueKind:
    case kNativePtrKind: return MIR_T_I64;
    default: return MIR_T_UNDEF;
  }
}

int32_t ValueSize(const bpType& type) { return type.isRef ? 8 : FieldSize(type); }

bool IsInlineValue(const bpType& type) { return type.IsInlineStruct() && !type.isRef; }

std::string FunctionMirName(const FunctionDef& definition, bool allocating) {
  std::string name = definition.ownerClass ? definition.ownerClass->Name() : std::string();
  name += "::";
  // Instances are told apart by their template arguments, which need not show in the parameters.
  if (definition.isInstance) return name + definition.instanceName;
  const char* member = MemberPart(definition);
  name += member ? member : definition.name.c_str();
  const std::vector<bpType>& types = definition.functionType.templateArgs;
  const size_t first = HasThis(definition) ? 1 : 0;
  name += '(';
  for (size_t n = first; n + 1 < types.size(); ++n) {
    if (n > first) name += ',';
    name += types[n].ToString();
  }
  name += ')';
  if (allocating) name += "ccp";
  return name;
}

void BeginFunction(x86GeneratorFactory& unit, FunctionDef& definition, MIRGenContext& context, bool allocating) {
  context.mir = Modules().Context();
  context.unit = &unit;
  context.definition = &definition;
  const std::vector<bpType>& types = definition.functionType.templateArgs;
  context.returnType = types.empty() ? VoidType : types.back();
  Signature signature;
  signature.result = IsInlineValue(context.returnType) ? MIR_T_UNDEF : ArgumentType(context.returnType);
  if (IsInlineValue(context.returnType)) {
    signature.types.push_back(MIR_T_P);
    signature.names.push_back("stackret");
    context.resultPointer = static_cast<MIR_reg_t>(signature.types.size());
  }
  size_t first = 0;
  if (HasThis(definition)) {
    first = 1;
    context.thisNeverNull = 1;
    if (!allocating) {
      signature.types.push_back(ArgumentType(types.front()));
      signature.names.push_back("thisArg");
      context.locals.push_back(static_cast<MIR_reg_t>(signature.types.size()));
    }
  }
  const bool receiver = ListsReceiver(definition.parameters, definition.functionType, HasThis(definition));
  const std::vector<std::string> names = ParameterNames(definition.parameters, receiver);
  for (size_t n = first; n + 1 < types.size(); ++n) {
    const size_t index = n - first;
    signature.types.push_back(ArgumentType(types[n]));
    signature.names.push_back(index < names.size() && !names[index].empty() ? names[index]
                                                                           : Numbered("arg", index));
    context.locals.push_back(static_cast<MIR_reg_t>(signature.types.size()));
  }
  if (allocating) signature.result = MIR_T_P;
  OpenFunction(context, FunctionMirName(definition, allocating), signature);
  if (allocating) context.locals.insert(context.locals.begin(), 0);
  context.parameters = ParameterRegisters(definition.parameters, context.locals, receiver || !HasThis(definition));
  if (allocating) context.locals.erase(context.locals.begin());
  if (definition.thisLocal && definition.thisLocal->kind == kVarDefNode && !allocating && HasThis(definition))
    static_cast<VarDefNode&>(*definition.thisLocal).localIndex = static_cast<int32_t>(context.locals.front());
  DefinitionCode& code = Modules().CodeOf(definition);
  MIR_op_t prototype = GetPrototype(context, signature.result, signature.types);
  (allocating ? code.allocatingItem : code.item) = context.function;
  (allocating ? code.allocatingPrototype : code.prototype) = prototype.u.ref;
  unit.nativeFunctions.push_back(&definition);
}

void BeginClosureFunction(x86GeneratorFactory& unit, FunctionNode& closure, MIRGenContext& context) {
  context.mir = Modules().Context();
  context.unit = &unit;
  const std::vector<bpType>& types = closure.type.templateArgs;
  context.returnType = types.empty() ? VoidType : types.back();
  Signature signature;
  signature.result = context.returnType.IsInlineStruct() ? MIR_T_UNDEF : ArgumentType(context.returnType);
  if (context.returnType.IsInlineStruct()) {
    signature.types.push_back(MIR_T_P);
    signature.names.push_back("stackret");
    context.resultPointer = static_cast<MIR_reg_t>(signature.types.size());
  }
  if (closure.type.kind == kClosureKind) {
    signature.types.push_back(MIR_T_P);
    signature.names.push_back("thisArg");
    context.locals.push_back(static_cast<MIR_reg_t>(signature.types.size()));
  }
  const std::vector<std::string> names = ParameterNames(closure.parameters, false);
  for (size_t n = 0; n + 1 < types.size(); ++n) {
    signature.types.push_back(ArgumentType(types[n]));
    signature.names.push_back(n < names.size() && !names[n].empty() ? names[n] : Numbered("arg", n));
    context.locals.push_back(static_cast<MIR_reg_t>(signature.types.size()));
  }
  OpenFunction(context, ClosureMirName(closure), signature);
  context.parameters = ParameterRegisters(closure.parameters, context.locals, closure.type.kind != kClosureKind);
  DefinitionCode& code = Modules().CodeOf(closure);
  code.item = context.function;
  code.prototype = GetPrototype(context, signature.result, signature.types).u.ref;
  unit.nativeClosures.push_back(&closure);
}

std::string ClosureMirName(const FunctionNode& closure) {
  char address[32];
  std::snprintf(address, sizeof address, "%llx,", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&closure)));
  return std::string("fn:") + address + closure.type.ToString();
}

MIR_op_t FunctionItemOperand(MIRGenContext& context, FunctionNode& closure) {
  const DefinitionCode* code = Modules().FindCode(closure);
  if (code && code->code) return Int(context, reinterpret_cast<int64_t>(code->code));
  if (code && code->item) return Ref(context, code->item);
  AppendOnce(Modules().pendingClosures, &closure);
  return Ref(context, ForwardItem(context, ClosureMirName(closure)));
}

MIR_op_t GetPrototype(MIRGenContext& context, MIR_type_t result, const std::vector<MIR_type_t>& arguments,
                      bool structResult) {
  std::string name = "proto";
  name += PrototypeLetter(result);
  for (MIR_type_t type : arguments) name += PrototypeLetter(type);
  if (structResult) name += "_s";
  MIR_item_t& item = Modules().prototypeTable[name];
  if (!item) {
    std::vector<std::string> names;
    std::vector<MIR_var_t> variables;
    for (size_t n = 0; n < arguments.size(); ++n) names.push_back(Numbered("v", n));
    for (size_t n = 0; n < arguments.size(); ++n) variables.push_back({arguments[n], names[n].c_str()});
    item = MIR_new_proto_arr(context.mir, name.c_str(), result == MIR_T_UNDEF ? 0 : 1, &result, variables.size(),
                             variables.data());
  }
  return Ref(context, item);
}

MIR_op_t PrototypeOfFunctionType(MIRGenContext& context, const bpType& functionType) {
  const std::vector<bpType>& types = functionType.templateArgs;
  const bpType& returned = types.empty() ? VoidType : types.back();
  const bool viaPointer = IsInlineValue(returned);
  std::vector<MIR_type_t> arguments;
  if (viaPointer) arguments.push_back(MIR_T_P);
  if (functionType.kind == kClosureKind) arguments.push_back(MIR_T_P);
  for (size_t n = 0; n + 1 < types.size(); ++n) arguments.push_back(ArgumentType(types[n]));
  return GetPrototype(context, viaPointer ? MIR_T_UNDEF : ArgumentType(returned), arguments, viaPointer);
}

MIR_op_t ImportByName(MIRGenContext& context, const std::string& name, void* address) {
  Modules().importTable[name] = address;
  MIR_item_t& item = Modules().moduleImports[name];
  if (!item) item = MIR_new_import(context.mir, name.c_str());
  return Ref(context, item);
}

MIR_op_t CalleeOperand(MIRGenContext& context, INode& node, MIR_reg_t object) {
  if (node.kind == kIFunctionDefNode) {
    MIR_reg_t table = NewRegister(context, "vptr");
    Emit(context, MIR_MOV, Reg(context, table), Mem(context, MIR_T_I64, object));
    Emit(context, MIR_MOV, Reg(context, table),
         Mem(context, MIR_T_I64, table, 8 * int64_t{static_cast<IFunctionDef&>(node).slot}));
    return Reg(context, table);
  }
  if (node.kind == kVariableDefNode) {
    auto& variable = static_cast<VariableDef&>(node);
    MIR_reg_t pointer = NewRegister(context, "fptr");
    const uint8_t kind = variable.type ? variable.type->kind : static_cast<uint8_t>(kFuncPtrKind);
    if (variable.isStatic) EmitLoad(context, kind, StaticFieldAddress(context, variable), 0, Reg(context, pointer));
    else EmitLoad(context, kind, object, variable.offset, Reg(context, pointer));
    return Reg(context, pointer);
  }
  if (node.kind != kFunctionDefNode) return MIR_op_t{};
  auto& definition = static_cast<FunctionDef&>(node);
  if (definition.nativeEntry) return ImportByName(context, FunctionMirName(definition), definition.nativeEntry);
  if (definition.functionKind >= kConstructorFunction && definition.functionKind <= kGeneratedFunction) {
    if (definition.ownerClass) AppendOnce(context.unit->pendingClasses, definition.ownerClass);
  } else {
    AppendOnce(context.unit->pendingFunctions, &definition);
  }
  const bool dispatched = (definition.isVirtual || definition.isOverride) && object && definition.vtableSlot >= 0 &&
                          definition.functionKind == kOrdinaryFunction && !definition.isStatic;
  if (dispatched) {
    MIR_reg_t table = NewRegister(context, "vptr");
    Emit(context, MIR_MOV, Reg(context, table), Mem(context, MIR_T_I64, object));
    Emit(context, MIR_MOV, Reg(context, table), Mem(context, MIR_T_I64, table, 8 * int64_t{definition.vtableSlot}));
    return Reg(context, table);
  }
  const DefinitionCode* code = Modules().FindCode(definition);
  if (code && code->item && !code->code) return Ref(context, code->item);
  return Ref(context, ForwardItem(context, FunctionMirName(definition)));
}

MIR_op_t AllocatingCallee(MIRGenContext& context, FunctionDef& constructor) {
  if (constructor.ownerClass) AppendOnce(context.unit->pendingClasses, constructor.ownerClass);
  const DefinitionCode* code = Modules().FindCode(constructor);
  if (code && code->allocatingItem && !code->allocatingCode) return Ref(context, code->allocatingItem);
  return Ref(context, ForwardItem(context, FunctionMirName(constructor, true)));
}

void EmitCall(MIRGenContext& context, MIR_op_t prototype, std::vector<MIR_op_t> operands) {
  operands.insert(operands.begin(), prototype);
  Emit(context, MIR_new_insn_arr(context.mir, MIR_CALL, operands.size(), operands.data()));
  for (size_t n = 2; n < operands.size(); ++n) {
    const MIR_reg_t reg = RegisterOf(operands[n]);
    if (!reg) continue;
    auto found = std::find_if(context.writeBacks.begin(), context.writeBacks.end(),
                              [reg](const WriteBackRecord& record) { return record.pointer == reg; });
    if (found == context.writeBacks.end()) continue;
    EmitLoad(context, found->kind, context.framePointer, found->offset, Reg(context, found->variable));
    context.writeBacks.erase(found);
  }
}

void EmitReleaseCall(MIRGenContext& context, MIR_op_t routine, MIR_op_t pointer) {
  EmitCall(context, GetPrototype(context, MIR_T_UNDEF, {MIR_T_P}), {routine, pointer});
}

void EmitLoad(MIRGenContext& context, uint8_t kind, MIR_reg_t base, int64_t displacement, MIR_op_t destination) {
  const MIR_type_t type = MemoryType(kind);
  if (type == MIR_T_UNDEF) return;
  const MIR_insn_code_t code = type == MIR_T_F ? MIR_FMOV : type == MIR_T_D ? MIR_DMOV : MIR_MOV;
  Emit(context, code, destination, Mem(context, type, base, displacement));
}

void EmitStore(MIRGenContext& context, uint8_t kind, MIR_reg_t base, int64_t displacement, MIR_op_t value) {
  const MIR_type_t type = MemoryType(kind);
  if (type == MIR_T_UNDEF) return;
  const MIR_insn_code_t code = type == MIR_T_F ? MIR_FMOV : type == MIR_T_D ? MIR_DMOV : MIR_MOV;
  Emit(context, code, Mem(context, type, base, displacement), value);
}

MIR_reg_t StaticFieldAddress(MIRGenContext& context, const VariableDef& field) {
  if (field.owner) AppendOnce(context.unit->pendingClasses, field.owner);
  MIR_reg_t address = NewRegister(context, "tmp");
  const std::string block = (field.owner ? field.owner->Name() : std::string()) + "::__s";
  Emit(context, MIR_ADD, Reg(context, address), Ref(context, ForwardItem(context, block)), Int(context, field.offset));
  return address;
}

void EmitStructClone(MIRGenContext& context, MIR_op_t destination, MIR_op_t source, const bpType& structType) {
  // A range is four ints and a plain struct bytes, copied as they are.
  const bool plain = IsPlainStruct(structType);
  if (structType.kind == kRangeKind || plain) {
    const int64_t size = plain ? structType.definition->structSize : 16;
    const MIR_reg_t word = NewRegister(context, "tmp");
    ForEachWord(size, [&](int64_t offset, MIR_type_t type) {
      Emit(context, MIR_MOV, Reg(context, word), Mem(context, type, RegisterOf(source), offset));
      Emit(context, MIR_MOV, Mem(context, type, RegisterOf(destination), offset), Reg(context, word));
    });
    return;
  }
  ClassDef* definition = structType.definition;
  INode* clone = definition ? FindMember(definition, "Clone") : nullptr;
  if (clone && clone->kind == kOverloadNode) {
    auto& set = static_cast<OverloadNode&>(*clone);
    clone = set.overloads.empty() ? nullptr : set.overloads.front().get();
  }
  MIR_op_t callee{};
  if (definition && definition->cloneFn) callee = ImportByName(context, definition->Name() + "::Clone", definition->cloneFn);
  else if (clone) callee = CalleeOperand(context, *clone, 0);
  if (callee.mode == MIR_OP_UNDEF) return;
  EmitCall(context, GetPrototype(context, MIR_T_UNDEF, {MIR_T_P, MIR_T_P}, true), {callee, destination, source});
}
