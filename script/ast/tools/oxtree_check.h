// oxtree check and print: a stream's definitions checked, or printed back as Orvex source.
#pragma once

#include "script/ast/check_run.h"
#include "script/ast/tree_io.h"

#include "script/ast/definition_nodes.h"

#include <functional>
#include <string>
#include <vector>

/// One report a line: severity, the line of the printed program, the message. False with the
/// reason when the check left scopes or stacks open.
struct StreamCheckHooks {
  std::function<void(const std::string&)> log;   ///< each phase step
  std::function<void(VariablesStack&)> inspect;  ///< the finished run, before it ends
  std::function<void()> registered;  ///< after the stand-in types are registered
  /// When given, each top-level block stays in the function it was checked as, kept here.
  std::vector<Owned<FunctionDef>>* topLevelFunctions = nullptr;
};
bool CheckTreeStream(TreeStream& stream, ERunOrigin origin, std::string& report, std::string& error,
                     const StreamCheckHooks& hooks = {});
/// Every record's source text, in order.
std::string PrintTreeStream(const TreeStream& stream);
