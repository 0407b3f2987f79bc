// The emitter of one function's stack code: call frames with their argument order, labels,
// local slots, scopes, release records, value regions and conditional flags.
#pragma once

#include "script/ast/stackcode/stack_ops.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class ClassDef;
class FunctionDef;
class FunctionNode;
class INode;
struct bpType;

enum ValueDestKind : int32_t { InAccumulator = 0, InLocal = 1, InReturnBuffer = 2 };

/// Where a generated value must end up.
struct ValueDest {
  int32_t kind = InAccumulator;
  const bpType* type = nullptr;  ///< none when the caller expects nothing in particular
  int32_t local = 0;
  uint8_t isInline = 0;
};
ValueDest AccumulatorOf(const bpType* type);
ValueDest LocalOf(const bpType* type, int32_t local);

struct LocalSlot {
  int32_t endOffset;
  int32_t size;
  int32_t scopeDepth;
  uint8_t temporary;
};

/// The labels and the loop variable's slot of a loop that has no fields for them.
struct LoopState {
  int32_t breakLabel = -1;
  int32_t continueLabel = -1;
  int32_t loopLocal = -1;
};

class Generator {
public:
  Generator();
  virtual ~Generator();
  Generator(const Generator&) = delete;
  Generator& operator=(const Generator&) = delete;

  /// The code's address, and its length through codeLength.
  virtual void* Assemble(int32_t* codeLength) = 0;
  /// Writes the final addresses of the called functions into the code.
  virtual void Link() = 0;

  // Appending. Inside an open call the words go to its current argument sequence.
  void EmitOp(uint64_t op);
  void Emit(uint64_t op, uint64_t operand);
  void Emit2(uint64_t op, uint64_t first, uint64_t second);
  void Emit3(uint64_t op, uint64_t first, uint64_t second, uint64_t third);
  /// Closes the innermost call: its arguments last-first, then the callee, then the call op.
  void EmitCallEnd(uint64_t op, uint64_t operand, uint64_t second = 0);
  /// sPointer of a native address, with a name for listings.
  void EmitPointer(uint64_t address, const std::string& name = {});
  /// sFunction of a script function, queued for generation.
  void EmitFunction(FunctionDef& definition);

  int32_t NewLabel();
  void PlaceLabel(int32_t label) { Emit(sLabel, static_cast<uint64_t>(label)); }

  // Local slots.
  int32_t AllocLocal(int32_t size, bool temporary);
  int32_t AllocTypedLocal(const bpType& type);
  int32_t AllocTypedTemp(const bpType& type);
  int32_t AllocLocalWithRelease(int32_t size, uint64_t release, bool byAddress);
  int32_t AllocTempWithRelease(int32_t size, uint64_t release, bool byAddress);
  /// Mode 1 frees every temporary; mode 0 the named slots deeper than the current scope.
  void FreeLocals(int32_t mode);

  void EnterScope();
  void LeaveScope();
  void EndStatement();
  void BeginRegion();
  void EndRegion();
  void BeginConditional();
  void EndConditional();
  /// An 8-byte local that keeps acc and releases it at the statement end.
  void ReleaseAtStatementEnd();
  /// The innermost open conditional's bit, when one is open, becomes tracked.
  void MarkConditionalUsed();
  /// Loads a local by the value's width.
  void LoadLocalOf(const bpType& type, int32_t local);
  void SaveLocalOf(const bpType& type, int32_t local);

  /// The prologue: the hidden result local, then each parameter into its local.
  void EmitParameters(const bpType& returnType, const std::vector<const bpType*>& parameters, bool method);

  void QueueFunction(FunctionDef* definition);
  void QueueClass(ClassDef* definition);
  LoopState& LoopOf(const INode* loop) { return loops_[loop]; }

  // What the back end reads and updates.
  std::vector<uint64_t> ops;
  std::vector<int32_t> slotOffsets;
  std::vector<LocalSlot> slotRecords;
  int32_t frameSize = 0;
  uint8_t hiddenLocals = 0;
  uint8_t isMethod = 0;
  std::vector<std::vector<int32_t>> flagGroups;
  std::vector<bool> flagBitsUsed;
  /// (code offset, line) per sLine; the back end fills it.
  std::vector<std::pair<int32_t, int32_t>> lineTable;
  /// (code offset, FunctionDef or FunctionNode) per sFunction and sClosure; Link consumes them.
  std::vector<std::pair<int32_t, INode*>> callFixups;
  void* code = nullptr;
  /// Functions and classes the code refers to, for the driver; not owned.
  std::vector<FunctionDef*> pendingFunctions;
  std::vector<ClassDef*> pendingClasses;
  std::vector<FunctionNode*> pendingClosures;
  /// Names of pointer operands, for listings.
  std::unordered_map<uint64_t, std::string> pointerNames;

  int32_t scopeDepth = 0;
  int32_t labelCounter = -1;

private:
  struct ClosedCall;
  /// An argument sequence: words, and closed inner calls at word positions.
  struct Sequence {
    std::vector<uint64_t> words;
    std::vector<std::pair<size_t, std::unique_ptr<ClosedCall>>> inner;
  };
  struct ClosedCall {
    std::vector<Sequence> sequences;  ///< in their final order
  };
  struct CallFrame {
    std::vector<Sequence> sequences;
    int32_t pushes = 0;
    size_t countSlot = 0;  ///< of the sBeginCall operand in the enclosing list
  };

  std::vector<uint64_t>& CurrentWords();
  static void Flatten(Sequence& sequence, std::vector<uint64_t>& out);
  void FreeSlot(int32_t slot);

  std::vector<CallFrame> callFrames_;
  std::vector<int32_t> regionGroups_;
  std::vector<bool> regionBits_;
  std::vector<int32_t> scopeLocals_;
  std::vector<int32_t> tempLocals_;
  std::vector<bool> freeCells_;
  int32_t freeCellCount_ = 0;
  int32_t firstFreeCell_ = 0;
  int32_t flagBitCount_ = 0;
  std::vector<int32_t> openConditionals_;
  std::unordered_map<const INode*, LoopState> loops_;
};
