// Local variable definitions and compiler-made temporaries: checks, copies, texts and walks.
#include "script/ast/node_copy.h"
#include "script/ast/type_checks.h"
#include "script/ast/type_resolve.h"
#include "script/ast/variable_nodes.h"
#include "script/ast/variables_stack.h"

bool VarDefNode::TypeCheck(VariablesStack& context) {
  // Declared first, so that the initialiser sees the name.
  context.DeclareLocal(*this, name);
  if (type && type->kind != kVoidKind) {
    type->Resolve(context, this);
    if (initializer) {
      ExpectedTypeScope expected(context, type.get());
      if (!initializer->TypeCheck(context)) return false;
    }
  } else {
    type.reset();  // "var": the initialiser decides
    if (initializer && !initializer->TypeCheck(context)) return false;
  }
  if (!type) {
    if (!initializer) {
      type = std::make_unique<bpType>(kVoidKind);
      return true;
    }
    const bpType* inferred = initializer->GetType();
    if (!inferred || inferred->kind == kVoidKind) {
      context.AddError("type can't be infered", this);
      return false;
    }
    type = std::make_unique<bpType>(*inferred);
    type->Resolve(context, this);
  }
  if (initializer) CheckConversion(context, type.get(), initializer->GetType(), this, false);
  return true;
}

NodePtr VarDefNode::Clone(const std::vector<std::string>& names, const std::vector<bpType>& types) const {
  auto copy = CopyOf<VarDefNode>(*this);
  copy->executable = executable;
  if (type) copy->type = std::make_unique<bpType>(SubstituteType(*type, names, types));
  copy->initializer = CloneChild(initializer, names, types);
  copy->name = name;
  copy->referenceMode = referenceMode;
  return copy;
}

std::string VarDefNode::ToString(int indentation) const {
  // A stored "var" comes back as a type of kind 0, and no variable is of type void.
  std::string text = type && type->kind != kVoidKind ? type->ToString() : std::string("var");
  text += ' ';
  text += name;
  if (initializer) text += " = " + initializer->ToString(indentation);
  return text;
}

void VarDefNode::Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) {
  callable(parent, this);
  if (initializer) initializer->Visit(this, callable);
}

bool LocalNode::TypeCheck(VariablesStack& context) {
  type.Resolve(context, this);
  return true;
}
