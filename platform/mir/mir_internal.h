// The layer's own data: items, modules and the context, the decoded form the interpreter
// runs and the frames native code keeps. Only platform/mir and its tool include this.
#pragma once

#include <ffi.h>

#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/mir/mir.h"

namespace mir {

/// Results and arguments of a function or prototype, with the libffi description of it.
struct TSignature {
  std::vector<MIR_type_t> results;  // 0 or 1
  std::vector<MIR_type_t> args;
  std::vector<ffi_type*> ffiArgs;
  ffi_cif cif{};
  bool prepared = false;
  bool direct = false;  ///< called without libffi: see CallNative
};

/// One decoded step. Operands are slots of the frame: 0 is always 0, then the registers, the
/// constants and the scratch slots that memory operands are loaded into.
struct TStep {
  uint16_t code;  // a MIR_insn_code_t, or one of the steps below
  uint8_t type;   // memory type of loads and stores
  uint8_t scale;
  uint32_t a, b, c;
  int64_t disp;
};

enum TStepCode : uint16_t {
  kStepLoad = MIR_INSN_BOUND,  // a = mem[b + disp + c*scale]
  kStepStore,                  // mem[b + disp + c*scale] = a
  kStepEnd,                    // ran past the last instruction
};

struct TFunc;

/// A call: callee either known when decoded (direct) or read from a slot.
struct TCallSite {
  const TSignature* proto;
  TFunc* direct = nullptr;  // an interpreted callee
  void* native = nullptr;   // a native callee known at link
  uint32_t calleeSlot = 0;  // else: the callee address is in this slot
  uint32_t resultSlot = 0;  // 0: no result (or a scratch slot of a memory result)
  std::vector<uint32_t> argSlots;
  // The last address called through the slot and what it resolved to, while the address
  // table's epoch is unchanged: a virtual call site mostly calls one method.
  mutable void* seenAddress = nullptr;
  mutable TFunc* seenCallee = nullptr;
  mutable uint64_t seenEpoch = 0;
};

struct TFunc {
  TSignature sig;
  struct TReg {
    MIR_type_t type;
    std::string name;
  };
  std::vector<TReg> regs;  // register n is regs[n - 1]
  std::vector<MIR_insn_t> insns;
  // Filled at link:
  std::vector<TStep> steps;
  std::vector<uint32_t> stepInsn;  // instruction index of each step
  std::vector<uint64_t> constants;
  std::vector<TCallSite> calls;
  uint32_t frameSlots = 0;  // slot 0, registers, constants and scratch
  ffi_closure* closure = nullptr;
  void* address = nullptr;
  MIR_item_t item = nullptr;
  MIR_context_t ctx = nullptr;
};

enum class TItemKind : uint8_t { Func, Proto, Import, Forward, Bss };

}  // namespace mir

struct MIR_item {
  mir::TItemKind kind;
  std::string name;
  MIR_module_t module;
  std::unique_ptr<mir::TFunc> func;
  mir::TSignature proto;
  size_t bssSize = 0;
  std::unique_ptr<uint8_t[]> bss;
  MIR_item_t target = nullptr;  // what an import or forward was resolved to, if an item
  void* address = nullptr;      // code, block or native address once linked
};

struct MIR_module {
  std::string name;
  std::vector<std::unique_ptr<MIR_item>> items;
  bool loaded = false, linked = false, refused = false;
};

namespace mir {

/// A running call: where the caller goes on when the callee returns.
struct TFrame {
  TFunc* func;
  const TStep* pc;  // the step after the call, once the frame is a caller
  uint64_t* slots;
  size_t allocaMark;
  const TCallSite* site;  // the call this frame is making
  const void* nativeStack;  // the machine frame of the run that entered it
};

/// One running native call, written by the generated code itself: its entry pushes it, its
/// return and its unwinding pop it, and each call and failure notes the running instruction.
struct TNativeFrame {
  TFunc* func;
  uint64_t insn;
  const void* stack;  // the function's machine frame
};

/// The native code generator lives in a library of its own, loaded with dlopen when a context
/// turns native: an interpreting process never maps LLVM. The layer hands it the functions of
/// the layer it calls, so no executable exports symbols to it.
struct TJit;
struct TInsnInfo;
struct TJitLayer {
  void (*reportFault)(MIR_context_t ctx, MIR_module_t module, const std::string& message);
  void (*raiseRunError)(MIR_context_t ctx, const std::string& message);  // does not return
  const TInsnInfo& (*insnInfo)(unsigned code);
  char (*typeClass)(MIR_type_t type);
};
struct TJitModule {
  /// Compiles every function of a linked module to machine code and gives each its address;
  /// false (faults reported) when the module cannot be compiled.
  bool (*jitModule)(MIR_context_t ctx, MIR_module_t module);
};
/// The library's one exported function: takes the layer's table, gives its own.
using TJitEntry = const TJitModule* (*)(const TJitLayer* layer);
inline constexpr const char* kJitEntryName = "QuenvalineMirJit";
/// Loads the code generator for the context; false (fault reported) where it cannot be loaded.
bool LoadJit(MIR_context_t ctx);

/// The interpreter's stacks: one per context, used on the main thread only.
struct TMachine {
  static constexpr size_t kSlots = size_t(1) << 19;
  static constexpr size_t kAllocaBytes = size_t(8) << 20;
  // Allocated by the first run: a context that only builds modules needs none.
  std::unique_ptr<uint64_t[]> slots;
  size_t slotTop = 0;
  std::unique_ptr<uint8_t[]> allocaArena;
  size_t allocaTop = 0;
  std::vector<TFrame> frames;
  uint64_t steps = 0;  ///< steps run by every run so far
  uint32_t untilStepFunc = kMIRStepsPerCheck;  ///< steps before the step function is called next
  // Native code: its frames, and the lowest stack addresses it may run in, [guardLow,
  // guardLow + guardSize) being kept for the natives that report an overflow.
  static constexpr size_t kNativeFrames = size_t(1) << 20;
  std::unique_ptr<TNativeFrame[]> nativeFrames;
  uint64_t nativeDepth = 0;
  uintptr_t guardLow = 0, guardSize = 0;
};

}  // namespace mir

struct MIR_context {
  std::vector<std::unique_ptr<MIR_module>> modules;
  MIR_module_t current = nullptr;
  std::vector<MIR_module_t> unlinked;  // loaded, in load order, not yet linked
  MIR_item_t currentFunc = nullptr;
  std::vector<std::unique_ptr<MIR_insn>> insns;
  std::unordered_map<std::string, MIR_item_t> defined;  // functions and blocks of linked modules
  std::unordered_map<void*, mir::TFunc*> byAddress;
  uint64_t byAddressEpoch = 1;  // counts the changes of byAddress
  MIR_error_func_t errorFunc = nullptr;
  MIR_run_error_func_t runErrorFunc = nullptr;
  MIR_step_func_t stepFunc = nullptr;
  mir::TMachine machine;
  MIR_gen_mode_t mode = MIR_GEN_INTERPRETED;
  const mir::TJitModule* jitModule = nullptr;  // set once native mode is chosen
  std::unique_ptr<mir::TJit, void (*)(mir::TJit*)> jit{nullptr, nullptr};  // freed by the library
};

namespace mir {

/// Operand kinds of an instruction: I/F/D a result of int, float or double type, i/f/d an
/// input, L a label. Null for reserved codes; call and ret are checked apart.
struct TInsnInfo {
  const char* name;
  const char* operands;
};
const TInsnInfo& InsnInfo(unsigned code);
/// The code of an instruction name, or MIR_INSN_BOUND.
MIR_insn_code_t InsnCode(const std::string& name);
const char* TypeName(MIR_type_t type);
/// The type of a type name ("i32", "p" ...), or MIR_T_BOUND.
MIR_type_t TypeByName(const std::string& name);
/// 'i', 'f' or 'd': the class of registers and operands that hold a value of type.
char TypeClass(MIR_type_t type);

void ReportFault(MIR_context_t ctx, MIR_module_t module, const std::string& message);
[[noreturn]] void RaiseRunError(MIR_context_t ctx, const std::string& message);

/// Checks every function of a module; false (faults reported) when one is malformed.
bool VerifyModule(MIR_context_t ctx, MIR_module_t module);
/// Builds the steps of a checked function whose items are resolved.
void DecodeFunc(MIR_context_t ctx, TFunc& func);

bool PrepareSignature(TSignature& sig);
/// Creates the closure through which native code calls the function.
bool MakeClosure(MIR_context_t ctx, TFunc& func);
void FreeClosure(TFunc& func);
/// Calls a native address with slot-held arguments; the result goes to *result (if any).
void CallNative(const TSignature& sig, void* address, const uint64_t* const* args, uint64_t* result);
/// Runs an interpreted function to its return; args are slot values.
void Run(MIR_context_t ctx, TFunc& func, const uint64_t* args, uint64_t* result);
/// The slot form of a value of type read from memory (sign or zero extended), and back.
inline uint64_t LoadValue(MIR_type_t type, const void* from) {
  switch (type) {
    case MIR_T_I8: { int8_t v; std::memcpy(&v, from, 1); return uint64_t(int64_t(v)); }
    case MIR_T_U8: { uint8_t v; std::memcpy(&v, from, 1); return v; }
    case MIR_T_I16: { int16_t v; std::memcpy(&v, from, 2); return uint64_t(int64_t(v)); }
    case MIR_T_U16: { uint16_t v; std::memcpy(&v, from, 2); return v; }
    case MIR_T_I32: { int32_t v; std::memcpy(&v, from, 4); return uint64_t(int64_t(v)); }
    case MIR_T_U32:
    case MIR_T_F: { uint32_t v; std::memcpy(&v, from, 4); return v; }
    default: { uint64_t v; std::memcpy(&v, from, 8); return v; }
  }
}

inline void StoreValue(MIR_type_t type, void* to, uint64_t value) {
  switch (type) {
    case MIR_T_I8: case MIR_T_U8: std::memcpy(to, &value, 1); break;
    case MIR_T_I16: case MIR_T_U16: std::memcpy(to, &value, 2); break;
    case MIR_T_I32: case MIR_T_U32: case MIR_T_F: std::memcpy(to, &value, 4); break;
    default: std::memcpy(to, &value, 8); break;
  }
}

/// A slot value cut to type and extended again, as it arrives in an argument or result.
inline uint64_t Normalize(MIR_type_t type, uint64_t value) { return LoadValue(type, &value); }

}  // namespace mir
