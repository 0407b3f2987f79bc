// Literals, string literals with their interpolations, local declarations and variables.
#include "script/ast/definition_nodes.h"
#include "script/ast/literal_nodes.h"
#include "script/ast/stackcode/node_code.h"
#include "script/ast/stackcode/stack_routines.h"
#include "script/ast/stackcode/type_facts.h"
#include "script/ast/statement_nodes.h"
#include "script/ast/variable_nodes.h"

#include <cstring>

namespace {

// Generates code for literals, interpolated strings, and the declaration, reading and writing of
// variables. Most paths leave a value or an address in the accumulator and then pass it to
// DeliverValue, which takes it to the requested destination. A declaration stores its slot number
// in the variable's node, and later reads and writes find the local through that number, so the
// declaration has to be generated first. String literals are built in place by a chain of runtime
// calls on one string.
uint64_t FloatBits(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Copies the representation instead of converting the number: 1.0 becomes 0x3FF0000000000000,
// where a cast would give 1.
uint64_t DoubleBits(double value) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

void Deliver(Generator& generator, const bpType& type, const ValueDest& destination) {
  DeliverValue(generator, false, &type, destination, 0, -1);
}

}  // namespace

void GenerateLiteral(Generator& generator, INode* node, const ValueDest& destination) {
  // Integer literals consult this to take on the type the caller wants; without a destination type
  // it is void and they stay integers.
  const uint8_t wanted = destination.type ? destination.type->kind : uint8_t{kVoidKind};
  switch (node->kind) {
    case kBoolNode:
      generator.Emit(sValue, static_cast<BoolNode*>(node)->value);
      return Deliver(generator, BoolType, destination);
    case kIntNode: {
      auto* number = static_cast<IntNode*>(node);
      // A literal flagged as float stays a float even where a double is wanted; it is then
      // delivered as FloatType.
      if (number->isFloat || wanted == kFloatKind) {
        generator.Emit(sBits, FloatBits(static_cast<float>(number->value)));
        return Deliver(generator, FloatType, destination);
      }
      if (wanted == kDoubleKind) {
        // The conversion happens at generation time: 3 wanted as a double is emitted as
        // 0x4008000000000000.
        generator.Emit(sBits, DoubleBits(number->value));
        return Deliver(generator, DoubleType, destination);
      }
      // Going through int64_t carries the sign into the upper half, so -1 becomes 64 one bits.
      generator.Emit(sValue, static_cast<uint64_t>(static_cast<int64_t>(number->value)));
      return Deliver(generator, IntType, destination);
    }
    case kCharNode:
      generator.Emit(sValue, static_cast<uint64_t>(static_cast<CharNode*>(node)->value));
      return Deliver(generator, CharType, destination);
    case kFloatNode:
      generator.Emit(sBits, FloatBits(static_cast<FloatNode*>(node)->value));
      return Deliver(generator, FloatType, destination);
    case kDoubleNode:
      generator.Emit(sBits, DoubleBits(static_cast<DoubleNode*>(node)->value));
      return Deliver(generator, DoubleType, destination);
    case kInt64Node:
      generator.Emit(sBits, static_cast<uint64_t>(static_cast<Int64Node*>(node)->value));
      return Deliver(generator, LongType, destination);
    case kNullNode:
      generator.Emit(sPointer, 0);
      return DeliverValue(generator, destination.isInline, &NullType, destination, 0, -1);
    case kDefaultNode: {
      auto* value = static_cast<DefaultNode*>(node);
      // A lowered form replaces the default value altogether; only without one are zero bits
      // delivered as the node's type.
      if (value->lowered) return GenerateNode(generator, value->lowered.get(), nullptr, destination);
      generator.Emit(sBits, 0);
      return Deliver(generator, value->type, destination);
    }
    default: return;
  }
}

void GenerateStringLiteral(Generator& generator, INode* node, const ValueDest& destination) {
  auto& literal = static_cast<StringNode&>(*node);
  const bool wide = literal.isWide;
  generator.EmitOp(sBeginCall);
  const uint64_t cleanUp = StackRoutineWord(wide ? EStackRoutine::WideStringCleanUp : EStackRoutine::StringCleanUp);
  // The slot returned here is passed to the append calls below, so that they extend the same
  // string instead of starting another.
  const int32_t temporary = PushDestinationAddress(generator, true, 24, cleanUp, destination);
  // The code embeds the address of the node's own text, so the node must outlive the code and its
  // text must not change.
  generator.EmitPointer(reinterpret_cast<uint64_t>(literal.text.c_str()), "\"" + literal.text + "\"");
  generator.EmitOp(sPush);
  const EStackRoutine make = wide ? EStackRoutine::MakeWideStringFromText : EStackRoutine::MakeStringFromText;
  // EmitCallEnd records no name for its operand, so the routine is named here for listings.
  generator.pointerNames.emplace(StackRoutineWord(make), StackRoutineName(make));
  generator.EmitCallEnd(sCall, StackRoutineWord(make), 0);
  for (NodePtr& part : literal.parts) {
    if (!part) continue;
    generator.EmitOp(sBeginCall);
    PushDestinationAddress(generator, true, 24, cleanUp, destination, temporary);
    EStackRoutine append;
    // Plain text is appended straight from its characters. Other parts, including strings with
    // parts of their own, are first generated as a string value. A literal with one expression and
    // one plain text part thus makes one creating call and two appending calls.
    if (part->kind == kStringNode && static_cast<StringNode&>(*part).parts.empty()) {
      const std::string& text = static_cast<StringNode&>(*part).text;
      generator.EmitPointer(reinterpret_cast<uint64_t>(text.c_str()), "\"" + text + "\"");
      append = wide ? EStackRoutine::AppendTextToWideString : EStackRoutine::AppendTextToString;
    } else {
      GenerateNode(generator, part.get(), nullptr, AccumulatorOf(&StringType));
      append = wide ? EStackRoutine::WideStringAppend : EStackRoutine::StringAppend;
    }
    generator.EmitOp(sPush);
    // Emitted after the last push, so it falls in the call's final sequence and supplies the
    // callee for sCallValue.
    generator.EmitPointer(StackRoutineWord(append), StackRoutineName(append));
    generator.EmitCallEnd(sCallValue, 0);
  }
  // A string wanted as a value is the temporary's address, not what the last routine left.
  if (temporary >= 0) generator.Emit(sLoadLocalPtr, static_cast<uint64_t>(temporary));
}

void GenerateVarDef(Generator& generator, INode* node) {
  auto& variable = static_cast<VarDefNode&>(*node);
  const bpType type = variable.type ? *variable.type : VoidType;
  const bool weak = variable.referenceMode == 2;
  // A ref local borrows what it names: it neither counts nor releases it.
  const int32_t slot =
      type.isRef ? generator.AllocLocal(8, false)
                 : generator.AllocLocalWithRelease(SlotSize(type), ReleaseRoutine(type, false, weak), ReleasedByAddress(type));
  // Set before the initializer is generated, so code that refers to the variable from here on
  // finds its slot.
  variable.localIndex = slot;
  ValueDest destination = LocalOf(&type, slot);
  if (variable.initializer) GenerateNode(generator, variable.initializer.get(), nullptr, destination);
  else EmitDefaultInit(generator, type, destination);
  // Taken once the value is in place, this count balances the release recorded with the slot; a
  // weak variable uses the weak form on both sides.
  if (type.IsRefCounted() && !type.isRef) generator.EmitOp(weak ? sIncrefWeak : sIncref);
}

void GenerateVarRead(Generator& generator, INode* node, INode* context, const ValueDest& destination) {
  auto& name = static_cast<VarNode&>(*node);
  // The order of the cases matters: globals, loop variables and locals are settled before the void
  // test, so that test applies to names bound to none of them.
  if (name.member) return GenerateNode(generator, name.member.get(), context, destination);
  if (name.globalAddress) {
    if (name.type.kind == kFuncPtrKind) RegisterNativeSignature(name.globalAddress, &name.type);
    generator.EmitPointer(name.globalAddress, name.name);
  } else if (name.bindingNode && name.bindingNode->kind == kForeachNode) {
    const bpType& element = name.type;
    // LoopOf creates an entry with slot -1 for an unknown loop, so the loop must have set its slot
    // before its variable is read.
    const int32_t slot = generator.LoopOf(name.bindingNode).loopLocal;
    generator.LoadLocalOf(element, slot);
    if (element.IsInlineStruct() && !element.isRef) return;
  } else if (name.localVariable) {
    const bpType& type = name.localVariable->type ? *name.localVariable->type : VoidType;
    const int32_t slot = name.localVariable->localIndex;
    // The declared type sets the width, but a name whose own type is a reference needs the slot's
    // address instead of its content.
    if (type.IsInlineStruct() || (name.type.kind != kVoidKind && name.type.isRef))
      generator.Emit(sLoadLocalPtr, static_cast<uint64_t>(slot));
    else generator.LoadLocalOf(type, slot);
    if (name.localVariable->referenceMode == 2) generator.EmitOp(sCheckWeak);
  } else if (name.type.kind == kVoidKind) {
    return;
  } else if (name.type.kind == kTypeValueKind) {
    const void* word = name.enumDef ? static_cast<const void*>(name.enumDef) : name.typeClass;
    generator.EmitPointer(reinterpret_cast<uint64_t>(word), name.name);
  } else {
    // A parameter that is dereferenced holds an address, so 8 bytes are loaded even for a
    // four-byte type, and a second load then fetches the value at its own width. An inline struct
    // stays an address.
    const bool four = IsFourByte(name.type) && !name.dereferences;
    generator.Emit(four ? sLoadParam4 : sLoadParam8, static_cast<uint64_t>(name.parameterIndex));
    if (name.dereferences && !name.type.IsInlineStruct())
      generator.Emit(IsFourByte(name.type) ? sLoadMemOffset4 : sLoadMemOffset8, 0);
  }
  DeliverValue(generator, destination.isInline, node->GetType(), destination, 0, -1);
}

void GenerateVarStore(Generator& generator, INode* node, INode* value) {
  auto& name = static_cast<VarNode&>(*node);
  if (name.member) return GenerateStore(generator, name.member.get(), value);
  if (name.localVariable) {
    const bpType& type = name.localVariable->type ? *name.localVariable->type : VoidType;
    GenerateNode(generator, value, nullptr, AccumulatorOf(&type));
    generator.SaveLocalOf(type, name.localVariable->localIndex);
    return;
  }
  bpType plain = name.type;
  // The value to store has the referred type, so the reference mark is cleared before choosing its
  // width.
  plain.isRef = 0;
  if (name.type.isRef || name.dereferences) {
    generator.Emit(sLoadParam8, static_cast<uint64_t>(name.parameterIndex));
    // The address is set aside because generating the value overwrites the accumulator. For a
    // reference to a four-byte value the order is sLoadParam8, sSave, the value, sSaveToP4.
    generator.Emit(sSave, 0);
    GenerateNode(generator, value, nullptr, AccumulatorOf(&plain));
    generator.Emit(IsFourByte(plain) ? sSaveToP4 : sSaveToP8, 0);
    return;
  }
  GenerateNode(generator, value, nullptr, AccumulatorOf(&plain));
  // Parameters occupy the first slots after any hidden result local: parameter 0 is local 0, or
  // local 1 in a function that returns an inline struct.
  generator.SaveLocalOf(plain, name.parameterIndex + generator.hiddenLocals);
}
