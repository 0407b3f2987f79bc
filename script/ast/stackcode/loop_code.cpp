// Foreach over ranges, enumerators, counted collections and arrays, and the switch.
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/literal_nodes.h"
#include "script/ast/stackcode/node_code.h"
#include "script/ast/stackcode/stack_routines.h"
#include "script/ast/stackcode/type_facts.h"
#include "script/ast/statement_nodes.h"

namespace {

uint8_t MethodKind(const INode* method) {
  const bpType* type = method ? method->GetType() : nullptr;
  return type ? type->kind : uint8_t{kVoidKind};
}

const bpType& ResultOf(const INode* method) {
  const bpType* type = method ? method->GetType() : nullptr;
  return type && !type->templateArgs.empty() ? type->templateArgs.back() : VoidType;
}

/// Calls a member of the collection (or enumerator) held in the slot.
void CallOn(Generator& generator, INode* member, int32_t holder, bool holderInline, const ValueDest& destination) {
  if (member && member->kind == kFieldDefNode) {
    // A property (Len { get }): its getter on the holder.
    auto& property = static_cast<FieldDef&>(*member);
    generator.EmitOp(sBeginCall);
    generator.Emit(holderInline ? sLoadLocalPtr : sLoadLocal8, Word(holder));
    generator.EmitOp(property.hasThis ? sPushThis : sPush);
    if (property.nativeGetter) generator.EmitPointer(reinterpret_cast<uint64_t>(property.nativeGetter), property.name);
    else if (FunctionDef* getter = property.Getter()) generator.EmitFunction(*getter);
    generator.Emit(sCallValue, property.hasThis ? 1 : 0);
    return;
  }
  generator.EmitOp(sBeginCall);
  generator.Emit(holderInline ? sLoadLocalPtr : sLoadLocal8, Word(holder));
  const bool thisCall = MethodKind(member) == kMemFuncPtrKind;
  generator.EmitOp(thisCall ? sPushThis : sPush);
  GenerateNode(generator, member, nullptr, destination);
  generator.Emit(sCallValue, thisCall ? 1 : 0);
}

/// The end of a counted loop's pass: the loop ends when the counter has reached last, else
/// the counter steps by one and the loop goes back to top; then the exit and the loop's scope
/// end. Testing before the step keeps a last of the int's largest value from wrapping around.
void StepCountedLoop(Generator& generator, int32_t counter, int32_t last, int32_t top, const LoopState& state) {
  generator.Emit(sLoadLocal4, Word(last));
  generator.Emit2(sJmpIfLeq, Word(counter), Word(state.breakLabel));
  generator.Emit(sLoadLocal4, Word(counter));
  generator.EmitOp(sInc);
  generator.Emit(sSaveLocal4, Word(counter));
  generator.Emit(sJmpLabel, Word(top));
  generator.PlaceLabel(state.breakLabel);
  generator.EndStatement();
  generator.LeaveScope();
}

void RangeForm(Generator& generator, ForeachNode& loop, LoopState& state, const ValueDest& destination) {
  generator.EnterScope();
  const int32_t variable = state.loopLocal = generator.AllocLocal(4, false);
  const int32_t copy = generator.AllocLocal(16, false);
  const int32_t last = generator.AllocLocal(4, false);
  ValueDest into = LocalOf(nullptr, copy);
  into.isInline = 1;
  GenerateNode(generator, loop.collection.get(), nullptr, into);
  const int32_t top = generator.NewLabel();
  generator.EmitOp(sBeginCall);
  generator.Emit(sLoadLocalPtr, Word(copy));
  generator.EmitOp(sPush);
  generator.pointerNames.emplace(StackRoutineWord(EStackRoutine::RangeLastIndex), "RangeLastIndex");
  generator.Emit2(sCall, StackRoutineWord(EStackRoutine::RangeLastIndex), 0);
  generator.Emit(sSaveLocal4, Word(last));
  generator.Emit(sLoadLocalPtr, Word(copy));
  generator.Emit(sLoadMemOffset4, 0);
  generator.Emit(sSaveLocal4, Word(variable));
  generator.Emit2(sJmpIfGreater, Word(last), Word(state.breakLabel));
  generator.PlaceLabel(top);
  generator.EnterScope();
  GenerateNode(generator, loop.body.get(), nullptr, destination);
  generator.LeaveScope();
  generator.PlaceLabel(state.continueLabel);
  StepCountedLoop(generator, variable, last, top, state);
}

void EnumeratorForm(Generator& generator, ForeachNode& loop, LoopState& state, const ValueDest& destination) {
  INode* getEnumerator = ChosenMember(loop.getEnumerator);
  INode* moveNext = ChosenMember(loop.moveNext);
  generator.EnterScope();
  const int32_t enumerator = state.loopLocal = generator.AllocLocal(8, false);
  const int32_t collection = generator.AllocLocal(8, false);
  generator.EmitOp(sBeginCall);
  GenerateNode(generator, loop.collection.get(), nullptr, destination);
  generator.EmitOp(sIncref);
  generator.Emit(sSaveLocal8, Word(collection));
  const bool thisCall = MethodKind(getEnumerator) == kMemFuncPtrKind;
  generator.EmitOp(thisCall ? sPushThis : sPush);
  GenerateNode(generator, getEnumerator, nullptr, destination);
  generator.Emit(sCallValue, thisCall ? 1 : 0);
  generator.EmitOp(sIncref);
  generator.Emit(sSaveLocal8, Word(enumerator));
  generator.ReleaseAtStatementEnd();
  generator.EndStatement();
  const int32_t top = generator.NewLabel();
  generator.PlaceLabel(top);
  generator.PlaceLabel(state.continueLabel);
  CallOn(generator, moveNext, enumerator, false, destination);
  DeliverValue(generator, false, &BoolType, AccumulatorOf(&BoolType), kBuiltInPlace, -1);
  generator.Emit(sJmpIfFalse, Word(state.breakLabel));
  generator.EnterScope();
  GenerateNode(generator, loop.body.get(), nullptr, destination);
  generator.LeaveScope();
  generator.Emit(sJmpLabel, Word(top));
  generator.PlaceLabel(state.breakLabel);
  for (int32_t held : {enumerator, collection}) {
    generator.Emit(sLoadLocal8, Word(held));
    generator.ReleaseAtStatementEnd();
  }
  generator.LeaveScope();
}

/// Len and Index of a collection, or the length and elements of an array.
void CountedForm(Generator& generator, ForeachNode& loop, LoopState& state, const ValueDest& destination,
                 const bpType* arrayElement) {
  INode* len = ChosenMember(loop.lenMember);
  INode* index = ChosenMember(loop.indexMember);
  const bool isStatic = index && index->kind == kFunctionDefNode && static_cast<FunctionDef*>(index)->isStatic;
  const bpType element = arrayElement ? *arrayElement : ResultOf(index);
  const bpType* collectionType = loop.collection->GetType();
  const bool collectionInline = collectionType && collectionType->IsInlineStruct() && !collectionType->isRef;
  generator.EnterScope();
  const int32_t position = generator.AllocLocal(4, false);
  const int32_t start = generator.AllocLocal(4, false);
  const int32_t last = generator.AllocLocal(4, false);
  const int32_t collection = isStatic || !collectionType ? -1 : generator.AllocTypedLocal(*collectionType);
  generator.Emit(sValue, 0);
  generator.Emit(sSaveLocal4, Word(start));
  if (collection >= 0) {
    GenerateNode(generator, loop.collection.get(), nullptr, LocalOf(collectionType, collection));
    if (collectionType->IsRefCounted()) {
      generator.EmitOp(sIncref);
      generator.Emit(sSaveLocal8, Word(collection));
    }
    generator.EndStatement();
  }
  if (arrayElement) {
    generator.Emit(sLoadLocal8, Word(collection));
    generator.EmitOp(sNullCheck);
    generator.Emit(sLoadMemOffset4, 16);
  } else if (collection >= 0) {
    CallOn(generator, len, collection, collectionInline, destination);
  } else {
    generator.EmitOp(sBeginCall);
    GenerateNode(generator, len, nullptr, destination);
    generator.Emit(sCallValue, 0);
  }
  generator.EmitOp(sDec);
  generator.Emit(sSaveLocal4, Word(last));
  const int32_t top = generator.NewLabel();
  generator.Emit(sLoadLocal4, Word(start));
  generator.Emit(sSaveLocal4, Word(position));
  generator.Emit2(sJmpIfGreater, Word(last), Word(state.breakLabel));
  generator.PlaceLabel(top);
  generator.EnterScope();
  const int32_t variable = state.loopLocal = generator.AllocTypedLocal(element);
  generator.EmitOp(sBeginCall);
  PushResultAddress(generator, element, LocalOf(&element, variable));
  if (collection >= 0) {
    generator.Emit(collectionInline ? sLoadLocalPtr : sLoadLocal8, Word(collection));
    generator.EmitOp(!arrayElement && MethodKind(index) == kMemFuncPtrKind ? sPushThis : sPush);
  }
  generator.Emit(sLoadLocal4, Word(position));
  generator.EmitOp(sPush);
  if (arrayElement) generator.EmitPointer(StackRoutineWord(EStackRoutine::ArrayElement), "ArrayElement");
  else GenerateNode(generator, index, nullptr, destination);
  generator.Emit(sCallValue, !arrayElement && MethodKind(index) == kMemFuncPtrKind ? 1 : 0);
  if (arrayElement && !element.IsInlineStruct()) {
    generator.Emit(element.kind == kByteKind || IsFourByte(element) ? sLoadMemOffset4 : sLoadMemOffset8, 0);
    if (element.kind == kByteKind) generator.Emit(sAnd, 0xFF);
    if (element.IsRefCounted()) generator.EmitOp(sIncref);
  }
  if (arrayElement && element.IsInlineStruct()) {
    DeliverValue(generator, true, &element, LocalOf(&element, variable), 0, -1);
  } else if (!element.IsInlineStruct()) {
    generator.SaveLocalOf(element, variable);
  }
  generator.EndStatement();
  GenerateNode(generator, loop.body.get(), nullptr, destination);
  generator.LeaveScope();
  generator.PlaceLabel(state.continueLabel);
  generator.EndStatement();
  StepCountedLoop(generator, position, last, top, state);
}

}  // namespace

void GenerateForeach(Generator& generator, INode* node, const ValueDest& destination) {
  auto& loop = static_cast<ForeachNode&>(*node);
  LoopState& state = generator.LoopOf(node);
  state.breakLabel = generator.NewLabel();
  state.continueLabel = generator.NewLabel();
  const bpType* collectionType = loop.collection ? loop.collection->GetType() : nullptr;
  if (!collectionType) return;
  if (collectionType->kind == kRangeKind) return RangeForm(generator, loop, state, destination);
  // "GetEnumerator" alone is no enumerator: without "MoveNext" the loop takes another form.
  if (loop.getEnumerator && loop.moveNext) return EnumeratorForm(generator, loop, state, destination);
  if (loop.lenMember && loop.indexMember) return CountedForm(generator, loop, state, destination, nullptr);
  if (collectionType->kind == kArrayKind && collectionType->definition)
    return CountedForm(generator, loop, state, destination, &collectionType->definition->elementType);
}

namespace {

enum class ECaseTest { Number, Text, None };

ECaseTest CaseTest(INode* value, int32_t& number, const char*& text) {
  if (value && value->kind == kIndexNode && static_cast<IndexNode*>(value)->resolved &&
      static_cast<IndexNode*>(value)->resolved->kind == kIntNode)
    value = static_cast<IndexNode*>(value)->resolved;
  if (value && value->kind == kIntNode) {
    number = static_cast<IntNode*>(value)->value;
    return ECaseTest::Number;
  }
  if (value && value->kind == kStringNode) {
    text = static_cast<StringNode*>(value)->text.c_str();
    return ECaseTest::Text;
  }
  return ECaseTest::None;
}

void CompareText(Generator& generator, int32_t slot, const char* text) {
  generator.EmitOp(sBeginCall);
  generator.Emit(sLoadLocalPtr, Word(slot));
  generator.EmitOp(sPush);
  generator.EmitPointer(reinterpret_cast<uint64_t>(text), std::string("\"") + text + "\"");
  generator.EmitOp(sPush);
  generator.pointerNames.emplace(StackRoutineWord(EStackRoutine::StringEqualsText), "StringEqualsText");
  generator.Emit2(sCall, StackRoutineWord(EStackRoutine::StringEqualsText), 0);
  generator.Emit(sAnd, 1);
}

uint64_t CaseWord(int32_t number) { return static_cast<uint64_t>(static_cast<int64_t>(number)); }

}  // namespace

void GenerateSwitch(Generator& generator, INode* node) {
  auto& statement = static_cast<SwitchNode&>(*node);
  const bpType* type = statement.value ? statement.value->GetType() : nullptr;
  if (!type || (type->kind != kIntKind && type->kind != kEnumKind && type->kind != kStringKind)) return;
  generator.EnterScope();
  int32_t text = -1;
  if (type->kind == kStringKind) {
    text = generator.AllocLocalWithRelease(24, StackRoutineWord(EStackRoutine::StringCleanUp), true);
    ValueDest into = LocalOf(type, text);
    GenerateNode(generator, statement.value.get(), nullptr, into);
  } else {
    GenerateNode(generator, statement.value.get(), nullptr, AccumulatorOf(nullptr));
  }
  int32_t next = generator.NewLabel();
  const int32_t end = statement.endLabel = generator.NewLabel();
  const size_t cases = statement.caseBlocks.size();
  for (size_t index = 0; index < cases; ++index) {
    const bool more = index + 1 < cases || statement.defaultBlock;
    if (index > 0) {
      generator.PlaceLabel(next);
      if (more) next = generator.NewLabel();
    }
    const int32_t miss = more ? next : end;
    static const NodeList kNoValues;
    const NodeList& values = index < statement.caseValues.size() ? statement.caseValues[index] : kNoValues;
    int32_t number = 0;
    const char* literal = nullptr;
    if (values.size() == 1) {
      switch (CaseTest(values[0].get(), number, literal)) {
        case ECaseTest::Number: generator.Emit2(sJmpIfNeq, CaseWord(number), Word(miss)); break;
        case ECaseTest::Text:
          CompareText(generator, text, literal);
          generator.Emit2(sJmpIfEq, 0, Word(miss));
          break;
        case ECaseTest::None: break;
      }
    } else if (!values.empty()) {
      const int32_t match = generator.NewLabel();
      for (const NodePtr& value : values) switch (CaseTest(value.get(), number, literal)) {
          case ECaseTest::Number: generator.Emit2(sJmpIfEq, CaseWord(number), Word(match)); break;
          case ECaseTest::Text:
            CompareText(generator, text, literal);
            generator.Emit2(sJmpIfNeq, 0, Word(match));
            break;
          case ECaseTest::None: break;
        }
      generator.Emit(sJmpLabel, Word(miss));
      generator.PlaceLabel(match);
    }
    generator.EnterScope();
    GenerateNode(generator, statement.caseBlocks[index].get(), nullptr, AccumulatorOf(nullptr));
    generator.LeaveScope();
    generator.Emit(sJmpLabel, Word(end));
  }
  if (statement.defaultBlock) {
    generator.PlaceLabel(next);
    generator.EnterScope();
    GenerateNode(generator, statement.defaultBlock.get(), nullptr, AccumulatorOf(nullptr));
    generator.LeaveScope();
  }
  generator.PlaceLabel(end);
  generator.LeaveScope();
}
