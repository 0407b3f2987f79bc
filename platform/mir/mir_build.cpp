// Building modules: the context, items, registers, instructions and operands.
#include <cstdio>

#include "platform/mir/mir_internal.h"

using namespace mir;

namespace mir {

void ReportFault(MIR_context_t ctx, MIR_module_t module, const std::string& message) {
  std::string text = module ? "module " + module->name + ": " + message : message;
  if (module) module->refused = true;
  if (ctx->errorFunc)
    ctx->errorFunc(text.c_str());
  else
    std::fprintf(stderr, "MIR: %s\n", text.c_str());
}

}  // namespace mir

namespace {

// Items made while no module is open land in one that is refused, so nothing breaks later.
MIR_module_t CurrentModule(MIR_context_t ctx, const char* what) {
  if (ctx->current) return ctx->current;
  MIR_module_t module = MIR_new_module(ctx, "<none>");
  ReportFault(ctx, module, std::string(what) + " made while no module is open");
  return module;
}

MIR_item_t NewItem(MIR_context_t ctx, TItemKind kind, const char* name) {
  MIR_module_t module = CurrentModule(ctx, name ? name : "an item");
  auto item = std::make_unique<MIR_item>();
  item->kind = kind;
  item->name = name ? name : "";
  item->module = module;
  if (item->name.empty()) ReportFault(ctx, module, "an item has no name");
  for (const auto& other : module->items)
    if (other->name == item->name && !item->name.empty() && kind != TItemKind::Import &&
        kind != TItemKind::Forward && other->kind != TItemKind::Import &&
        other->kind != TItemKind::Forward)
      ReportFault(ctx, module, "item " + item->name + " is defined twice");
  module->items.push_back(std::move(item));
  return module->items.back().get();
}

void FillSignature(MIR_context_t ctx, MIR_item_t item, TSignature& sig, size_t nres,
                   const MIR_type_t* res_types, size_t nargs, const MIR_var_t* vars) {
  if (nres > 1) ReportFault(ctx, item->module, item->name + ": more than one result");
  for (size_t n = 0; n < nres && n < 1; ++n) sig.results.push_back(res_types[n]);
  for (size_t n = 0; n < nargs; ++n) sig.args.push_back(vars[n].type);
  for (MIR_type_t type : sig.results)
    if (!TypeClass(type))
      ReportFault(ctx, item->module, item->name + ": result type " + TypeName(type) + " is not supported");
  for (MIR_type_t type : sig.args)
    if (!TypeClass(type))
      ReportFault(ctx, item->module, item->name + ": argument type " + TypeName(type) + " is not supported");
}

MIR_insn_t NewInsn(MIR_context_t ctx, MIR_insn_code_t code, std::vector<MIR_op_t> ops) {
  auto insn = std::make_unique<MIR_insn>();
  insn->code = code;
  insn->ops = std::move(ops);
  ctx->insns.push_back(std::move(insn));
  return ctx->insns.back().get();
}

bool Attachable(MIR_context_t ctx, MIR_item_t func, MIR_insn_t insn) {
  if (!func || func->kind != TItemKind::Func || !insn) {
    ReportFault(ctx, func ? func->module : ctx->current, "an instruction is added to no function");
    return false;
  }
  if (insn->owner) {
    ReportFault(ctx, func->module, "function " + func->name + ": an instruction is added twice");
    return false;
  }
  insn->owner = func;
  return true;
}

MIR_op_t Op(MIR_op_mode_t mode) {
  MIR_op_t op{};
  op.mode = mode;
  return op;
}

}  // namespace

MIR_context_t MIR_init() { return new MIR_context(); }

void MIR_finish(MIR_context_t ctx) {
  for (const auto& module : ctx->modules)
    for (const auto& item : module->items)
      if (item->func) FreeClosure(*item->func);
  delete ctx;
}

void MIR_set_gen_mode(MIR_context_t ctx, MIR_gen_mode_t mode) {
  // Code of both kinds in one context would keep two frame stacks apart.
  if (!ctx->modules.empty() && mode != ctx->mode) ReportFault(ctx, nullptr, "the mode is set after the first module");
  // Where the code generator cannot be loaded the context goes on interpreting.
  else if (mode != MIR_GEN_NATIVE || LoadJit(ctx)) ctx->mode = mode;
}

void MIR_set_error_func(MIR_context_t ctx, MIR_error_func_t func) { ctx->errorFunc = func; }
void MIR_set_run_error_func(MIR_context_t ctx, MIR_run_error_func_t func) { ctx->runErrorFunc = func; }
void MIR_set_step_func(MIR_context_t ctx, MIR_step_func_t func) { ctx->stepFunc = func; }

MIR_module_t MIR_new_module(MIR_context_t ctx, const char* name) {
  auto module = std::make_unique<MIR_module>();
  module->name = name ? name : "";
  ctx->modules.push_back(std::move(module));
  ctx->current = ctx->modules.back().get();
  ctx->currentFunc = nullptr;
  return ctx->current;
}

void MIR_finish_module(MIR_context_t ctx) {
  if (ctx->currentFunc) MIR_finish_func(ctx);
  ctx->current = nullptr;
}

MIR_item_t MIR_new_func_arr(MIR_context_t ctx, const char* name, size_t nres,
                            const MIR_type_t* res_types, size_t nargs, const MIR_var_t* vars) {
  if (ctx->currentFunc)
    ReportFault(ctx, ctx->current, "function " + ctx->currentFunc->name + " is not finished");
  MIR_item_t item = NewItem(ctx, TItemKind::Func, name);
  item->func = std::make_unique<TFunc>();
  TFunc& func = *item->func;
  func.item = item;
  func.ctx = ctx;
  FillSignature(ctx, item, func.sig, nres, res_types, nargs, vars);
  for (size_t n = 0; n < nargs; ++n) {
    char type = TypeClass(vars[n].type);
    func.regs.push_back({type == 'f' ? MIR_T_F : type == 'd' ? MIR_T_D : MIR_T_I64, vars[n].name ? vars[n].name : ""});
  }
  ctx->currentFunc = item;
  return item;
}

MIR_item_t MIR_new_proto_arr(MIR_context_t ctx, const char* name, size_t nres,
                             const MIR_type_t* res_types, size_t nargs, const MIR_var_t* vars) {
  MIR_item_t item = NewItem(ctx, TItemKind::Proto, name);
  FillSignature(ctx, item, item->proto, nres, res_types, nargs, vars);
  return item;
}

MIR_item_t MIR_new_import(MIR_context_t ctx, const char* name) { return NewItem(ctx, TItemKind::Import, name); }
MIR_item_t MIR_new_forward(MIR_context_t ctx, const char* name) { return NewItem(ctx, TItemKind::Forward, name); }

MIR_item_t MIR_new_bss(MIR_context_t ctx, const char* name, size_t size) {
  // No static block comes near this; a bigger one is a broken module, not an allocation.
  constexpr size_t kMaxBss = size_t(64) << 20;
  MIR_item_t item = NewItem(ctx, TItemKind::Bss, name);
  if (size > kMaxBss) ReportFault(ctx, item->module, "block " + item->name + " of " + std::to_string(size) + " bytes is too big");
  item->bssSize = size > kMaxBss ? 0 : size;
  return item;
}

MIR_reg_t MIR_new_func_reg(MIR_context_t ctx, MIR_item_t func, MIR_type_t type, const char* name) {
  if (!func || func->kind != TItemKind::Func) {
    ReportFault(ctx, ctx->current, std::string("register ") + (name ? name : "") + " made outside a function");
    return 0;
  }
  if (type != MIR_T_I64 && type != MIR_T_F && type != MIR_T_D)
    ReportFault(ctx, func->module, "function " + func->name + ": register " + (name ? name : "") + " of type " +
                                       TypeName(type) + " (registers are i64, f or d)");
  func->func->regs.push_back({type, name ? name : ""});
  return MIR_reg_t(func->func->regs.size());
}

void MIR_finish_func(MIR_context_t ctx) { ctx->currentFunc = nullptr; }

MIR_insn_t MIR_new_insn_arr(MIR_context_t ctx, MIR_insn_code_t code, size_t nops, const MIR_op_t* ops) {
  return NewInsn(ctx, code, std::vector<MIR_op_t>(ops, ops + nops));
}

MIR_label_t MIR_new_label(MIR_context_t ctx) { return NewInsn(ctx, MIR_LABEL, {}); }

void MIR_append_insn(MIR_context_t ctx, MIR_item_t func, MIR_insn_t insn) {
  if (Attachable(ctx, func, insn)) func->func->insns.push_back(insn);
}

void MIR_insert_insn_before(MIR_context_t ctx, MIR_item_t func, MIR_insn_t before, MIR_insn_t insn) {
  if (!Attachable(ctx, func, insn)) return;
  auto& insns = func->func->insns;
  auto at = insns.begin();
  while (at != insns.end() && *at != before) ++at;
  insns.insert(at, insn);
}

MIR_op_t MIR_new_reg_op(MIR_context_t, MIR_reg_t reg) {
  MIR_op_t op = Op(MIR_OP_REG);
  op.u.reg = reg;
  return op;
}

MIR_op_t MIR_new_int_op(MIR_context_t, int64_t value) {
  MIR_op_t op = Op(MIR_OP_INT);
  op.u.i = value;
  return op;
}

MIR_op_t MIR_new_float_op(MIR_context_t, float value) {
  MIR_op_t op = Op(MIR_OP_FLOAT);
  op.u.f = value;
  return op;
}

MIR_op_t MIR_new_double_op(MIR_context_t, double value) {
  MIR_op_t op = Op(MIR_OP_DOUBLE);
  op.u.d = value;
  return op;
}

MIR_op_t MIR_new_ref_op(MIR_context_t, MIR_item_t item) {
  MIR_op_t op = Op(MIR_OP_REF);
  op.u.ref = item;
  return op;
}

MIR_op_t MIR_new_mem_op(MIR_context_t, MIR_type_t type, MIR_disp_t disp, MIR_reg_t base, MIR_reg_t index,
                        MIR_scale_t scale) {
  MIR_op_t op = Op(MIR_OP_MEM);
  op.u.mem = {type, scale, base, index, disp};
  return op;
}

MIR_op_t MIR_new_label_op(MIR_context_t, MIR_label_t label) {
  MIR_op_t op = Op(MIR_OP_LABEL);
  op.u.label = label;
  return op;
}

const char* MIR_item_name(MIR_item_t item) { return item->name.c_str(); }

uint32_t MIR_func_insn_count(MIR_item_t func) {
  return func && func->func ? uint32_t(func->func->insns.size()) : 0;
}
