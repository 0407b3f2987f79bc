// The scan of a coroutine's statement before it is moved into states: names of hoisted
// variables become their fields, closures are made ready to be lowered again, and what the
// statement holds is told.
#pragma once

#include <string>

class INode;
class VariablesStack;
struct StateMachine;
struct bpType;

struct StatementScan {
  bool hasSuspension = false;  ///< a suspension point anywhere inside
  bool hasContinue = false;    ///< a continue statement anywhere inside
};

/// The HoistingVisitor applied to the statement, whose parent is the given block.
StatementScan ScanStatement(INode& statement, INode* parent, VariablesStack& context, StateMachine& machine);
/// A new field of the machine's class for a variable of the name; answers the field's name,
/// "__" and the name, numbered when that is taken.
std::string HoistVariable(StateMachine& machine, const std::string& name, const bpType* type);
/// Whether the node is a call statement of a suspending engine function.
bool IsSuspendingCall(const INode& node);
