// Stack code to bytecode: locals to frame offsets, labels to relative jumps, release records
// to calls at the places the records run, conditional flags to bits of the flag locals.
#include "script/codegen/bytecode/interpreter_generator.h"

#include "base/log.h"
#include "script/ast/stackcode/stack_routines.h"
#include "script/codegen/bytecode/bytecode_registry.h"
#include "script/codegen/bytecode/opcodes.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr uint64_t kCallPlaceholder = 0x12345678;
constexpr int32_t kGrowth = 4096;

int32_t FlagOffset(int32_t bit) { return 4 * (bit / 32); }
uint64_t FlagMask(int32_t bit) { return uint64_t{1} << (bit % 32); }

/// The opcode's name as the log's formatting takes texts.
const wchar_t* WideName(uint8_t opcode) {
  static const auto names = [] {
    std::vector<std::wstring> made(256);
    for (int code = kFirstOpcode; code <= kLastOpcode; ++code) {
      const char* name = OpcodeName(static_cast<uint8_t>(code));
      made[static_cast<size_t>(code)].assign(name, name + std::strlen(name));
    }
    return made;
  }();
  return names[opcode].c_str();
}

}  // namespace

void InterpreterGenerator::Reserve(int32_t bytes) {
  while (position_ + bytes > static_cast<int32_t>(buffer_.size())) buffer_.resize(buffer_.size() + kGrowth, 0);
}

void InterpreterGenerator::WriteWord(int32_t at, uint64_t value) {
  std::memcpy(buffer_.data() + at, &value, sizeof value);
}

void InterpreterGenerator::EmitCode(uint8_t opcode) {
  if (gLogLevel >= kLogMax) LogMessage(kLogMax, L"%03x %s", position_, WideName(opcode));
  Reserve(1);
  buffer_[static_cast<size_t>(position_++)] = opcode;
}

void InterpreterGenerator::EmitCode1(uint8_t opcode, uint64_t operand) {
  if (gLogLevel >= kLogMax)
    LogMessage(kLogMax, L"%03x %s %llx", position_, WideName(opcode), static_cast<unsigned long long>(operand));
  Reserve(9);
  buffer_[static_cast<size_t>(position_)] = opcode;
  WriteWord(position_ + 1, operand);
  position_ += 9;
}

void InterpreterGenerator::EmitCode2(uint8_t opcode, uint64_t first, uint64_t second) {
  if (gLogLevel >= kLogMax)
    LogMessage(kLogMax, L"%03x %s %llx %llx", position_, WideName(opcode), static_cast<unsigned long long>(first),
               static_cast<unsigned long long>(second));
  Reserve(17);
  buffer_[static_cast<size_t>(position_)] = opcode;
  WriteWord(position_ + 1, first);
  WriteWord(position_ + 9, second);
  position_ += 17;
}

int32_t InterpreterGenerator::NewCodeLabel() {
  labels_.push_back(-1);
  return static_cast<int32_t>(labels_.size()) - 1;
}

void InterpreterGenerator::PlaceCodeLabel(int32_t label) { labels_[static_cast<size_t>(label)] = position_; }

int32_t InterpreterGenerator::LabelOf(uint64_t number) {
  const auto found = labelIds_.find(number);
  if (found != labelIds_.end()) return found->second;
  const int32_t label = NewCodeLabel();
  labelIds_.emplace(number, label);
  return label;
}

void InterpreterGenerator::EmitJump(uint8_t opcode, int32_t label, uint64_t second, bool withSecond) {
  jumps_.emplace_back(position_, label);
  if (withSecond) EmitCode2(opcode, static_cast<uint64_t>(label), second);
  else EmitCode1(opcode, static_cast<uint64_t>(label));
}

uint64_t InterpreterGenerator::Local(uint64_t slot) const {
  const int32_t offset = slot < slotOffsets.size() ? slotOffsets[slot] : 0;
  return static_cast<uint64_t>(offset + 4 * flagWords_);
}

void InterpreterGenerator::EmitGuarded(int32_t flagBit, uint8_t loadOp, int32_t local, uint64_t routine) {
  const bool guarded = flagBit >= 0 && static_cast<size_t>(flagBit) < flagBitsUsed.size() && flagBitsUsed[flagBit];
  int32_t skip = -1;
  if (guarded) {
    skip = NewCodeLabel();
    EmitCode1(oLoadLocal4, static_cast<uint64_t>(FlagOffset(flagBit)));
    EmitCode1(oAnd, FlagMask(flagBit));
    EmitJump(oJmpZ, skip);
  }
  EmitCode(oBeginCall);
  EmitCode1(loadOp, Local(static_cast<uint64_t>(local)));
  EmitCode(oPush);
  EmitCode1(oCall, routine);
  maxPushes_ = std::max(maxPushes_, pushes_ + 1);
  maxLists_ = std::max(maxLists_, openLists_ + 1);
  if (skip >= 0) PlaceCodeLabel(skip);
}

void InterpreterGenerator::EmitScopeCleanups(int32_t fromDepth, int32_t toDepth, bool remove) {
  std::vector<CleanupEntry> kept;
  for (const CleanupEntry& entry : scopeCleanups_) {
    const bool runs = entry.depth > fromDepth && entry.depth <= toDepth;
    if (runs) EmitGuarded(entry.flagBit, entry.byAddress ? oLoadLocalPtr : oLoadLocal8, entry.local, entry.routine);
    if (!runs || !remove) kept.push_back(entry);
  }
  scopeCleanups_ = std::move(kept);
}

void InterpreterGenerator::EmitReleases(const std::vector<PendingRelease>& releases) {
  for (const PendingRelease& release : releases)
    EmitGuarded(release.flagBit, oLoadLocal8, release.local, StackRoutineWord(EStackRoutine::StructDeref));
}

void InterpreterGenerator::EmitPendingReleases() { EmitReleases(pending_); }

void InterpreterGenerator::EmitHeldLeft(uint64_t label, int32_t placedDepth) {
  for (const HeldReleases& held : held_)
    if (depth_ > held.depth && placedDepth <= held.depth && label != held.label) EmitReleases(held.releases);
}

void InterpreterGenerator::EmitReturn() {
  const bool anyHeld = std::any_of(held_.begin(), held_.end(), [&](const HeldReleases& held) { return depth_ > held.depth; });
  if (!scopeCleanups_.empty() || !pending_.empty() || anyHeld) {
    EmitCode(oSave);
    EmitScopeCleanups(INT32_MIN, INT32_MAX, false);
    EmitPendingReleases();
    EmitHeldLeft(UINT64_MAX, INT32_MIN);
    EmitCode(oRestore);
  }
  EmitCode(oRet);
}

void InterpreterGenerator::CallEnd() {
  const int32_t count = listPushes_.empty() ? 0 : listPushes_.back();
  if (!listPushes_.empty()) listPushes_.pop_back();
  pushes_ -= count;
  if (openLists_ > 0) --openLists_;
  if (openLists_ != 0 || temporaries_.empty()) return;
  EmitCode(oSave1);
  for (const CleanupEntry& entry : temporaries_)
    EmitGuarded(entry.flagBit, entry.byAddress ? oLoadLocalPtr : oLoadLocal8, entry.local, entry.routine);
  EmitCode(oRestore1);
  temporaries_.clear();
}

void InterpreterGenerator::AllocateFlags() {
  bool any = false;
  for (bool used : flagBitsUsed) any = any || used;
  if (!any) return;
  flagWords_ = static_cast<int32_t>((flagBitsUsed.size() + 31) / 32);
  WriteWord(stackOperand_, static_cast<uint64_t>(frameSize + 4 * flagWords_));
  for (int32_t word = 0; word < flagWords_; ++word) {
    EmitCode(oNull);
    EmitCode1(oSaveLocal4, static_cast<uint64_t>(4 * word));
  }
}

void* InterpreterGenerator::Assemble(int32_t* codeLength) {
  buffer_.assign(kGrowth, 0);
  position_ = 0;
  EmitCode2(oMaxStack, 0, 0);
  stackOperand_ = position_ + 1;
  EmitCode1(oStack, static_cast<uint64_t>(frameSize));
  // Where each label is placed, in scopes, so a jump knows how many scopes it leaves.
  std::unordered_map<uint64_t, int32_t> placedDepth;
  int32_t depth = 0;
  for (size_t at = 0; at < ops.size(); at += 1 + static_cast<size_t>(StackOpOperands(ops[at]))) {
    if (ops[at] == sEnterScope) ++depth;
    else if (ops[at] == sLeaveScope) --depth;
    else if (ops[at] == sLabel && at + 1 < ops.size()) placedDepth[ops[at + 1]] = depth;
  }
  for (size_t at = 0; at < ops.size();) {
    const uint64_t op = ops[at];
    const int count = StackOpOperands(op);
    if (at + static_cast<size_t>(count) >= ops.size() && count > 0) break;  // a cut-off op
    const uint64_t a = count > 0 ? ops[at + 1] : 0;
    const uint64_t b = count > 1 ? ops[at + 2] : 0;
    const uint64_t c = count > 2 ? ops[at + 3] : 0;
    const size_t next = at + 1 + static_cast<size_t>(count);
    const uint64_t nextOp = next < ops.size() ? ops[next] : 0;
    size_t after = next;
    switch (op) {
      case sRet: EmitReturn(); break;
      case sInc: EmitCode(oInc); break;
      case sDec: EmitCode(oDec); break;
      case sSave: EmitCode(oSave); break;
      case sRestore: EmitCode(oRestore); break;
      case sAllocFlags: AllocateFlags(); break;
      case sEndFunction:
        if (at == 0 || ops[at - 1] != sRet) EmitReturn();
        break;
      case sLoadMemOffset4: EmitCode1(oLoadMemOffset4, a); break;
      case sLoadMemOffset8: EmitCode1(oLoadMemOffset8, a); break;
      case sNewLabel: LabelOf(a); break;
      case sLabel: {
        const auto held = std::find_if(held_.begin(), held_.end(), [&](const HeldReleases& entry) { return entry.label == a; });
        if (held == held_.end()) {
          PlaceCodeLabel(LabelOf(a));
          break;
        }
        if (nextOp == sEnterScope) {
          // An else branch: its path releases where its scope ends, as the first one did.
          PlaceCodeLabel(LabelOf(a));
          held->label = UINT64_MAX;
          held->branchDone = false;
          break;
        }
        // The branch's path has released already and goes on past the other path's releases.
        const int32_t over = NewCodeLabel();
        EmitJump(oJmpLabel, over);
        PlaceCodeLabel(LabelOf(a));
        EmitCode(oSave);
        EmitReleases(held->releases);
        EmitCode(oRestore);
        PlaceCodeLabel(over);
        held_.erase(held);
        break;
      }
      case sFunction:
      case sClosure:
        callFixups.emplace_back(position_, reinterpret_cast<INode*>(a));
        if (nextOp == sCallValue) {
          EmitCode1(oCallI, kCallPlaceholder);
          CallEnd();
          after = next + 2;
        } else {
          EmitCode1(oValue, kCallPlaceholder);
        }
        break;
      case sPointer:
        if (nextOp == sCallValue && next + 1 < ops.size()) {
          EmitCode1(ops[next + 1] == 1 ? oCallThis : oCall, a);
          CallEnd();
          after = next + 2;
        } else if (a) {
          EmitCode1(oValue, a);
        } else {
          EmitCode(oNull);
        }
        break;
      case sValue:
        if (a) EmitCode1(oValue, a);
        else EmitCode(oNull);
        break;
      case sBits: EmitCode1(oValue, a); break;
      case sAdd: EmitCode1(oAdd, a); break;
      case sSaveToP4: EmitCode(oSaveToP4); break;
      case sSaveToP8: EmitCode(oSaveToP8); break;
      case sSavePToE4: EmitCode(oSavePToE4); break;
      case sSavePToE8: EmitCode(oSavePToE8); break;
      case sPush:
      case sPushThis:
        EmitCode(op == sPush ? oPush : oPushThis);
        maxPushes_ = std::max(maxPushes_, ++pushes_);
        if (!listPushes_.empty()) ++listPushes_.back();
        break;
      case sBeginCall:
        EmitCode(oBeginCall);
        maxLists_ = std::max(maxLists_, ++openLists_);
        listPushes_.push_back(0);
        break;
      case sCallValue:
        EmitCode(a == 1 ? oCallThisValue : oCallValue);
        CallEnd();
        break;
      case sCall:
        EmitCode1(b == 1 ? oCallThis : oCall, a);
        CallEnd();
        break;
      case sLoadReturnBuffer: EmitCode1(oLoadLocal8, Local(0)); break;
      case sJmpLabel: {
        const auto placed = placedDepth.find(a);
        if (placed != placedDepth.end() && placed->second < depth_) {
          EmitScopeCleanups(placed->second, depth_, false);
          EmitHeldLeft(a, placed->second);
        }
        EmitJump(oJmpLabel, LabelOf(a));
        break;
      }
      case sJmpIfNeq:
      case sJmpIfEq:
        EmitJump(op == sJmpIfEq ? oJmpIfEq : oJmpIfNeq, LabelOf(b),
                 static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(a))), true);
        break;
      case sJmpIfGreater: EmitJump(oJmpIfGe, LabelOf(b), Local(a), true); break;
      case sJmpIfLeq: EmitJump(oJmpIfLeq, LabelOf(b), Local(a), true); break;
      case sJmpIfTrue: EmitJump(oJmpIfTrue, LabelOf(a)); break;
      case sJmpIfFalse:
        if (nextOp == sEnterScope && !pending_.empty()) {
          // What the condition made lives until the branch has run, as a bound name may share it.
          held_.push_back(HeldReleases{std::move(pending_), depth_, a, false});
          pending_.clear();
        } else if (nextOp == sJmpLabel && !pending_.empty()) {
          EmitCode(oSave);
          EmitPendingReleases();
          EmitCode(oRestore);
          pending_.clear();
        }
        EmitJump(oJmpIfFalse, LabelOf(a));
        break;
      case sJmp: EmitCode1(oJmp, a); break;
      case sParam4:
      case sParam8:
        if (b == 1) {
          EmitCode1(oSaveThisToLocal, Local(a));
        } else {
          EmitCode1(oLoadParam, b);
          EmitCode1(op == sParam4 ? oSaveLocal4 : oSaveLocal8, Local(a));
        }
        break;
      case sLoadParam4: EmitCode1(oLoadLocal4, Local(a + hiddenLocals)); break;
      case sLoadParam8: EmitCode1(oLoadLocal8, Local(a + hiddenLocals)); break;
      case sLoadLocal4: EmitCode1(oLoadLocal4, Local(a)); break;
      case sLoadLocal8: EmitCode1(oLoadLocal8, Local(a)); break;
      case sSaveLocal4: EmitCode1(oSaveLocal4, Local(a)); break;
      case sSaveLocal8: EmitCode1(oSaveLocal8, Local(a)); break;
      case sLoadLocalPtr: EmitCode1(oLoadLocalPtr, Local(a)); break;
      case sSetThis: EmitCode(oSetThis); break;
      case sScopeRelease:
        scopeCleanups_.push_back(CleanupEntry{static_cast<int32_t>(a), b, c == 1, CurrentFlag(), depth_});
        break;
      case sTempRelease: temporaries_.push_back(CleanupEntry{static_cast<int32_t>(a), b, c == 1, CurrentFlag(), 0}); break;
      case sEnterScope: ++depth_; break;
      case sLeaveScope:
        EmitScopeCleanups(depth_ - 1, depth_, true);
        --depth_;
        for (HeldReleases& held : held_) {
          if (held.depth != depth_ || held.branchDone) continue;
          EmitCode(oSave);
          EmitReleases(held.releases);
          EmitCode(oRestore);
          held.branchDone = true;
        }
        // An else branch's releases are done with both paths.
        held_.erase(std::remove_if(held_.begin(), held_.end(),
                                   [](const HeldReleases& held) { return held.branchDone && held.label == UINT64_MAX; }),
                    held_.end());
        break;
      case sBeginCond: {
        const int32_t bit = ++flagCounter_;
        openFlags_.push_back(bit);
        if (static_cast<size_t>(bit) < flagBitsUsed.size() && flagBitsUsed[bit]) {
          EmitCode1(oLoadLocal4, static_cast<uint64_t>(FlagOffset(bit)));
          EmitCode1(oOr, FlagMask(bit));
          EmitCode1(oSaveLocal4, static_cast<uint64_t>(FlagOffset(bit)));
        }
        break;
      }
      case sEndCond:
        if (!openFlags_.empty()) openFlags_.pop_back();
        break;
      case sClearCondFlags: {
        if (a >= flagGroups.size()) break;
        std::unordered_map<int32_t, uint64_t> masks;
        for (int32_t bit : flagGroups[a])
          if (static_cast<size_t>(bit) < flagBitsUsed.size() && flagBitsUsed[bit]) masks[FlagOffset(bit)] |= FlagMask(bit);
        for (const auto& [offset, mask] : masks) {
          EmitCode1(oLoadLocal4, static_cast<uint64_t>(offset));
          EmitCode1(oAnd, ~mask & 0xFFFFFFFFu);
          EmitCode1(oSaveLocal4, static_cast<uint64_t>(offset));
        }
        break;
      }
      case sReleaseAtEnd:
        if (nextOp == sIncref) {
          after = next + 1;
        } else {
          EmitCode1(oSaveLocal8, Local(a));
          pending_.push_back(PendingRelease{static_cast<int32_t>(a), CurrentFlag()});
        }
        break;
      case sIncref: EmitCode(oIncref); break;
      case sIncrefWeak: EmitCode(oIncrefWeak); break;
      case sEndStatement:
        EmitPendingReleases();
        pending_.clear();
        break;
      case sThisOffset: EmitCode1(oThisOffset, a); break;
      case sAnd: EmitCode1(oAnd, a); break;
      case sNullCheck: EmitCode(oNullCheck); break;
      case sCheckWeak: EmitCode(oCheckWeak); break;
      case sLine: lineTable.emplace_back(position_, static_cast<int32_t>(a)); break;
      default: break;  // sNoCode, and words that are no op
    }
    at = after;
  }
  WriteWord(1, static_cast<uint64_t>(maxPushes_));
  WriteWord(9, static_cast<uint64_t>(maxLists_));
  for (const auto& [at, label] : jumps_) {
    const int32_t target = labels_[static_cast<size_t>(label)];
    // A label never placed makes its jump go on with the next instruction.
    const int32_t distance = target >= 0 ? target - at : 1 + OpcodeOperandBytes(buffer_[static_cast<size_t>(at)]);
    WriteWord(at + 1, static_cast<uint64_t>(static_cast<int64_t>(distance)));
  }
  buffer_.resize(static_cast<size_t>(position_));
  buffer_.shrink_to_fit();
  code = buffer_.data();
  if (codeLength) *codeLength = position_ + 4;
  return code;
}

void InterpreterGenerator::Link() {
  for (const auto& [at, node] : callFixups) {
    void* target = BytecodeOf(node);
    if (!target && gLogLevel >= kLogError) LogMessage(kLogError, L"A called script function has no code");
    if (at >= 0 && at + 9 <= position_) WriteWord(at + 1, reinterpret_cast<uint64_t>(target));
  }
  callFixups.clear();
}
