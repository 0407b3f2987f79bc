// Turns a checked function into steps over frame slots: immediates and item addresses become
// constant slots, memory operands separate loads and stores, labels step indices.
#include <cstring>
#include <unordered_map>

#include "platform/mir/mir_internal.h"

namespace mir {
namespace {

class TDecoder {
public:
  explicit TDecoder(TFunc& func) : func_(func), firstConstant_(uint32_t(func.regs.size()) + 1) {}

  void Run() {
    func_.steps.clear();
    func_.stepInsn.clear();
    func_.constants.clear();
    func_.calls.clear();
    std::unordered_map<MIR_insn_t, uint32_t> labelStep;
    for (size_t n = 0; n < func_.insns.size(); ++n) {
      insnIndex_ = uint32_t(n);
      scratchUsed_ = 0;
      MIR_insn_t insn = func_.insns[n];
      if (insn->code == MIR_LABEL)
        labelStep[insn] = uint32_t(func_.steps.size());
      else
        Decode(*insn);
    }
    insnIndex_ = uint32_t(func_.insns.size());
    Emit({kStepEnd, 0, 0, 0, 0, 0, 0});
    for (auto [step, label] : jumps_) func_.steps[step].a = labelStep.at(label);
    // Scratch slots come after the constants, which are only known now.
    const uint32_t firstScratch = firstConstant_ + uint32_t(func_.constants.size());
    for (auto [step, field] : scratchRefs_) {
      uint32_t& slot = field == 0 ? func_.steps[step].a : field == 1 ? func_.steps[step].b : func_.steps[step].c;
      slot += firstScratch - kScratchMark;
    }
    for (auto [call, index] : scratchCallRefs_) {
      uint32_t& slot = index == 0 ? func_.calls[call].calleeSlot
                       : index == 1 ? func_.calls[call].resultSlot
                                    : func_.calls[call].argSlots[index - 2];
      slot += firstScratch - kScratchMark;
    }
    func_.frameSlots = firstScratch + maxScratch_;
  }

private:
  // Scratch slots are numbered from this mark until the constants are counted.
  static constexpr uint32_t kScratchMark = 0x80000000u;

  void Emit(const TStep& step) {
    func_.steps.push_back(step);
    func_.stepInsn.push_back(insnIndex_);
    for (int field = 0; field < 3; ++field) {
      uint32_t slot = field == 0 ? step.a : field == 1 ? step.b : step.c;
      bool isSlot = !(field == 0 && IsJump(step.code)) && step.code != MIR_CALL && step.code != kStepEnd;
      if (isSlot && slot >= kScratchMark) scratchRefs_.push_back({func_.steps.size() - 1, field});
    }
  }

  static bool IsJump(unsigned code) { return code == MIR_JMP || code == MIR_BT || code == MIR_BF || (code >= MIR_BEQ && code <= MIR_LDBGE); }

  uint32_t Constant(uint64_t bits) {
    auto found = constantSlot_.find(bits);
    if (found != constantSlot_.end()) return found->second;
    uint32_t slot = firstConstant_ + uint32_t(func_.constants.size());
    func_.constants.push_back(bits);
    constantSlot_[bits] = slot;
    return slot;
  }

  uint32_t Scratch() {
    uint32_t slot = kScratchMark + scratchUsed_++;
    if (scratchUsed_ > maxScratch_) maxScratch_ = scratchUsed_;
    return slot;
  }

  TStep MemStep(uint16_t code, uint32_t value, const MIR_mem_t& mem) {
    return {code, mem.type, uint8_t(mem.index ? mem.scale : 0), value, mem.base, mem.index, mem.disp};
  }

  uint32_t Input(const MIR_op_t& op) {
    switch (op.mode) {
      case MIR_OP_REG: return op.u.reg;
      case MIR_OP_INT: return Constant(uint64_t(op.u.i));
      case MIR_OP_FLOAT: {
        uint32_t bits;
        std::memcpy(&bits, &op.u.f, 4);
        return Constant(bits);
      }
      case MIR_OP_DOUBLE: {
        uint64_t bits;
        std::memcpy(&bits, &op.u.d, 8);
        return Constant(bits);
      }
      case MIR_OP_REF: return Constant(uint64_t(reinterpret_cast<uintptr_t>(op.u.ref->address)));
      default: {  // memory, checked before
        uint32_t slot = Scratch();
        Emit(MemStep(kStepLoad, slot, op.u.mem));
        return slot;
      }
    }
  }

  // The slot a result is written to; a memory result is stored from it afterwards.
  uint32_t Output(const MIR_op_t& op) {
    if (op.mode == MIR_OP_REG) return op.u.reg;
    uint32_t slot = Scratch();
    pendingStores_.push_back({slot, op.u.mem});
    return slot;
  }

  void FlushStores() {
    for (auto& [slot, mem] : pendingStores_) Emit(MemStep(kStepStore, slot, mem));
    pendingStores_.clear();
  }

  void Decode(const MIR_insn& insn) {
    const auto& ops = insn.ops;
    uint16_t code = insn.code;
    if (code == MIR_CALL) return DecodeCall(insn);
    if (code == MIR_RET) {
      uint32_t value = ops.empty() ? 0 : Input(ops[0]);
      return Emit({code, 0, 0, uint32_t(ops.size()), value, 0, 0});
    }
    if (code == MIR_MOV || code == MIR_FMOV || code == MIR_DMOV) {
      // A plain load or store needs no scratch slot.
      if (ops[0].mode == MIR_OP_MEM && ops[1].mode != MIR_OP_MEM) return Emit(MemStep(kStepStore, Input(ops[1]), ops[0].u.mem));
      if (ops[0].mode == MIR_OP_REG && ops[1].mode == MIR_OP_MEM) return Emit(MemStep(kStepLoad, ops[0].u.reg, ops[1].u.mem));
    }
    const char* kinds = InsnInfo(code).operands;
    if (kinds[0] == 'L') {
      uint32_t b = ops.size() > 1 ? Input(ops[1]) : 0;
      uint32_t c = ops.size() > 2 ? Input(ops[2]) : 0;
      jumps_.push_back({func_.steps.size(), ops[0].u.label});
      return Emit({code, 0, 0, 0, b, c, 0});
    }
    uint32_t b = Input(ops[1]);
    uint32_t c = ops.size() > 2 ? Input(ops[2]) : 0;
    uint32_t a = Output(ops[0]);
    Emit({code, 0, 0, a, b, c, 0});
    FlushStores();
  }

  void DecodeCall(const MIR_insn& insn) {
    const auto& ops = insn.ops;
    TCallSite site;
    site.proto = &ops[0].u.ref->proto;
    std::vector<std::pair<size_t, int>> scratchFields;
    auto note = [&](uint32_t slot, int index) {
      if (slot >= kScratchMark) scratchFields.push_back({func_.calls.size(), index});
      return slot;
    };
    if (ops[1].mode == MIR_OP_REF) {
      // Imports and forwards hold their target's address by now.
      void* address = ops[1].u.ref->address;
      auto found = func_.ctx->byAddress.find(address);
      if (found != func_.ctx->byAddress.end()) site.direct = found->second;
      else site.native = address;
    } else {
      site.calleeSlot = note(Input(ops[1]), 0);
    }
    size_t firstArg = 2 + site.proto->results.size();
    for (size_t n = firstArg; n < ops.size(); ++n) site.argSlots.push_back(note(Input(ops[n]), int(2 + n - firstArg)));
    if (!site.proto->results.empty()) site.resultSlot = note(Output(ops[2]), 1);
    for (auto& field : scratchFields) scratchCallRefs_.push_back(field);
    func_.calls.push_back(std::move(site));
    Emit({MIR_CALL, 0, 0, uint32_t(func_.calls.size() - 1), 0, 0, 0});
    FlushStores();
  }

  TFunc& func_;
  const uint32_t firstConstant_;
  uint32_t insnIndex_ = 0;
  uint32_t scratchUsed_ = 0, maxScratch_ = 0;
  std::unordered_map<uint64_t, uint32_t> constantSlot_;
  std::vector<std::pair<size_t, MIR_insn_t>> jumps_;
  std::vector<std::pair<size_t, int>> scratchRefs_;
  std::vector<std::pair<size_t, int>> scratchCallRefs_;
  std::vector<std::pair<uint32_t, MIR_mem_t>> pendingStores_;
};

}  // namespace

void DecodeFunc(MIR_context_t, TFunc& func) { TDecoder(func).Run(); }

}  // namespace mir
