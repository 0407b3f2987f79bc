// Loading and linking modules: names are resolved, functions checked, blocks allocated and
// every function of a sound module gets its decoded steps and native-callable address.
#include "platform/mir/mir_internal.h"

using namespace mir;

namespace {

bool IsDefinition(const MIR_item& item) { return item.kind == TItemKind::Func || item.kind == TItemKind::Bss; }

MIR_item_t FindDefined(MIR_context_t ctx, const std::string& name) {
  auto found = ctx->defined.find(name);
  return found == ctx->defined.end() ? nullptr : found->second;
}

bool Resolve(MIR_context_t ctx, MIR_module_t module, MIR_import_resolver_t resolver) {
  bool ok = true;
  for (const auto& item : module->items) {
    if (item->kind == TItemKind::Forward) {
      for (const auto& other : module->items)
        if (other->name == item->name && IsDefinition(*other)) item->target = other.get();
      if (!item->target) item->target = FindDefined(ctx, item->name);
      if (!item->target) {
        ReportFault(ctx, module, "forward " + item->name + " is never defined");
        ok = false;
      }
    } else if (item->kind == TItemKind::Import) {
      item->target = FindDefined(ctx, item->name);
      if (!item->target && resolver) item->address = resolver(item->name.c_str());
      if (!item->target && !item->address) {
        ReportFault(ctx, module, "import " + item->name + " has no address at link");
        ok = false;
      }
    }
  }
  return ok;
}

// Items of other modules must be linked already; prototypes get their libffi description
// here, also those of an earlier, refused module.
bool Prepare(MIR_context_t ctx, MIR_module_t module) {
  bool ok = true;
  for (const auto& item : module->items) {
    if (item->kind != TItemKind::Func) continue;
    for (MIR_insn_t insn : item->func->insns)
      for (const MIR_op_t& op : insn->ops) {
        if (op.mode != MIR_OP_REF) continue;
        MIR_item_t ref = op.u.ref;
        if (ref->kind == TItemKind::Proto) {
          if (!PrepareSignature(ref->proto)) {
            ReportFault(ctx, module, "function " + item->name + ": prototype " + ref->name + " cannot be called natively");
            ok = false;
          }
        } else if (ref->module != module && (!ref->module->linked || ref->module->refused)) {
          ReportFault(ctx, module, "function " + item->name + " uses " + ref->name + " of module " + ref->module->name +
                                       (ref->module->refused ? ", which is refused" : ", which is not linked"));
          ok = false;
        }
      }
    // Native code needs no closure, but natives may still call it through libffi.
    if (ctx->mode == MIR_GEN_INTERPRETED ? !MakeClosure(ctx, *item->func) : !PrepareSignature(item->func->sig)) {
      ReportFault(ctx, module, "function " + item->name + " gets no native entry");
      ok = false;
    }
  }
  return ok;
}

void LinkModule(MIR_context_t ctx, MIR_module_t module, MIR_import_resolver_t resolver) {
  module->linked = true;
  bool ok = Resolve(ctx, module, resolver);
  ok &= VerifyModule(ctx, module);
  if (!ok || !Prepare(ctx, module)) {
    module->refused = true;
    for (const auto& item : module->items)
      if (item->func) FreeClosure(*item->func);
    return;
  }
  for (const auto& item : module->items) {
    if (item->kind == TItemKind::Bss) {
      // new[] is 16-byte aligned here; one byte more gives an empty block an address of its own.
      item->bss.reset(new uint8_t[item->bssSize + 1]());
      item->address = item->bss.get();
    }
  }
  if (ctx->mode == MIR_GEN_NATIVE && !ctx->jitModule->jitModule(ctx, module)) {
    module->refused = true;
    return;
  }
  for (const auto& item : module->items)
    if (item->kind == TItemKind::Func) item->address = item->func->address;
  for (const auto& item : module->items)
    if (item->target) item->address = item->target->address;
  for (const auto& item : module->items)
    if (IsDefinition(*item)) ctx->defined[item->name] = item.get();
  if (ctx->mode == MIR_GEN_INTERPRETED)
    for (const auto& item : module->items)
      if (item->func) DecodeFunc(ctx, *item->func);
}

}  // namespace

void MIR_load_module(MIR_context_t ctx, MIR_module_t module) {
  if (module->loaded) ReportFault(ctx, module, "loaded twice");
  else ctx->unlinked.push_back(module);
  module->loaded = true;
}

void MIR_link(MIR_context_t ctx, void (*)(MIR_context_t, MIR_item_t), MIR_import_resolver_t resolver) {
  // Only the modules loaded since the last link: a program linked one class at a time would
  // otherwise look at every earlier module again for each.
  std::vector<MIR_module_t> modules;
  modules.swap(ctx->unlinked);
  for (MIR_module_t module : modules)
    if (!module->linked) LinkModule(ctx, module, resolver);
}

void MIR_gen_init(MIR_context_t) {}
void MIR_gen_set_optimize_level(MIR_context_t, unsigned) {}

void* MIR_gen(MIR_context_t ctx, MIR_item_t func) {
  // A wrong call here refuses nothing: the module may have handed out addresses already.
  if (!func || func->kind != TItemKind::Func) {
    ReportFault(ctx, nullptr, "MIR_gen of an item that is not a function");
    return nullptr;
  }
  if (!func->module->linked && !func->module->refused)
    ReportFault(ctx, nullptr, "function " + func->name + " is generated before its module is linked");
  return func->module->refused ? nullptr : func->address;
}

size_t MIR_frame_count(MIR_context_t ctx) {
  return ctx->mode == MIR_GEN_NATIVE ? size_t(ctx->machine.nativeDepth) : ctx->machine.frames.size();
}

uint64_t MIR_steps_run(MIR_context_t ctx) {
  // A run still going counts its steps when it ends.
  return ctx->machine.steps;
}

MIR_frame_t MIR_frame(MIR_context_t ctx, size_t index) {
  if (ctx->mode == MIR_GEN_NATIVE) {
    if (index >= ctx->machine.nativeDepth) throw std::out_of_range("MIR_frame");
    const TNativeFrame& frame = ctx->machine.nativeFrames[index];
    return {frame.func->address, frame.func->item, uint32_t(frame.insn), frame.stack};
  }
  const TFrame& frame = ctx->machine.frames.at(index);
  const TFunc& func = *frame.func;
  uint32_t insn = 0;
  if (frame.pc && frame.pc > func.steps.data()) insn = func.stepInsn[size_t(frame.pc - func.steps.data()) - 1];
  return {func.address, func.item, insn, frame.nativeStack};
}
