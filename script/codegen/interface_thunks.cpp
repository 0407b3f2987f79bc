// Interface thunks as MIR functions: the incoming sub-object pointer less the interface's
// offset, then a call of the implementation with every other argument and the result as they are.
#include "script/codegen/interface_thunks.h"

#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/codegen/codegen_module.h"
#include "script/codegen/mir_gen_context.h"

#include <map>
#include <tuple>

namespace {

using TThunkKey = std::tuple<const ClassDef*, size_t, size_t>;

std::map<TThunkKey, Owned<FunctionDef>>& Thunks() {
  static std::map<TThunkKey, Owned<FunctionDef>> thunks;
  return thunks;
}

/// Same type and owner as the implementation, so that the thunk's MIR signature is the same;
/// named by its slot too, as one implementation (or two nameless ones) may fill several slots.
Owned<FunctionDef> ThunkDefinition(ClassDef& cls, const FunctionDef& implementation, int32_t offset, size_t slot) {
  Owned<FunctionDef> thunk = MakeNode<FunctionDef>();
  thunk->name = Numbered("itf", static_cast<size_t>(offset)) + Numbered("s", slot) + "." + implementation.name;
  thunk->ownerClass = &cls;
  thunk->functionType = implementation.functionType;
  thunk->returnType = implementation.returnType;
  thunk->isVirtual = 0;
  return thunk;
}

}  // namespace

Owned<FunctionDef> GenerateThunk(ClassDef& cls, FunctionDef& implementation, int32_t offset, size_t slot,
                                 x86GeneratorFactory& unit) {
  Owned<FunctionDef> thunk = ThunkDefinition(cls, implementation, offset, slot);
  MIRGenContext context;
  BeginFunction(unit, *thunk, context, false);
  const int32_t arguments = context.registerCount;
  const std::vector<bpType>& types = thunk->functionType.templateArgs;
  const bpType& returned = types.empty() ? VoidType : types.back();
  // The object follows the hidden result pointer of a method returning an inline value.
  const MIR_reg_t object = context.resultPointer ? context.resultPointer + 1 : 1;
  Emit(context, MIR_SUB, Reg(context, object), Reg(context, object), Int(context, offset));
  std::vector<MIR_op_t> operands{CalleeOperand(context, implementation, 0)};
  const bool hasResult = !IsInlineValue(returned) && ArgumentType(returned) != MIR_T_UNDEF;
  const MIR_reg_t result = hasResult ? NewRegister(context, "ret", RegisterType(returned)) : 0;
  if (hasResult) operands.push_back(Reg(context, result));
  for (int32_t n = 1; n <= arguments; ++n) operands.push_back(Reg(context, static_cast<MIR_reg_t>(n)));
  EmitCall(context, PrototypeOfFunctionType(context, implementation.functionType), operands);
  Emit(context, hasResult ? MIR_new_ret_insn(context.mir, 1, Reg(context, result)) : MIR_new_ret_insn(context.mir, 0));
  MIR_finish_func(context.mir);
  return thunk;
}

void GenerateInterfaceThunks(ClassDef& cls, x86GeneratorFactory& unit) {
  for (size_t table = 0; table < cls.interfaceTables.size() && table < cls.interfaceOffsets.size(); ++table)
    for (size_t slot = 0; slot < cls.interfaceTables[table].size(); ++slot)
      if (FunctionDef* implementation = cls.interfaceTables[table][slot])
        Thunks()[{&cls, table, slot}] = GenerateThunk(cls, *implementation, cls.interfaceOffsets[table], slot, unit);
}

void* InterfaceThunkCode(const ClassDef& cls, size_t table, size_t slot) {
  auto found = Thunks().find({&cls, table, slot});
  if (found == Thunks().end()) return nullptr;
  const DefinitionCode* code = HasModules() ? Modules().FindCode(*found->second) : nullptr;
  return code ? code->code : nullptr;
}

void ForgetInterfaceThunks(const ClassDef& cls) {
  for (auto found = Thunks().lower_bound({&cls, 0, 0}); found != Thunks().end() && std::get<0>(found->first) == &cls;) {
    if (HasModules()) Modules().ForgetCode(*found->second);
    found = Thunks().erase(found);
  }
}

void ResetInterfaceThunks() { Thunks().clear(); }
