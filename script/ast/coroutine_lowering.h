// The lowering of a checked coroutine into its state-machine class.
#pragma once

#include "script/ast/node.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class BlockNode;
class ClassDef;
class FunctionDef;
class VarDefNode;
class VariablesStack;
class bpParam;

/// What the lowering of one function works on; the run owns it.
struct StateMachine {
  uint8_t needsDispatchLoop = 0;
  std::vector<VarDefNode*> hoistedLocals;  ///< not owned
  int32_t currentState = -1;
  NodeList states;  ///< BlockNodes; a state's number is its position
  std::vector<bpParam*> hoistedParameters;  ///< not owned
  ClassDef* machineClass = nullptr;

  /// Where each state's statements go: its own block, or a nested block while that is filled.
  std::vector<BlockNode*> fill;
  /// The field of each hoisted local and parameter, and every field name taken.
  std::unordered_map<const INode*, std::string> localFields;
  std::unordered_map<std::string, std::string> parameterFields;
  std::unordered_set<std::string> fieldNames;
  std::unordered_map<std::string, int32_t> nextFieldNumber;  ///< per variable name
  /// Statements taken apart: kept until the lowering ends, so that no binding names a freed node.
  NodeList dropped;
  /// Where the coroutine ends (its last state, each yield break): a marker statement and the
  /// block holding it, replaced once every field is known.
  std::vector<std::pair<BlockNode*, const INode*>> endings;
  /// Nodes already reported, so that rescans of nested blocks report each once.
  std::unordered_set<const INode*> reported;
  bool coroutineTyped = false;
};

/// The name of a declared "Coroutine" or "CoroutineVoid" return type.
bool IsCoroutineType(const bpType& type);
/// Called once a coroutine's body is checked; the state machine it makes is the function's.
void LowerCoroutine(FunctionDef& function, VariablesStack& context);
