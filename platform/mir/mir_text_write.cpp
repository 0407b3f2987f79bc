// Writer of the text form: every module of a context as the reader takes it, with item names
// as they were given (names the reader refuses, such as "A::f(int)", are listed unchanged).
#include <cstdio>

#include "platform/mir/mir_internal.h"
#include "platform/mir/mir_text.h"

namespace mir {
namespace {

std::string Signature(const std::string& name, const TSignature& sig, const std::vector<std::string>* names) {
  std::string text = name + "(";
  for (size_t n = 0; n < sig.args.size(); ++n) {
    if (n) text += ", ";
    text += TypeName(sig.args[n]);
    if (names && n < names->size()) text += " " + (*names)[n];
  }
  text += ")";
  if (!sig.results.empty()) text += std::string(": ") + TypeName(sig.results[0]);
  return text;
}

class TFuncWriter {
public:
  TFuncWriter(const TFunc& func, std::string& out) : func_(func), out_(out) {
    for (MIR_insn_t insn : func.insns)
      if (insn->code == MIR_LABEL) labels_.emplace(insn, "L" + std::to_string(labels_.size() + 1));
  }

  void Write() {
    std::vector<std::string> names;
    for (size_t n = 0; n < func_.sig.args.size(); ++n) names.push_back(RegName(MIR_reg_t(n + 1)));
    out_ += "func " + Signature(func_.item->name, func_.sig, &names) + "\n";
    for (size_t n = func_.sig.args.size(); n < func_.regs.size(); ++n)
      out_ += std::string("  local ") + TypeName(func_.regs[n].type) + " " + RegName(MIR_reg_t(n + 1)) + "\n";
    for (MIR_insn_t insn : func_.insns) {
      if (insn->code == MIR_LABEL) {
        out_ += labels_.at(insn) + ":\n";
        continue;
      }
      const char* name = InsnInfo(insn->code).name;
      out_ += std::string("  ") + (name ? name : "?");
      for (size_t n = 0; n < insn->ops.size(); ++n) out_ += (n ? ", " : " ") + Operand(insn->ops[n]);
      out_ += "\n";
    }
    out_ += "endfunc\n";
  }

private:
  std::string RegName(MIR_reg_t reg) const {
    if (reg == 0 || reg > func_.regs.size()) return "r" + std::to_string(reg);
    const std::string& name = func_.regs[reg - 1].name;
    return name.empty() ? "r" + std::to_string(reg) : name;
  }

  std::string Operand(const MIR_op_t& op) const {
    char text[64];
    switch (op.mode) {
      case MIR_OP_REG: return RegName(op.u.reg);
      case MIR_OP_INT: return std::to_string(op.u.i);
      case MIR_OP_FLOAT: std::snprintf(text, sizeof text, "%af", double(op.u.f)); return text;
      case MIR_OP_DOUBLE: std::snprintf(text, sizeof text, "%a", op.u.d); return text;
      case MIR_OP_REF: return op.u.ref ? op.u.ref->name : "?";
      case MIR_OP_LABEL: {
        auto found = labels_.find(op.u.label);
        return found == labels_.end() ? "?" : found->second;
      }
      case MIR_OP_MEM: {
        std::string mem = std::string(TypeName(op.u.mem.type)) + ":[";
        mem += op.u.mem.base ? RegName(op.u.mem.base) : "0";
        if (op.u.mem.disp) mem += (op.u.mem.disp < 0 ? " - " : " + ") + std::to_string(op.u.mem.disp < 0 ? -op.u.mem.disp : op.u.mem.disp);
        if (op.u.mem.index) mem += " + " + RegName(op.u.mem.index) + "*" + std::to_string(op.u.mem.scale);
        return mem + "]";
      }
      default: return "undef";
    }
  }

  const TFunc& func_;
  std::string& out_;
  std::unordered_map<MIR_insn_t, std::string> labels_;
};

}  // namespace

std::string WriteText(MIR_context_t ctx) {
  std::string out;
  for (const auto& module : ctx->modules) {
    out += "module " + module->name + "\n";
    for (const auto& item : module->items) {
      switch (item->kind) {
        case TItemKind::Proto: out += "proto " + Signature(item->name, item->proto, nullptr) + "\n"; break;
        case TItemKind::Import: out += "import " + item->name + "\n"; break;
        case TItemKind::Forward: out += "forward " + item->name + "\n"; break;
        case TItemKind::Bss: out += "bss " + item->name + " " + std::to_string(item->bssSize) + "\n"; break;
        case TItemKind::Func: TFuncWriter(*item->func, out).Write(); break;
      }
    }
    out += "endmodule\n";
  }
  return out;
}

}  // namespace mir
