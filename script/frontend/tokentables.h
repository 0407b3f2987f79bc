// The process-wide facts about the tokens of the last parse: the type built for each type-name
// token and the name node resolved for each identifier. The language service empties both
// before a parse; only the parsing thread touches them.
#pragma once

#include "script/ast/bp_type.h"
#include "script/frontend/tokenindexmap.h"

class VarNode;

/// Written by the tree creator for the name token of every type it builds (without "ref").
TokenIndexMap<bpType>& TokenTypeTable();
/// Written by the type check for every identifier it resolves; the nodes are not owned.
TokenIndexMap<VarNode*>& TokenSymbolTable();
