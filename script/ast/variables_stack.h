// The state of one check run; this part holds its diagnostics.
#pragma once

#include "script/ast/source_range.h"

#include <string>
#include <vector>

class INode;

class VariablesStack {
public:
  /// An error at the node's range, or at 0/0 without a node.
  void AddError(const std::string& message, const INode* node);
  /// A warning at the node's range.
  void AddWarning(const std::string& message, const INode& node);

  std::vector<CompileError> errors;  ///< in report order
};
