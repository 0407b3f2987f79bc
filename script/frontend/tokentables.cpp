// The two token tables, made on first use and kept to the end of the run.
#include "script/frontend/tokentables.h"

TokenIndexMap<bpType>& TokenTypeTable() {
  static TokenIndexMap<bpType> table(31);
  return table;
}

TokenIndexMap<VarNode*>& TokenSymbolTable() {
  static TokenIndexMap<VarNode*> table(31);
  return table;
}
