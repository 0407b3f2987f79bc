// Diagnostics of a check run.
#include "script/ast/variables_stack.h"

#include "script/ast/node.h"

void VariablesStack::AddError(const std::string& message, const INode* node) {
  SourceRange range{0, 0};
  if (node) range = node->range;
  errors.push_back(CompileError{message, 1, range});
}

void VariablesStack::AddWarning(const std::string& message, const INode& node) {
  errors.push_back(CompileError{message, 0, node.range});
}
