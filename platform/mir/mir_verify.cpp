// The checks a module passes before any of its code may run: every fault names the function,
// the instruction and what was expected against what was found.
#include "platform/mir/mir_internal.h"

namespace mir {
namespace {

// Checks the instructions of a module's functions against the instruction table and the
// signatures. VerifyModule runs one TVerifier for each function; Run walks the instructions, and
// CheckInsn picks the rule for each, which ends in CheckOperand. That compares an operand with a
// one-letter kind: i, f or d for an input, the capital letter for an output, L for a label. A
// fault is handed to ReportFault and clears ok_, and the verifier itself goes on, so one run can
// report several.
const char* ClassName(char cls) { return cls == 'f' ? "float" : cls == 'd' ? "double" : "int"; }

class TVerifier {
public:
  // Needs an item that has a function body, which VerifyModule ensures by testing the kind.
  TVerifier(MIR_context_t ctx, MIR_item_t item) : ctx_(ctx), item_(item), func_(*item->func) {}

  bool Run() {
    bool hasRet = false;
    for (size_t n = 0; n < func_.insns.size(); ++n) {
      // insn_ and index_ are what the checks and InsnFault work from, so they are set before
      // CheckInsn. index_ counts from 1 for the messages.
      insn_ = func_.insns[n];
      index_ = n + 1;
      hasRet |= insn_->code == MIR_RET;
      CheckInsn();
    }
    if (!hasRet) Fault("function " + item_->name + " has no ret (" + std::to_string(func_.insns.size()) + " instructions)");
    return ok_;
  }

private:
  void Fault(const std::string& message) {
    ok_ = false;
    ReportFault(ctx_, item_->module, message);
  }

  void InsnFault(const std::string& message) {
    // An unknown code is reported through here too, and having no name it is shown by its number.
    const char* name = InsnInfo(insn_->code).name;
    Fault("function " + item_->name + ", instruction " + std::to_string(index_) + " (" +
          (name ? name : "code " + std::to_string(insn_->code)) + "): " + message);
  }

  void CheckInsn() {
    const TInsnInfo& info = InsnInfo(insn_->code);
    if (!info.name) return InsnFault("no such instruction");
    // Calls and returns leave before the count below, since a signature and not the table fixes
    // their operands.
    if (insn_->code == MIR_CALL) return CheckCall();
    if (insn_->code == MIR_RET) return CheckList(func_.sig.results, 0, "the function's results");
    std::string kinds = info.operands;
    if (insn_->ops.size() != kinds.size())
      return InsnFault(std::to_string(insn_->ops.size()) + " operands where " + std::to_string(kinds.size()) +
                       " are expected");
    // The counts agree by now, which CheckOperand needs: it indexes ops without a test of its own.
    for (size_t n = 0; n < kinds.size(); ++n) CheckOperand(n, kinds[n]);
  }

  void CheckCall() {
    const auto& ops = insn_->ops;
    // The order matters: the size comes before ops[0], and the null test before the item's kind is
    // read.
    if (ops.size() < 2 || ops[0].mode != MIR_OP_REF || !ops[0].u.ref || ops[0].u.ref->kind != TItemKind::Proto)
      return InsnFault("the first operand must be a prototype and the second the callee");
    const TSignature& proto = ops[0].u.ref->proto;
    // The operands are prototype, callee, results, arguments. For p_ii(i32, i32): i32 that makes 2
    // + 1 + 2 = 5, with the result at index 2 and the arguments from index 3.
    size_t want = 2 + proto.results.size() + proto.args.size();
    if (ops.size() != want)
      return InsnFault(std::to_string(ops.size()) + " operands where prototype " + ops[0].u.ref->name + " with " +
                       std::to_string(proto.results.size()) + " result(s) and " + std::to_string(proto.args.size()) +
                       " argument(s) takes " + std::to_string(want));
    CheckOperand(1, 'i');
    // Taking 32 from a lower-case ASCII letter gives its capital, 'i' (105) to 'I' (73), which
    // marks the operand as an output.
    for (size_t n = 0; n < proto.results.size(); ++n) CheckOperand(2 + n, char(TypeClass(proto.results[n]) - 32));
    // The null stands for a count already checked, here by want.
    CheckList(proto.args, 2 + proto.results.size(), nullptr);
  }

  // Inputs of the given types from operand first on; what names them when the count is fixed.
  void CheckList(const std::vector<MIR_type_t>& types, size_t first, const char* what) {
    if (what && insn_->ops.size() != types.size())
      return InsnFault(std::to_string(insn_->ops.size()) + " operands where " + what + " are " +
                       std::to_string(types.size()));
    for (size_t n = 0; n < types.size(); ++n) CheckOperand(first + n, TypeClass(types[n]));
  }

  bool CheckReg(size_t n, MIR_reg_t reg, char cls) {
    // Numbers start at 1. In a memory operand 0 means "no register", and the caller skips this
    // check for it.
    if (reg == 0 || reg > func_.regs.size()) {
      InsnFault("operand " + std::to_string(n + 1) + ": register " + std::to_string(reg) + " does not exist (" +
                std::to_string(func_.regs.size()) + " registers)");
      return false;
    }
    const TFunc::TReg& r = func_.regs[reg - 1];
    if (TypeClass(r.type) != cls) {
      InsnFault("operand " + std::to_string(n + 1) + ": register " + r.name + " is " + TypeName(r.type) + ", a " +
                ClassName(cls) + " operand is expected");
      return false;
    }
    return true;
  }

  void CheckOperand(size_t n, char kind) {
    const MIR_op_t& op = insn_->ops[n];
    std::string where = "operand " + std::to_string(n + 1) + ": ";
    if (kind == 'L') {
      if (op.mode != MIR_OP_LABEL || !op.u.label || op.u.label->code != MIR_LABEL)
        return InsnFault(where + "a label is expected");
      // The reader creates a label at its first mention, so a branch can name one that no line
      // ever places.
      if (op.u.label->owner != item_) return InsnFault(where + "the label is never placed in this function");
      return;
    }
    bool output = kind >= 'A' && kind <= 'Z';
    char cls = output ? char(kind + 32) : kind;
    switch (op.mode) {
      case MIR_OP_REG:
        CheckReg(n, op.u.reg, cls);
        return;
      case MIR_OP_MEM:
        if (TypeClass(op.u.mem.type) != cls)
          return InsnFault(where + "memory of type " + TypeName(op.u.mem.type) + ", a " + ClassName(cls) +
                           " operand is expected");
        // Address registers must be of the integer class whatever the memory holds: d:[u + 8]
        // needs an integer u. Stopping at the first bad register gives one fault for the operand,
        // not two.
        if (op.u.mem.base && !CheckReg(n, op.u.mem.base, 'i')) return;
        if (op.u.mem.index && !CheckReg(n, op.u.mem.index, 'i')) return;
        if (op.u.mem.index && op.u.mem.scale != 1 && op.u.mem.scale != 2 && op.u.mem.scale != 4 &&
            op.u.mem.scale != 8)
          return InsnFault(where + "scale " + std::to_string(op.u.mem.scale) + " (1, 2, 4 or 8)");
        return;
      default:
        break;
    }
    // Only constants, references and labels get this far, and none of them can be written to.
    if (output) return InsnFault(where + "a register or memory is expected as the result");
    // Constants are not converted: 1.5 is a double and does not fit an f operand, while 1.5f does.
    // A reference counts as an integer, except to a prototype, which belongs only at the head of a
    // call.
    bool fits = (cls == 'i' && op.mode == MIR_OP_INT) || (cls == 'f' && op.mode == MIR_OP_FLOAT) ||
                (cls == 'd' && op.mode == MIR_OP_DOUBLE) ||
                (cls == 'i' && op.mode == MIR_OP_REF && op.u.ref && op.u.ref->kind != TItemKind::Proto);
    if (!fits) InsnFault(where + "not a " + std::string(ClassName(cls)) + " operand");
  }

  MIR_context_t ctx_;
  MIR_item_t item_;
  TFunc& func_;
  MIR_insn_t insn_ = nullptr;
  size_t index_ = 0;
  bool ok_ = true;
};

}  // namespace

bool VerifyModule(MIR_context_t ctx, MIR_module_t module) {
  // A module refused earlier stays refused, but its functions are still checked. The &= below runs
  // the verifier for each function even after one has failed, where && would stop at the first.
  bool ok = !module->refused;
  for (const auto& item : module->items)
    if (item->kind == TItemKind::Func) ok &= TVerifier(ctx, item.get()).Run();
  return ok;
}

}  // namespace mir
