// for name in collection: the walk chosen (enumerator, array, counted, range), copies, text.
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/literal_nodes.h"
#include "script/ast/node_copy.h"
#include "script/ast/statement_nodes.h"
#include "script/ast/variables_stack.h"

namespace {

/// A member's function type: a function's own, or the first function's of a set.
const bpType* FunctionTypeOf(const INode* member) {
  if (member && member->kind == kOverloadNode) {
    for (const NodePtr& overload : static_cast<const OverloadNode*>(member)->overloads)
      if (overload && overload->kind == kFunctionDefNode) return &static_cast<const FunctionDef&>(*overload).functionType;
    return nullptr;
  }
  return member && member->kind == kFunctionDefNode ? &static_cast<const FunctionDef*>(member)->functionType : nullptr;
}

const bpType* ResultOf(const INode* member) {
  const bpType* type = FunctionTypeOf(member);
  return type && !type->templateArgs.empty() ? &type->templateArgs.back() : nullptr;
}

/// A lone "Index" takes an int (or a float) after the collection unless it is static.
bool TakesInt(const FunctionDef& function) {
  const std::vector<bpType>& types = function.functionType.templateArgs;
  const size_t parameters = function.isStatic ? 1 : 2;
  if (types.size() != parameters + 1) return false;
  const uint8_t index = types[parameters - 1].kind;
  return index == kIntKind || index == kFloatKind;
}

/// The "Index" overload taking the collection (unless static) and an int.
INode* IndexTakingInt(INode* found, NodePtr& collection) {
  if (found && found->kind == kFunctionDefNode) return TakesInt(static_cast<FunctionDef&>(*found)) ? found : nullptr;
  if (!found || found->kind != kOverloadNode) return found;
  auto& set = static_cast<OverloadNode&>(*found);
  const bool isStatic = !set.overloads.empty() && set.overloads[0] && set.overloads[0]->kind == kFunctionDefNode &&
                        static_cast<const FunctionDef&>(*set.overloads[0]).isStatic;
  NodeList arguments;
  // The collection stands in the list for the match only, and goes back to the loop after it.
  if (!isStatic) arguments.push_back(std::move(collection));
  arguments.push_back(MakeNode<IntNode>(0));
  INode* match = OverloadNode::FindExactMatch(set, arguments);
  if (!isStatic) collection = std::move(arguments[0]);
  return match;
}

}  // namespace

bool ForeachNode::TypeCheck(VariablesStack& context) {
  if (!collection) return false;
  if (!collection->TypeCheck(context)) return false;
  EnclosingStatement loop(context, this);
  elementType = collection->GetType() ? *collection->GetType() : VoidType;
  lenMember = indexMember = getEnumerator = moveNext = nullptr;
  // Only a name this loop entered leaves with it: a parameter of that name stays bound.
  bool declared = false;
  auto declare = [&](const bpType& type) { declared = context.DeclareBinding(this, type, variable) != nullptr; };
  const ClassDef* walked = elementType.definition;
  switch (elementType.kind) {
    case kStringKind:
    case kClassKind:
    case kArrayKind:
    case kTypeValueKind: {
      getEnumerator = walked ? FindMember(walked, "GetEnumerator") : nullptr;
      if (const bpType* result = ResultOf(getEnumerator)) {
        bpType enumerator = *result;
        if (!enumerator.definition) enumerator.Resolve(context, this);
        moveNext = enumerator.definition ? FindMember(enumerator.definition, "MoveNext") : nullptr;
        if (moveNext) {
          declare(enumerator);
          elementType = enumerator;
          break;
        }
      }
      if (elementType.kind == kArrayKind && walked) {
        declare(walked->elementType);
        break;
      }
      lenMember = walked ? FindMember(walked, "Len") : nullptr;
      indexMember = walked ? IndexTakingInt(FindMember(walked, "Index"), collection) : nullptr;
      const bpType* element = ResultOf(indexMember);
      if (lenMember && indexMember && element) {
        elementType = *element;
        declare(elementType);
      } else {
        context.AddError("can't enumerate: no Len or no IndexInt member", collection.get());
      }
      break;
    }
    case kRangeKind:
      declare(IntType);
      elementType = IntType;
      break;
    default: context.AddError("can't enumerate", collection.get());
  }
  CheckInBlockScope(context, body);
  if (declared) context.RemoveName(variable);
  return true;
}

NodePtr ForeachNode::Clone(const std::vector<std::string>& names, const std::vector<bpType>& types) const {
  auto copy = CopyOf<ForeachNode>(*this);
  copy->variable = variable;
  copy->collection = CloneChild(collection, names, types);
  copy->body = body ? body->Clone(names, types) : MakeNode<BlockNode>();
  return copy;
}

std::string ForeachNode::ToString(int indentation) const {
  std::string text = "for ";
  text.append(variable).append(" in ").append(collection ? collection->ToString(0) : std::string()).append("\n");
  AppendBlock(text, body, indentation, true);
  return text;
}

void ForeachNode::Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) {
  callable(parent, this);
  if (collection) collection->Visit(this, callable);
  if (body) body->Visit(this, callable);
}
