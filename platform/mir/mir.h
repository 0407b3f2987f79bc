// The JIT layer that compiled script code is built with: modules of functions, prototypes,
// imports, forwards and zeroed blocks, linked by name and handed out as native-callable
// addresses. Functions become machine code, or run in an interpreter behind a libffi closure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

/// Value types. The numbers are part of the interface: "undefined" (no result) is 12.
enum MIR_type_t : uint8_t {
  MIR_T_I8, MIR_T_U8, MIR_T_I16, MIR_T_U16, MIR_T_I32, MIR_T_U32, MIR_T_I64, MIR_T_U64,
  MIR_T_F, MIR_T_D, MIR_T_LD, MIR_T_P, MIR_T_UNDEF, MIR_T_BOUND
};

/// Instruction codes. The numbers are part of the interface: native descriptor tables hold
/// them, compares run from 68 (eq) to 105 (ldge) and each compare's branch is its code + 43.
/// Codes without a name are reserved and refused (the long-double forms among them).
/// "s" forms work on the low 32 bits and sign-extend their result; f/d forms on float/double.
enum MIR_insn_code_t : unsigned {
  MIR_MOV = 0, MIR_FMOV, MIR_DMOV,
  MIR_I2F, MIR_I2D, MIR_F2I, MIR_D2I, MIR_F2D, MIR_D2F,
  MIR_NEG, MIR_NEGS, MIR_FNEG, MIR_DNEG,
  MIR_ADD, MIR_ADDS, MIR_FADD, MIR_DADD,
  MIR_SUB, MIR_SUBS, MIR_FSUB, MIR_DSUB,
  MIR_MUL, MIR_MULS, MIR_FMUL, MIR_DMUL,
  MIR_DIV, MIR_DIVS, MIR_FDIV, MIR_DDIV,
  MIR_MOD, MIR_MODS,
  MIR_AND, MIR_ANDS, MIR_OR, MIR_ORS, MIR_XOR, MIR_XORS,
  MIR_LSH, MIR_LSHS, MIR_RSH, MIR_RSHS,
  // Compares: result 1 or 0.
  MIR_EQ = 68, MIR_EQS, MIR_FEQ, MIR_DEQ, MIR_LDEQ,
  MIR_NE, MIR_NES, MIR_FNE, MIR_DNE, MIR_LDNE,
  MIR_LT, MIR_LTS, MIR_ULT, MIR_ULTS, MIR_FLT, MIR_DLT, MIR_LDLT,
  MIR_LE, MIR_LES, MIR_ULE, MIR_ULES, MIR_FLE, MIR_DLE, MIR_LDLE,
  MIR_GT, MIR_GTS, MIR_UGT, MIR_UGTS, MIR_FGT, MIR_DGT, MIR_LDGT,
  MIR_GE, MIR_GES, MIR_UGE, MIR_UGES, MIR_FGE, MIR_DGE, MIR_LDGE,
  // Jumps: label first.
  MIR_JMP = 106, MIR_BT = 107, MIR_BF = 109,
  MIR_BEQ = 111, MIR_BEQS, MIR_FBEQ, MIR_DBEQ, MIR_LDBEQ,
  MIR_BNE, MIR_BNES, MIR_FBNE, MIR_DBNE, MIR_LDBNE,
  MIR_BLT, MIR_BLTS, MIR_UBLT, MIR_UBLTS, MIR_FBLT, MIR_DBLT, MIR_LDBLT,
  MIR_BLE, MIR_BLES, MIR_UBLE, MIR_UBLES, MIR_FBLE, MIR_DBLE, MIR_LDBLE,
  MIR_BGT, MIR_BGTS, MIR_UBGT, MIR_UBGTS, MIR_FBGT, MIR_DBGT, MIR_LDBGT,
  MIR_BGE, MIR_BGES, MIR_UBGE, MIR_UBGES, MIR_FBGE, MIR_DBGE, MIR_LDBGE,
  /// call proto, callee, [result], args...
  MIR_CALL = 149,
  /// ret [value]
  MIR_RET,
  /// alloca address, size: a zeroed block that lives until the function returns.
  MIR_ALLOCA,
  MIR_LABEL,
  MIR_INSN_BOUND
};
static_assert(MIR_LDGE == 105 && MIR_BEQ == MIR_EQ + 43 && MIR_LDBGE == MIR_LDGE + 43);

using MIR_reg_t = uint32_t;  // 1, 2, 3 ... per function in creation order, arguments first; 0 none
using MIR_disp_t = int64_t;
using MIR_scale_t = uint8_t;

struct MIR_context;
struct MIR_module;
struct MIR_item;
struct MIR_insn;
using MIR_context_t = MIR_context*;
using MIR_module_t = MIR_module*;
using MIR_item_t = MIR_item*;
using MIR_insn_t = MIR_insn*;
using MIR_label_t = MIR_insn*;

enum MIR_op_mode_t : uint8_t {
  MIR_OP_UNDEF = 0, MIR_OP_REG, MIR_OP_INT, MIR_OP_FLOAT, MIR_OP_DOUBLE, MIR_OP_REF, MIR_OP_MEM,
  MIR_OP_LABEL
};

struct MIR_mem_t {
  MIR_type_t type;
  MIR_scale_t scale;
  MIR_reg_t base, index;  // 0: none
  MIR_disp_t disp;
};

/// An operand; value-initialised it is "undefined" (mode 0).
struct MIR_op_t {
  MIR_op_mode_t mode;
  union {
    MIR_reg_t reg;
    int64_t i;
    float f;
    double d;
    MIR_item_t ref;
    MIR_mem_t mem;
    MIR_label_t label;
  } u;
};

/// An instruction; its operands may be changed until the module is linked (a growing frame
/// size in an alloca).
struct MIR_insn {
  MIR_insn_code_t code;
  std::vector<MIR_op_t> ops;
  MIR_item_t owner = nullptr;  // the function it was appended to
};

struct MIR_var_t {
  MIR_type_t type;
  const char* name;
};

/// Receives each message about malformed input; the module it concerns is refused.
using MIR_error_func_t = void (*)(const char* message);
/// Raises a run-time error of running code (division by zero, stack overflow ...); meant not
/// to return but to throw the caller's own error type.
using MIR_run_error_func_t = void (*)(const char* message);
/// Called between two steps of running code once every kMIRStepsPerCheck steps, for a bound
/// on how long the code may run: it returns, or raises the caller's own error type.
using MIR_step_func_t = void (*)();
constexpr uint32_t kMIRStepsPerCheck = 4096;
/// Address of a native by name, or null.
using MIR_import_resolver_t = void* (*)(const char* name);

/// Thrown for a run-time error when no handler is installed or the installed one returns.
struct MIR_run_error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// How a context runs its functions: compiled to machine code when linked, or interpreted.
enum MIR_gen_mode_t : uint8_t { MIR_GEN_INTERPRETED, MIR_GEN_NATIVE };

MIR_context_t MIR_init();
/// Before the first link; the default is interpreted.
void MIR_set_gen_mode(MIR_context_t ctx, MIR_gen_mode_t mode);
/// Frees every module, item and handed-out address.
void MIR_finish(MIR_context_t ctx);
/// Default: the message goes to stderr.
void MIR_set_error_func(MIR_context_t ctx, MIR_error_func_t func);
void MIR_set_run_error_func(MIR_context_t ctx, MIR_run_error_func_t func);
/// Default: none.
void MIR_set_step_func(MIR_context_t ctx, MIR_step_func_t func);

MIR_module_t MIR_new_module(MIR_context_t ctx, const char* name);
void MIR_finish_module(MIR_context_t ctx);
void MIR_load_module(MIR_context_t ctx, MIR_module_t module);
/// Resolves, checks and prepares every loaded module. A module with malformed input is
/// refused: each fault is reported, naming the function, the instruction and the counts, and
/// none of its functions gets an address. set_interface is unused (null).
void MIR_link(MIR_context_t ctx, void (*set_interface)(MIR_context_t, MIR_item_t),
              MIR_import_resolver_t resolver);
void MIR_gen_init(MIR_context_t ctx);
void MIR_gen_set_optimize_level(MIR_context_t ctx, unsigned level);
/// The native-callable address of a linked function; null for a refused module.
void* MIR_gen(MIR_context_t ctx, MIR_item_t func);

/// At most one result.
MIR_item_t MIR_new_func_arr(MIR_context_t ctx, const char* name, size_t nres,
                            const MIR_type_t* res_types, size_t nargs, const MIR_var_t* vars);
MIR_item_t MIR_new_proto_arr(MIR_context_t ctx, const char* name, size_t nres,
                             const MIR_type_t* res_types, size_t nargs, const MIR_var_t* vars);
MIR_item_t MIR_new_import(MIR_context_t ctx, const char* name);
/// Stands for a function or block defined later under the name (this module first).
MIR_item_t MIR_new_forward(MIR_context_t ctx, const char* name);
/// A zeroed block of size bytes, 16-byte aligned.
MIR_item_t MIR_new_bss(MIR_context_t ctx, const char* name, size_t size);
/// type is MIR_T_I64, MIR_T_F or MIR_T_D.
MIR_reg_t MIR_new_func_reg(MIR_context_t ctx, MIR_item_t func, MIR_type_t type, const char* name);
void MIR_finish_func(MIR_context_t ctx);

MIR_insn_t MIR_new_insn_arr(MIR_context_t ctx, MIR_insn_code_t code, size_t nops, const MIR_op_t* ops);
/// The operands counted by the compiler rather than read blindly as C varargs; a count that
/// does not fit the instruction refuses the module at link.
template <class... TOps>
MIR_insn_t MIR_new_insn(MIR_context_t ctx, MIR_insn_code_t code, TOps... ops) {
  const MIR_op_t list[] = {ops..., MIR_op_t{}};  // one more, so that no operands is an array too
  return MIR_new_insn_arr(ctx, code, sizeof...(ops), list);
}
/// At most nops of the operands given.
template <class... TOps>
MIR_insn_t MIR_new_ret_insn(MIR_context_t ctx, size_t nops, TOps... ops) {
  const MIR_op_t list[] = {ops..., MIR_op_t{}};
  return MIR_new_insn_arr(ctx, MIR_RET, nops < sizeof...(ops) ? nops : sizeof...(ops), list);
}
MIR_label_t MIR_new_label(MIR_context_t ctx);
void MIR_append_insn(MIR_context_t ctx, MIR_item_t func, MIR_insn_t insn);
void MIR_insert_insn_before(MIR_context_t ctx, MIR_item_t func, MIR_insn_t before, MIR_insn_t insn);

MIR_op_t MIR_new_reg_op(MIR_context_t ctx, MIR_reg_t reg);
MIR_op_t MIR_new_int_op(MIR_context_t ctx, int64_t value);
MIR_op_t MIR_new_float_op(MIR_context_t ctx, float value);
MIR_op_t MIR_new_double_op(MIR_context_t ctx, double value);
MIR_op_t MIR_new_ref_op(MIR_context_t ctx, MIR_item_t item);
MIR_op_t MIR_new_mem_op(MIR_context_t ctx, MIR_type_t type, MIR_disp_t disp, MIR_reg_t base,
                        MIR_reg_t index, MIR_scale_t scale);
MIR_op_t MIR_new_label_op(MIR_context_t ctx, MIR_label_t label);

/// One running call, for script stack traces (interpreted code leaves no return addresses on
/// the machine stack, and native code keeps the same record of its calls).
struct MIR_frame_t {
  void* code;      // the address MIR_gen handed out
  MIR_item_t func;
  uint32_t insn;   // index of the running instruction (the call under way, for outer frames)
  /// The machine frame of the native call that entered it (interpreted) or its own (native):
  /// frames entered after a native caller lie below that caller's frame (the stack grows down).
  const void* stack;
};
/// Innermost frame last.
size_t MIR_frame_count(MIR_context_t ctx);
MIR_frame_t MIR_frame(MIR_context_t ctx, size_t index);
const char* MIR_item_name(MIR_item_t item);
/// Steps run in this context so far: instructions, calls and returns interpreted; natively,
/// kMIRStepsPerCheck for each check, which comes at calls and backward jumps.
uint64_t MIR_steps_run(MIR_context_t ctx);
/// Instructions of a function: a frame's insn is below it.
uint32_t MIR_func_insn_count(MIR_item_t func);
