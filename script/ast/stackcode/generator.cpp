// The stack-code emitter's bookkeeping: argument order, slots, scopes, regions and flags.
#include "script/ast/stackcode/generator.h"

#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/stackcode/type_facts.h"

#include <algorithm>

// Builds one function's flat op list while calls, scopes and statements are still nested. Words go
// straight to the final list until a call opens; from then on they collect in argument sequences,
// and closing the outermost call flattens those into the final list. Slot allocation runs
// alongside: leaving a scope or ending a statement hands frame cells back, and later slots may
// reuse them. Begin and end methods must pair, because both sides work on shared stacks.
// Referenced functions and classes are queued for a driver to pick up.
ValueDest AccumulatorOf(const bpType* type) {
  ValueDest destination;
  destination.type = type;
  destination.isInline = type && type->IsInlineStruct() ? 1 : 0;
  return destination;
}

ValueDest LocalOf(const bpType* type, int32_t local) {
  ValueDest destination = AccumulatorOf(type);
  destination.kind = InLocal;
  destination.local = local;
  return destination;
}

Generator::Generator() { regionBits_.push_back(false); }

Generator::~Generator() = default;

// The reference is short-lived: opening or closing a call, or a push inside one, changes which
// list is current and may move the old one.
std::vector<uint64_t>& Generator::CurrentWords() {
  return callFrames_.empty() ? ops : callFrames_.back().sequences.back().words;
}

void Generator::EmitOp(uint64_t op) {
  if (op == sBeginCall) {
    // EmitCallEnd later overwrites this operand with the call's push count.
    Emit(sBeginCall, 9009);
    return;
  }
  CurrentWords().push_back(op);
  // A push ends the current argument, so the words after it start a new sequence. After two pushes
  // a call has three sequences, the last one holding the callee's code.
  if ((op == sPush || op == sPushThis) && !callFrames_.empty()) {
    callFrames_.back().sequences.emplace_back();
    ++callFrames_.back().pushes;
  }
}

void Generator::Emit(uint64_t op, uint64_t operand) {
  if (op == sCallValue) {
    EmitCallEnd(op, operand);
    return;
  }
  std::vector<uint64_t>& words = CurrentWords();
  words.push_back(op);
  words.push_back(operand);
  if (op != sBeginCall) return;
  CallFrame frame;
  // Kept as an index, not a pointer, because the enclosing list grows and may move before the
  // count is written.
  frame.countSlot = words.size() - 1;
  frame.sequences.emplace_back();
  callFrames_.push_back(std::move(frame));
  regionBits_.push_back(false);
}

void Generator::Emit2(uint64_t op, uint64_t first, uint64_t second) {
  if (op == sCall) {
    EmitCallEnd(op, first, second);
    return;
  }
  std::vector<uint64_t>& words = CurrentWords();
  words.insert(words.end(), {op, first, second});
}

void Generator::Emit3(uint64_t op, uint64_t first, uint64_t second, uint64_t third) {
  std::vector<uint64_t>& words = CurrentWords();
  words.insert(words.end(), {op, first, second, third});
}

// Merges closed inner calls back in at the word positions where they were recorded. Words {a, b}
// with a call at position 1 give a, the call's sequences, then b. The loop runs one past the last
// word so that a call recorded at the very end is written too.
void Generator::Flatten(Sequence& sequence, std::vector<uint64_t>& out) {
  size_t next = 0;
  for (size_t at = 0; at <= sequence.words.size(); ++at) {
    for (; next < sequence.inner.size() && sequence.inner[next].first == at; ++next)
      for (Sequence& each : sequence.inner[next].second->sequences) Flatten(each, out);
    if (at < sequence.words.size()) out.push_back(sequence.words[at]);
  }
}

void Generator::EmitCallEnd(uint64_t op, uint64_t operand, uint64_t second) {
  if (callFrames_.empty()) return;  // a call end without its call: nothing to close
  CallFrame frame = std::move(callFrames_.back());
  callFrames_.pop_back();
  regionBits_.pop_back();
  // The arguments run first to last, as the compiled road evaluates them, then the callee;
  // the first pushed is the first parameter.
  auto closed = std::make_unique<ClosedCall>();
  closed->sequences = std::move(frame.sequences);
  // With the frame popped, this is the enclosing list again, the one that holds sBeginCall and its
  // count.
  std::vector<uint64_t>& words = CurrentWords();
  words[frame.countSlot] = static_cast<uint64_t>(frame.pushes);
  if (callFrames_.empty()) {
    for (Sequence& each : closed->sequences) Flatten(each, ops);
  } else {
    Sequence& into = callFrames_.back().sequences.back();
    // Nothing was added to the enclosing words while the call was open, so this position lies
    // right after the count and the arguments land between sBeginCall and the closing op.
    into.inner.emplace_back(into.words.size(), std::move(closed));
  }
  std::vector<uint64_t>& target = CurrentWords();
  target.push_back(op);
  target.push_back(operand);
  if (op == sCall) target.push_back(second);
}

void Generator::EmitPointer(uint64_t address, const std::string& name) {
  // The first name given to an address stays, since emplace does not replace an entry; a null
  // address gets no name.
  if (!name.empty() && address) pointerNames.emplace(address, name);
  Emit(sPointer, address);
}

void Generator::EmitFunction(FunctionDef& definition) {
  QueueFunction(&definition);
  pointerNames.emplace(reinterpret_cast<uint64_t>(&definition), definition.name);
  Emit(sFunction, reinterpret_cast<uint64_t>(&definition));
}

int32_t Generator::NewLabel() {
  // The counter starts at -1, so the first label is 0.
  ++labelCounter;
  Emit(sNewLabel, static_cast<uint64_t>(labelCounter));
  return labelCounter;
}

// Returns a slot number, not an offset. Reused cells get a new slot number, so older records stay
// as they were. The size is in bytes, and a negative one counts as zero.
int32_t Generator::AllocLocal(int32_t size, bool temporary) {
  if (size < 0) size = 0;
  int32_t offset = -1;
  const int32_t cells = static_cast<int32_t>(freeCells_.size());
  // Sizes that are not whole 4-byte cells skip the search and extend the frame, as do requests
  // larger than the total free space.
  if (size >= 4 && size % 4 == 0 && freeCellCount_ * 4 >= size) {
    // First fit over runs of free cells; the search starts at the lowest cell that may be free.
    int32_t runStart = -1, seen = 0, firstSeen = -1;
    for (int32_t cell = firstFreeCell_; cell < cells; ++cell) {
      if (!freeCells_[cell]) {
        if (seen == freeCellCount_) break;  // no free cell lies further on
        runStart = -1;
        continue;
      }
      if (seen++ == 0) firstSeen = cell;
      if (runStart < 0) runStart = cell;
      // For 8 bytes with cells 2, 5 and 6 free, cell 2 alone is too short and the used cell 3 ends
      // its run; cells 5 and 6 complete one, giving offset 20.
      if ((cell - runStart + 1) * 4 == size) {
        offset = runStart * 4;
        break;
      }
    }
    // Every cell before the first free one is used: later searches start there.
    if (firstSeen >= 0) firstFreeCell_ = firstSeen;
  }
  if (offset >= 0) {
    for (int32_t cell = offset / 4; cell < (offset + size) / 4; ++cell) freeCells_[cell] = false;
    freeCellCount_ -= size / 4;
    if (offset / 4 == firstFreeCell_) firstFreeCell_ = (offset + size) / 4;
  } else {
    offset = frameSize;
    frameSize += size;
    // The new cells are marked as used, because they belong to the slot being made.
    freeCells_.resize(static_cast<size_t>(frameSize / 4), false);
  }
  const auto slot = static_cast<int32_t>(slotRecords.size());
  slotOffsets.push_back(offset);
  slotRecords.push_back(LocalSlot{offset + size, size, scopeDepth, static_cast<uint8_t>(temporary ? 1 : 0)});
  (temporary ? tempLocals_ : scopeLocals_).push_back(slot);
  return slot;
}

void Generator::FreeSlot(int32_t slot) {
  const LocalSlot& record = slotRecords[static_cast<size_t>(slot)];
  const int32_t start = record.endOffset - record.size;
  // Only whole aligned cells are handed out again, so no freed cell overlaps a live slot.
  if (record.size < 4 || record.size % 4 != 0 || start % 4 != 0) return;
  for (int32_t cell = start / 4; cell < record.endOffset / 4; ++cell)
    if (cell < static_cast<int32_t>(freeCells_.size()) && !freeCells_[cell]) {
      // Cells that are already free are skipped above, which keeps the count equal to the number
      // of free cells that AllocLocal's search relies on.
      freeCells_[cell] = true;
      ++freeCellCount_;
    }
  firstFreeCell_ = std::min(firstFreeCell_, start / 4);
}

void Generator::FreeLocals(int32_t mode) {
  if (mode == 1) {
    for (int32_t slot : tempLocals_) FreeSlot(slot);
    tempLocals_.clear();
    return;
  }
  // Named slots are kept in allocation order, so the deepest scope's slots are at the back and the
  // loop stops at the first slot that is still in scope.
  while (!scopeLocals_.empty() && slotRecords[static_cast<size_t>(scopeLocals_.back())].scopeDepth > scopeDepth) {
    FreeSlot(scopeLocals_.back());
    scopeLocals_.pop_back();
  }
}

void Generator::MarkConditionalUsed() {
  if (!openConditionals_.empty()) flagBitsUsed[static_cast<size_t>(openConditionals_.back())] = true;
}

int32_t Generator::AllocLocalWithRelease(int32_t size, uint64_t release, bool byAddress) {
  const int32_t slot = AllocLocal(size, false);
  // A zero routine means that nothing needs releasing, so the slot is allocated without a release
  // op.
  if (release) {
    MarkConditionalUsed();
    Emit3(sScopeRelease, static_cast<uint64_t>(slot), release, byAddress ? 1 : 0);
  }
  return slot;
}

int32_t Generator::AllocTempWithRelease(int32_t size, uint64_t release, bool byAddress) {
  const int32_t slot = AllocLocal(size, true);
  if (release) {
    MarkConditionalUsed();
    Emit3(sTempRelease, static_cast<uint64_t>(slot), release, byAddress ? 1 : 0);
  }
  return slot;
}

int32_t Generator::AllocTypedLocal(const bpType& type) {
  // A reference is held as an 8-byte address and does not own its target, so no release is
  // recorded.
  if (type.isRef) return AllocLocal(8, false);
  return AllocLocalWithRelease(SlotSize(type), ReleaseRoutine(type, false, false), ReleasedByAddress(type));
}

int32_t Generator::AllocTypedTemp(const bpType& type) {
  if (type.isRef) return AllocLocal(8, true);
  return AllocTempWithRelease(SlotSize(type), ReleaseRoutine(type, false, false), ReleasedByAddress(type));
}

void Generator::EnterScope() {
  EmitOp(sEnterScope);
  ++scopeDepth;
}

void Generator::LeaveScope() {
  EmitOp(sLeaveScope);
  // The depth must drop first: FreeLocals(0) frees slots deeper than the current depth, so slots
  // of the scope just left would otherwise stay taken.
  --scopeDepth;
  FreeLocals(0);
}

void Generator::EndStatement() {
  EmitOp(sEndStatement);
  FreeLocals(1);
}

void Generator::BeginRegion() {
  const bool outermost = regionGroups_.empty();
  const auto group = static_cast<int32_t>(flagGroups.size());
  // Nested regions share the outermost region's group. If two groups exist already, the outermost
  // region takes index 2, and a region inside it records 2 again without clearing flags.
  regionGroups_.push_back(outermost ? group : regionGroups_.back());
  if (outermost) {
    Emit(sClearCondFlags, static_cast<uint64_t>(group));
    flagGroups.emplace_back();
  }
  regionBits_.push_back(true);
}

void Generator::EndRegion() {
  if (!regionGroups_.empty()) regionGroups_.pop_back();
  const int32_t slot = AllocLocal(8, false);
  Emit(sSaveLocal8, static_cast<uint64_t>(slot));
  // The entry pushed by the constructor stays at the bottom.
  if (regionBits_.size() > 1) regionBits_.pop_back();
  Emit(sLoadLocal8, static_cast<uint64_t>(slot));
}

void Generator::BeginConditional() {
  EmitOp(sBeginCond);
  // Bit numbers double as indexes into flagBitsUsed, so both must grow together here.
  const int32_t bit = flagBitCount_++;
  if (flagGroups.empty()) flagGroups.emplace_back();
  flagGroups.back().push_back(bit);
  openConditionals_.push_back(bit);
  flagBitsUsed.push_back(false);
}

void Generator::EndConditional() {
  EmitOp(sEndCond);
  if (!openConditionals_.empty()) openConditionals_.pop_back();
}

void Generator::ReleaseAtStatementEnd() {
  // A named slot rather than a temporary, so the FreeLocals(1) in EndStatement does not hand its
  // cells out again.
  const int32_t slot = AllocLocal(8, false);
  MarkConditionalUsed();
  Emit(sReleaseAtEnd, static_cast<uint64_t>(slot));
}

void Generator::LoadLocalOf(const bpType& type, int32_t local) {
  // An inline struct is represented by its address; a reference to one already is an address and
  // is loaded as 8 bytes.
  if (type.IsInlineStruct() && !type.isRef) Emit(sLoadLocalPtr, static_cast<uint64_t>(local));
  else Emit(IsFourByte(type) ? sLoadLocal4 : sLoadLocal8, static_cast<uint64_t>(local));
}

void Generator::SaveLocalOf(const bpType& type, int32_t local) {
  Emit(IsFourByte(type) ? sSaveLocal4 : sSaveLocal8, static_cast<uint64_t>(local));
}

void Generator::EmitParameters(const bpType& returnType, const std::vector<const bpType*>& parameters, bool method) {
  uint64_t base = 1;
  hiddenLocals = 0;
  if (returnType.IsInlineStruct() && !returnType.isRef) {
    hiddenLocals = 1;
    // The hidden result local is allocated ahead of the parameters, so it shifts their slot
    // numbers by one. GenerateVarStore adds hiddenLocals to make up for this.
    Emit2(sParam8, static_cast<uint64_t>(AllocLocal(8, false)), 0);
    base = 2;
  }
  isMethod = method ? 1 : 0;
  uint64_t other = 0;
  for (size_t index = 0; index < parameters.size(); ++index) {
    const bool four = parameters[index] && IsFourByte(*parameters[index]);
    const int32_t slot = AllocLocal(four ? 4 : 8, false);
    // Position 1 marks a method's object. Other parameters advance by 8 whatever their width: 16,
    // 24 and so on, or from 24 when a hidden result comes first.
    const uint64_t position = method && index == 0 ? 1 : 8 * (other++ + base + 1);
    Emit2(four ? sParam4 : sParam8, static_cast<uint64_t>(slot), position);
  }
}

void Generator::QueueFunction(FunctionDef* definition) {
  if (!definition) return;
  // Constructors and the kinds numbered after them are queued through their owning class instead
  // of one by one.
  if (definition->ownerClass && definition->functionKind >= kConstructorFunction) {
    QueueClass(definition->ownerClass);
    return;
  }
  if (std::find(pendingFunctions.begin(), pendingFunctions.end(), definition) == pendingFunctions.end())
    pendingFunctions.push_back(definition);
}

void Generator::QueueClass(ClassDef* definition) {
  if (definition && std::find(pendingClasses.begin(), pendingClasses.end(), definition) == pendingClasses.end())
    pendingClasses.push_back(definition);
}
