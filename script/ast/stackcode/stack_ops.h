// The stack code: a flat list of 64-bit words, each op number followed by its fixed count of
// operands. Shared by the emitter here and the bytecode assembler.
#pragma once

#include <cstdint>

enum StackOp : uint64_t {
  sRet = 1000,              ///< releases of every open scope and pending statement end, return acc
  sInc = 1001,              ///< acc + 1
  sDec = 1002,              ///< acc - 1
  sSave = 1003,             ///< P = acc (operand ignored)
  sRestore = 1004,          ///< acc = P
  sAllocFlags = 1005,       ///< the conditional-flags local, when any flag is used
  sEndFunction = 1006,      ///< as sRet, unless an sRet is just before
  sLoadMemOffset4 = 1007,   ///< acc = 4 bytes at acc + offset
  sLoadMemOffset8 = 1008,   ///< acc = 8 bytes at acc + offset
  sNewLabel = 1009,         ///< declares a label
  sLabel = 1010,            ///< places a label
  sFunction = 1011,         ///< acc = code of a script function (FunctionDef)
  sPointer = 1012,          ///< acc = value; before sCallValue a direct native call
  sValue = 1013,            ///< acc = value
  sBits = 1014,             ///< acc = value, also 0 (float and double bit patterns)
  sAdd = 1015,              ///< acc + value
  sSaveToP4 = 1016,         ///< 4 bytes at P = acc
  sSaveToP8 = 1017,         ///< 8 bytes at P = acc
  sClosure = 1018,          ///< acc = code of a function literal (FunctionNode)
  sSavePToE4 = 1019,        ///< 4 bytes at acc = P
  sSavePToE8 = 1020,        ///< 8 bytes at acc = P
  sPush = 1021,             ///< pushes acc
  sBeginCall = 1022,        ///< opens a call; operand: its push count
  sCallValue = 1023,        ///< calls acc; operand: this-flag
  sCall = 1024,             ///< calls a native address; operands: address, this-flag
  sPushThis = 1025,         ///< pushes acc as this
  sLoadReturnBuffer = 1026, ///< acc = local 0, the hidden result pointer
  sJmpLabel = 1027,         ///< jumps, releasing the scopes it leaves
  sJmpIfNeq = 1028,         ///< value, label: low 32 bits of acc differ
  sJmpIfGreater = 1029,     ///< local, label: acc > local, signed 32-bit
  sJmpIfTrue = 1030,        ///< label: acc is exactly 1
  sJmpIfLeq = 1031,         ///< local, label: acc <= local, signed 32-bit
  sJmpIfEq = 1032,          ///< value, label: low 32 bits of acc equal
  sJmpIfFalse = 1033,       ///< label: acc is 0
  sJmp = 1034,              ///< absolute code address
  sParam4 = 1035,           ///< local, position: next incoming parameter into a 4-byte local
  sParam8 = 1036,           ///< local, position: the same for 8 bytes
  sNoCode = 1037,           ///< two ignored operands
  sLoadParam4 = 1038,       ///< parameter index
  sLoadParam8 = 1039,       ///< parameter index
  sLoadLocal4 = 1040,
  sLoadLocal8 = 1041,
  sSaveLocal4 = 1042,
  sSaveLocal8 = 1043,
  sLoadLocalPtr = 1044,
  sSetThis = 1045,
  sScopeRelease = 1046,     ///< local, routine, by-address: released when its scope is left
  sTempRelease = 1047,      ///< local, routine, by-address: released after the outermost call
  sEnterScope = 1048,
  sLeaveScope = 1049,
  sBeginCond = 1050,
  sEndCond = 1051,
  sClearCondFlags = 1052,   ///< group
  sReleaseAtEnd = 1053,     ///< local: acc kept there, released at the statement end
  sIncref = 1054,
  sIncrefWeak = 1055,
  sEndStatement = 1056,
  sThisOffset = 1057,       ///< value subtracted from an incoming this
  sAnd = 1058,              ///< acc AND value
  sNullCheck = 1059,
  sCheckWeak = 1060,
  sLine = 1061,
};

inline constexpr uint64_t kFirstStackOp = 1000;
inline constexpr uint64_t kLastStackOp = 1061;

/// Operands of the op; 0 for a word that is no op (it is passed over alone).
int StackOpOperands(uint64_t op);
/// "sRet" ...; null for a word that is no op.
const char* StackOpName(uint64_t op);
