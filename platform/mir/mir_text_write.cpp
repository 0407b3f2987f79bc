// Writer of the text form: every module of a context as the reader takes it, with item names
// as they were given (names the reader refuses, such as "A::f(int)", are listed unchanged).
#include <cstdio>

#include "platform/mir/mir_internal.h"
#include "platform/mir/mir_text.h"

namespace mir {
namespace {

// Built by appending: the optimised build's overlap check misreads chains of "+".
void AppendSignature(std::string& text, const std::string& name, const TSignature& sig,
                     const std::vector<std::string>* names) {
  text += name;
  text += '(';
  for (size_t n = 0; n < sig.args.size(); ++n) {
    if (n) text += ", ";
    text += TypeName(sig.args[n]);
    // A prototype passes null and lists bare types, as in "(i32, i32)"; a function has a name
    // after each type.
    if (names && n < names->size()) {
      text += ' ';
      text += (*names)[n];
    }
  }
  text += ')';
  if (!sig.results.empty()) {
    text += ": ";
    text += TypeName(sig.results[0]);
  }
}

// Writes one function in two passes: the constructor names the labels, then Write puts out the
// header, the locals and the instructions. It holds references to the function and the output, so
// both must outlive it.
class TFuncWriter {
public:
  TFuncWriter(const TFunc& func, std::string& out) : func_(func), out_(out) {
    // Labels are named before anything is written, so that a branch to a label further down can
    // already print its name. They count in order of placement: the first is L1, the next L2.
    for (MIR_insn_t insn : func.insns)
      if (insn->code == MIR_LABEL) {
        std::string label(1, 'L');
        label += std::to_string(labels_.size() + 1);
        labels_.emplace(insn, label);
      }
  }

  void Write() {
    std::vector<std::string> names;
    // Names go through RegName here as well, so that a register without a name reads the same in
    // the header and in the body.
    for (size_t n = 0; n < func_.sig.args.size(); ++n) names.push_back(RegName(MIR_reg_t(n + 1)));
    out_ += "func ";
    AppendSignature(out_, func_.item->name, func_.sig, &names);
    out_ += '\n';
    // Registers after the arguments are the locals. With 2 arguments and 4 registers, n runs over
    // 2 and 3 and declares registers 3 and 4.
    for (size_t n = func_.sig.args.size(); n < func_.regs.size(); ++n) {
      out_ += "  local ";
      out_ += TypeName(func_.regs[n].type);
      out_ += ' ';
      out_ += RegName(MIR_reg_t(n + 1));
      out_ += '\n';
    }
    for (MIR_insn_t insn : func_.insns) {
      if (insn->code == MIR_LABEL) {
        // at() finds an entry for each label here, since the constructor went through the same
        // list.
        out_ += labels_.at(insn);
        out_ += ":\n";
        continue;
      }
      const char* name = InsnInfo(insn->code).name;
      out_ += "  ";
      out_ += name ? name : "?";
      for (size_t n = 0; n < insn->ops.size(); ++n) {
        out_ += n ? ", " : " ";
        out_ += Operand(insn->ops[n]);
      }
      out_ += '\n';
    }
    out_ += "endfunc\n";
  }

private:
  std::string RegName(MIR_reg_t reg) const {
    // Register numbers start at 1, so register n sits at regs[n - 1]. Zero, a number out of range
    // or an empty name falls back to "r" and the number, such as "r7".
    if (reg > 0 && reg <= func_.regs.size() && !func_.regs[reg - 1].name.empty()) return func_.regs[reg - 1].name;
    std::string name = "r";
    name += std::to_string(reg);
    return name;
  }

  std::string Operand(const MIR_op_t& op) const {
    char text[64];
    switch (op.mode) {
      case MIR_OP_REG: return RegName(op.u.reg);
      case MIR_OP_INT: return std::to_string(op.u.i);
      // Hex floats print a finite value exactly, where a short decimal could round it. The f
      // suffix makes the reader take it as a float and not a double.
      case MIR_OP_FLOAT: std::snprintf(text, sizeof text, "%af", double(op.u.f)); return text;
      case MIR_OP_DOUBLE: std::snprintf(text, sizeof text, "%a", op.u.d); return text;
      case MIR_OP_REF: return op.u.ref ? op.u.ref->name : "?";
      case MIR_OP_LABEL: {
        auto found = labels_.find(op.u.label);
        // A label that is not placed in this function has no entry and shows as "?".
        return found == labels_.end() ? "?" : found->second;
      }
      case MIR_OP_MEM: {
        std::string mem = TypeName(op.u.mem.type);
        mem += ":[";
        // Without a base a 0 stands in as the first term, which the reader adds as displacement 0,
        // so the later terms can all start with a sign.
        mem += op.u.mem.base ? RegName(op.u.mem.base) : "0";
        if (op.u.mem.disp) {
          // The sign is written apart from the magnitude, as in "[u - 8]", because the reader
          // refuses "+ -8".
          mem += op.u.mem.disp < 0 ? " - " : " + ";
          mem += std::to_string(op.u.mem.disp < 0 ? -op.u.mem.disp : op.u.mem.disp);
        }
        if (op.u.mem.index) {
          mem += " + ";
          mem += RegName(op.u.mem.index);
          mem += '*';
          // The scale is written even when it is 1: in "[0 + t*1]" a bare t would be read back as
          // the base.
          mem += std::to_string(op.u.mem.scale);
        }
        mem += ']';
        return mem;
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
  // Modules keep their order, so that a reader meets an item before the later modules that refer
  // to it.
  for (const auto& module : ctx->modules) {
    out += "module ";
    out += module->name;
    out += '\n';
    for (const auto& item : module->items) {
      switch (item->kind) {
        case TItemKind::Proto:
          out += "proto ";
          AppendSignature(out, item->name, item->proto, nullptr);
          break;
        case TItemKind::Import: out += "import "; out += item->name; break;
        case TItemKind::Forward: out += "forward "; out += item->name; break;
        case TItemKind::Bss:
          out += "bss ";
          out += item->name;
          out += ' ';
          out += std::to_string(item->bssSize);
          break;
        // The writer ends its own lines, so continue skips the line break added after the one-line
        // items.
        case TItemKind::Func: TFuncWriter(*item->func, out).Write(); continue;
      }
      out += '\n';
    }
    out += "endmodule\n";
  }
  return out;
}

}  // namespace mir
