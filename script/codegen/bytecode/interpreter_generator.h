// The assembler of stack code into the player's bytecode, and its linker.
#pragma once

#include "script/ast/stackcode/generator.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class InterpreterGenerator : public Generator {
public:
  InterpreterGenerator() = default;
  ~InterpreterGenerator() override = default;

  /// Assembles the whole stack code; the code lives as long as the generator and is not
  /// assembled again. codeLength receives the code's size plus 4.
  void* Assemble(int32_t* codeLength) override;
  /// Writes each called function's code address into its call (0 for one without code).
  void Link() override;
  int32_t CodeSize() const { return position_; }
  const uint8_t* CodeBytes() const { return buffer_.data(); }

private:
  struct CleanupEntry {
    int32_t local;
    uint64_t routine;
    bool byAddress;
    int32_t flagBit;  ///< -1: unconditional
    int32_t depth;
  };
  struct PendingRelease {
    int32_t local;
    int32_t flagBit;
  };
  /// A branch condition's releases, held until the branch has run: on the branch's path where
  /// its scope ends, on the other path at the label the condition jumps to.
  struct HeldReleases {
    std::vector<PendingRelease> releases;
    int32_t depth;       ///< the scope depth of the condition
    uint64_t label;      ///< the stack-code label of the other path
    bool branchDone;
  };

  void EmitCode(uint8_t opcode);
  void EmitCode1(uint8_t opcode, uint64_t operand);
  void EmitCode2(uint8_t opcode, uint64_t first, uint64_t second);
  void Reserve(int32_t bytes);
  void WriteWord(int32_t at, uint64_t value);
  int32_t NewCodeLabel();
  void PlaceCodeLabel(int32_t label);
  void EmitJump(uint8_t opcode, int32_t label, uint64_t second = 0, bool withSecond = false);
  uint64_t Local(uint64_t slot) const;
  void EmitGuarded(int32_t flagBit, uint8_t loadOp, int32_t local, uint64_t routine);
  void EmitScopeCleanups(int32_t fromDepth, int32_t toDepth, bool remove);
  void EmitPendingReleases();
  void EmitReleases(const std::vector<PendingRelease>& releases);
  /// The held releases a jump from the current depth to a label at placedDepth leaves behind.
  void EmitHeldLeft(uint64_t label, int32_t placedDepth);
  void EmitReturn();
  void CallEnd();
  void TranslateCall(size_t& at);
  void AllocateFlags();
  int32_t CurrentFlag() const { return openFlags_.empty() ? -1 : openFlags_.back(); }
  /// The stack-code label's id, made on first use.
  int32_t LabelOf(uint64_t number);

  std::vector<uint8_t> buffer_;
  int32_t position_ = 0;
  std::vector<int32_t> labels_;                   ///< code position per label id, -1 unplaced
  std::vector<std::pair<int32_t, int32_t>> jumps_;  ///< (jump position, label id)
  std::unordered_map<uint64_t, int32_t> labelIds_;
  std::vector<int32_t> labelDepth_;  ///< per stack-code label number: the scope depth where it is placed

  std::vector<CleanupEntry> scopeCleanups_;
  std::vector<CleanupEntry> temporaries_;
  std::vector<PendingRelease> pending_;
  std::vector<HeldReleases> held_;
  int32_t pushes_ = 0, maxPushes_ = 1, openLists_ = 0, maxLists_ = 1;
  std::vector<int32_t> listPushes_;
  int32_t depth_ = 0;
  int32_t flagCounter_ = -1;
  std::vector<int32_t> openFlags_;
  int32_t flagWords_ = 0;  ///< 4-byte flag locals at the frame's start, one bit per conditional
  int32_t stackOperand_ = 0;
};
