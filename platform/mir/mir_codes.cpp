// Names and operand kinds of the instructions and types.
#include <array>

#include "platform/mir/mir_internal.h"

namespace mir {
namespace {

// The compares in code order; their branches follow the same order 43 codes later.
struct TCompare {
  const char* name;
  const char* branch;
  const char* operands;
};
constexpr TCompare kCompares[] = {
    {"eq", "beq", "ii"},     {"eqs", "beqs", "ii"},   {"feq", "fbeq", "ff"},   {"deq", "dbeq", "dd"},
    {nullptr, nullptr, nullptr},
    {"ne", "bne", "ii"},     {"nes", "bnes", "ii"},   {"fne", "fbne", "ff"},   {"dne", "dbne", "dd"},
    {nullptr, nullptr, nullptr},
    {"lt", "blt", "ii"},     {"lts", "blts", "ii"},   {"ult", "ublt", "ii"},   {"ults", "ublts", "ii"},
    {"flt", "fblt", "ff"},   {"dlt", "dblt", "dd"},   {nullptr, nullptr, nullptr},
    {"le", "ble", "ii"},     {"les", "bles", "ii"},   {"ule", "uble", "ii"},   {"ules", "ubles", "ii"},
    {"fle", "fble", "ff"},   {"dle", "dble", "dd"},   {nullptr, nullptr, nullptr},
    {"gt", "bgt", "ii"},     {"gts", "bgts", "ii"},   {"ugt", "ubgt", "ii"},   {"ugts", "ubgts", "ii"},
    {"fgt", "fbgt", "ff"},   {"dgt", "dbgt", "dd"},   {nullptr, nullptr, nullptr},
    {"ge", "bge", "ii"},     {"ges", "bges", "ii"},   {"uge", "ubge", "ii"},   {"uges", "ubges", "ii"},
    {"fge", "fbge", "ff"},   {"dge", "dbge", "dd"},   {nullptr, nullptr, nullptr},
};
static_assert(std::size(kCompares) == MIR_LDGE - MIR_EQ + 1);

struct TPlain {
  MIR_insn_code_t code;
  TInsnInfo info;
};
constexpr TPlain kPlain[] = {
    {MIR_MOV, {"mov", "Ii"}},     {MIR_FMOV, {"fmov", "Ff"}},   {MIR_DMOV, {"dmov", "Dd"}},
    {MIR_I2F, {"i2f", "Fi"}},     {MIR_I2D, {"i2d", "Di"}},     {MIR_F2I, {"f2i", "If"}},
    {MIR_D2I, {"d2i", "Id"}},     {MIR_F2D, {"f2d", "Df"}},     {MIR_D2F, {"d2f", "Fd"}},
    {MIR_NEG, {"neg", "Ii"}},     {MIR_NEGS, {"negs", "Ii"}},   {MIR_FNEG, {"fneg", "Ff"}},
    {MIR_DNEG, {"dneg", "Dd"}},   {MIR_ADD, {"add", "Iii"}},    {MIR_ADDS, {"adds", "Iii"}},
    {MIR_FADD, {"fadd", "Fff"}},  {MIR_DADD, {"dadd", "Ddd"}},  {MIR_SUB, {"sub", "Iii"}},
    {MIR_SUBS, {"subs", "Iii"}},  {MIR_FSUB, {"fsub", "Fff"}},  {MIR_DSUB, {"dsub", "Ddd"}},
    {MIR_MUL, {"mul", "Iii"}},    {MIR_MULS, {"muls", "Iii"}},  {MIR_FMUL, {"fmul", "Fff"}},
    {MIR_DMUL, {"dmul", "Ddd"}},  {MIR_DIV, {"div", "Iii"}},    {MIR_DIVS, {"divs", "Iii"}},
    {MIR_FDIV, {"fdiv", "Fff"}},  {MIR_DDIV, {"ddiv", "Ddd"}},  {MIR_MOD, {"mod", "Iii"}},
    {MIR_MODS, {"mods", "Iii"}},  {MIR_AND, {"and", "Iii"}},    {MIR_ANDS, {"ands", "Iii"}},
    {MIR_OR, {"or", "Iii"}},      {MIR_ORS, {"ors", "Iii"}},    {MIR_XOR, {"xor", "Iii"}},
    {MIR_XORS, {"xors", "Iii"}},  {MIR_LSH, {"lsh", "Iii"}},    {MIR_LSHS, {"lshs", "Iii"}},
    {MIR_RSH, {"rsh", "Iii"}},    {MIR_RSHS, {"rshs", "Iii"}},  {MIR_JMP, {"jmp", "L"}},
    {MIR_BT, {"bt", "Li"}},       {MIR_BF, {"bf", "Li"}},       {MIR_CALL, {"call", ""}},
    {MIR_RET, {"ret", ""}},       {MIR_ALLOCA, {"alloca", "Ii"}}, {MIR_LABEL, {"label", ""}},
};

struct TTables {
  std::array<TInsnInfo, MIR_INSN_BOUND> infos{};
  std::array<char, MIR_INSN_BOUND * 4> compareOperands{};
  std::unordered_map<std::string, MIR_insn_code_t> codes;
  TTables() {
    for (const TPlain& plain : kPlain) infos[plain.code] = plain.info;
    for (size_t n = 0; n < std::size(kCompares); ++n) {
      const TCompare& compare = kCompares[n];
      if (!compare.name) continue;
      // A compare writes its int result first; a branch takes its label first.
      char* result = &compareOperands[n * 8];
      result[0] = 'I';
      result[1] = compare.operands[0];
      result[2] = compare.operands[1];
      char* branch = result + 4;
      branch[0] = 'L';
      branch[1] = compare.operands[0];
      branch[2] = compare.operands[1];
      infos[MIR_EQ + n] = {compare.name, result};
      infos[MIR_BEQ + n] = {compare.branch, branch};
    }
    for (unsigned code = 0; code < MIR_INSN_BOUND; ++code)
      if (infos[code].name && code != MIR_LABEL) codes.emplace(infos[code].name, MIR_insn_code_t(code));
  }
};
static_assert(std::size(kCompares) * 8 <= MIR_INSN_BOUND * 4);

const TTables& Tables() {
  static const TTables tables;
  return tables;
}

constexpr const char* kTypeNames[MIR_T_BOUND] = {"i8", "u8",  "i16", "u16", "i32",  "u32", "i64",
                                                 "u64", "f", "d",   "ld",  "p",    "undef"};

}  // namespace

const TInsnInfo& InsnInfo(unsigned code) {
  static const TInsnInfo none{};
  return code < MIR_INSN_BOUND ? Tables().infos[code] : none;
}

MIR_insn_code_t InsnCode(const std::string& name) {
  auto found = Tables().codes.find(name);
  return found == Tables().codes.end() ? MIR_INSN_BOUND : found->second;
}

const char* TypeName(MIR_type_t type) { return type < MIR_T_BOUND ? kTypeNames[type] : "?"; }

MIR_type_t TypeByName(const std::string& name) {
  for (unsigned type = 0; type < MIR_T_BOUND; ++type)
    if (name == kTypeNames[type]) return MIR_type_t(type);
  return MIR_T_BOUND;
}

char TypeClass(MIR_type_t type) {
  if (type == MIR_T_F) return 'f';
  if (type == MIR_T_D) return 'd';
  if (type == MIR_T_LD || type >= MIR_T_UNDEF) return 0;
  return 'i';
}

}  // namespace mir
