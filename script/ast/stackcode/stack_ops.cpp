// The operand counts and names of the stack ops.
#include "script/ast/stackcode/stack_ops.h"

namespace {

// Answers how many operand words follow an op and what the op is called, from two tables indexed
// by op number minus kFirstStackOp. Both must keep the enum's order. A reader steps over an op by
// one word plus its count: sJmpIfEq, 1032, is entry 32 with count 2, so the next op is three words
// on.
constexpr int kOperands[kLastStackOp - kFirstStackOp + 1] = {
    0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 2, 0, 0, 1, 2, 2, 1,
    2, 2, 1, 1, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 0, 3, 3, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 1};

// A name left out in the middle would still compile, shifting the later names and leaving the last
// entry null.
constexpr const char* kNames[kLastStackOp - kFirstStackOp + 1] = {
    "sRet",          "sInc",          "sDec",         "sSave",         "sRestore",        "sAllocFlags",
    "sEndFunction",  "sLoadMemOffset4", "sLoadMemOffset8", "sNewLabel", "sLabel",          "sFunction",
    "sPointer",      "sValue",        "sBits",        "sAdd",          "sSaveToP4",       "sSaveToP8",
    "sClosure",      "sSavePToE4",    "sSavePToE8",   "sPush",         "sBeginCall",      "sCallValue",
    "sCall",         "sPushThis",     "sLoadReturnBuffer", "sJmpLabel", "sJmpIfNeq",      "sJmpIfGreater",
    "sJmpIfTrue",    "sJmpIfLeq",     "sJmpIfEq",     "sJmpIfFalse",   "sJmp",            "sParam4",
    "sParam8",       "sNoCode",       "sLoadParam4",  "sLoadParam8",   "sLoadLocal4",     "sLoadLocal8",
    "sSaveLocal4",   "sSaveLocal8",   "sLoadLocalPtr", "sSetThis",     "sScopeRelease",   "sTempRelease",
    "sEnterScope",   "sLeaveScope",   "sBeginCond",   "sEndCond",      "sClearCondFlags", "sReleaseAtEnd",
    "sIncref",       "sIncrefWeak",   "sEndStatement", "sThisOffset",  "sAnd",            "sNullCheck",
    "sCheckWeak",    "sLine"};

// Both lookups need this check first, as a smaller word would wrap around in the unsigned
// subtraction.
bool IsOp(uint64_t op) { return op >= kFirstStackOp && op <= kLastStackOp; }

}  // namespace

// A 0 does not prove the word is an op; a null StackOpName tells the two apart.
int StackOpOperands(uint64_t op) { return IsOp(op) ? kOperands[op - kFirstStackOp] : 0; }

const char* StackOpName(uint64_t op) { return IsOp(op) ? kNames[op - kFirstStackOp] : nullptr; }
