// One dispatch over the node kinds; each family's code is in its own file.
#include "script/ast/stackcode/node_code.h"

#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/variable_nodes.h"

// Turns a syntax-tree node into stack code by switching on its kind and handing it to the emitter
// of its family, with short cases emitted in place. A destination travels down with the node and
// says where the value goes; variable definitions and switches are not given it. Stores enter
// through GenerateStore instead, which picks the emitter by the target's kind and passes the value
// node on ungenerated. The casts are unchecked, so a node's kind must match its real class.
void GenerateNode(Generator& generator, INode* node, INode* context, const ValueDest& destination) {
  if (!node) return;
  switch (node->kind) {
    case kBoolNode:
    case kIntNode:
    case kCharNode:
    case kFloatNode:
    case kDoubleNode:
    case kInt64Node:
    case kNullNode:
    case kDefaultNode: return GenerateLiteral(generator, node, destination);
    case kStringNode: return GenerateStringLiteral(generator, node, destination);
    case kVarDefNode: return GenerateVarDef(generator, node);
    case kVarNode: return GenerateVarRead(generator, node, context, destination);
    case kLocalNode: {
      auto& local = static_cast<LocalNode&>(*node);
      // An inline destination wants the struct's address, so the local's pointer is loaded;
      // otherwise the load is chosen by the local's type.
      if (destination.isInline) generator.Emit(sLoadLocalPtr, static_cast<uint64_t>(local.localIndex));
      else generator.LoadLocalOf(local.type, local.localIndex);
      return;
    }
    case kFunctionDefNode: return GenerateFunctionReference(generator, static_cast<FunctionDef&>(*node));
    case kIFunctionDefNode:
      // Two loads in a row need acc to hold, on entry, an address whose first word is the table
      // pointer. The second fetches the entry: slot 3 is read at byte offset 24.
      generator.Emit(sLoadMemOffset8, 0);
      generator.Emit(sLoadMemOffset8, 8 * static_cast<uint64_t>(static_cast<IFunctionDef&>(*node).slot));
      return;
    // With no overload chosen this passes null and emits nothing; unlike ChosenMember, it does not
    // fall back to the first one.
    case kOverloadNode: return GenerateNode(generator, static_cast<OverloadNode&>(*node).chosen, context, destination);
    case kFunctionCallNode: return GenerateCall(generator, node, destination);
    case kIndexNode: return GenerateMember(generator, node, context, destination);
    case kFunctionNode: return GenerateClosure(generator, node, context, destination);
    case kNewNode: {
      auto& creation = static_cast<NewNode&>(*node);
      return EmitConstruct(generator, creation.type.definition, creation.arguments, &creation.initializers, destination,
                           creation.type);
    }
    case kNewClassNode: {
      auto& creation = static_cast<NewClassNode&>(*node);
      ClassDef* definition = creation.type.definition;
      // Null for the initializers, since only the other creation node carries a list of them.
      return EmitConstruct(generator, definition, creation.arguments, nullptr, destination, creation.type);
    }
    case kBlockNode:
    case kReturnNode:
    case kBreakNode:
    case kContinueNode:
    case kWhileNode:
    case kForNode:
    case kBranchNode: return GenerateStatement(generator, node, destination);
    case kForeachNode: return GenerateForeach(generator, node, destination);
    case kSwitchNode: return GenerateSwitch(generator, node);
    case kRangeNode: return GenerateRange(generator, node, destination);
    case kAssignNode: return GenerateAssign(generator, node, destination);
    case kIsNode: return GenerateTypeTest(generator, node, destination);
    case kAsNode: return GenerateCast(generator, node, destination);
    case kTernaryNode: return GenerateConditional(generator, node, destination);
    case kOptNode: return GenerateCoalesce(generator, node, destination);
    case kArrayConstructorNode:
    case kMapConstructorNode: return GenerateCollection(generator, node, destination);
    default: return;  // the other definitions emit nothing
  }
}

// Null comes back as null, and so does a set with neither a choice nor overloads. The set keeps
// ownership of the overload returned from its list.
INode* ChosenMember(INode* member) {
  if (member && member->kind == kOverloadNode) {
    auto* set = static_cast<OverloadNode*>(member);
    if (set->chosen) return set->chosen;
    return set->overloads.empty() ? nullptr : set->overloads.front().get();
  }
  return member;
}

void GenerateStore(Generator& generator, INode* target, INode* value) {
  if (!target) return;
  switch (target->kind) {
    case kVarNode: return GenerateVarStore(generator, target, value);
    case kIndexNode: return GenerateMemberStore(generator, target, value);
    case kTernaryNode: return GenerateConditionalStore(generator, target, value);
    // A target of another kind emits nothing, and the value's code is left out with it.
    default: return;
  }
}
