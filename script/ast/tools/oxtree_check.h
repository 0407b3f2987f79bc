// oxtree check and print: a stream's definitions checked, or printed back as Orvex source.
#pragma once

#include "script/ast/check_run.h"
#include "script/ast/tree_io.h"

#include <functional>
#include <string>

/// One report a line: severity, the line of the printed program, the message. False with the
/// reason when the check left scopes or stacks open.
struct StreamCheckHooks {
  std::function<void(const std::string&)> log;   ///< each phase step
  std::function<void(VariablesStack&)> inspect;  ///< the finished run, before it ends
};
bool CheckTreeStream(TreeStream& stream, ERunOrigin origin, std::string& report, std::string& error,
                     const StreamCheckHooks& hooks = {});
/// Every record's source text, in order.
std::string PrintTreeStream(const TreeStream& stream);
