// The interpreter: one loop over decoded steps. Calls between interpreted functions stay in
// the loop on the context's own frame stack; native callees go through libffi.
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/mir/mir_internal.h"

namespace mir {
namespace {

// Executes decoded functions on the slot, alloca and frame stacks of the context. Run pushes a
// frame for its entry function, and a call to another interpreted function pushes one more and
// switches func, s and pc in place, so such recursion does not deepen the machine stack. Slots
// hold plain 64-bit patterns, which the small helpers view as integers, floats or doubles. MIR_RET
// pops a frame and resumes the caller, until the depth at which this Run began is reached. A
// native callee may enter Run again on the same stacks, and TUnwind puts their tops back however a
// run ends.
constexpr size_t kMaxFrames = 200000;

// The slot form of a 32-bit result: the low half sign extended, so 0xFFFFFFFF becomes 64 one bits,
// which is -1 in both widths.
inline uint64_t S32(uint64_t v) { return uint64_t(int64_t(int32_t(uint32_t(v)))); }
inline int32_t I32(uint64_t v) { return int32_t(uint32_t(v)); }
inline int64_t I64(uint64_t v) { return int64_t(v); }
inline float F(uint64_t v) { return std::bit_cast<float>(uint32_t(v)); }
inline double D(uint64_t v) { return std::bit_cast<double>(v); }
// The upper half of the slot stays zero, as LoadValue leaves it for MIR_T_F.
inline uint64_t FromF(float f) { return std::bit_cast<uint32_t>(f); }
inline uint64_t FromD(double d) { return std::bit_cast<uint64_t>(d); }

// Out of range and NaN give the lowest value, as the processor's own conversion does.
inline uint64_t ToInt(double d) {
  // Written as a negated range so that NaN, which fails both compares, lands here too. The upper
  // bound is exclusive because 2^63 itself does not fit an int64.
  if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return uint64_t(INT64_MIN);
  return uint64_t(int64_t(d));
}

// Restores the stacks when a run ends, also by an exception from a native or a run error.
struct TUnwind {
  TMachine& machine;
  size_t frames, slotTop, allocaTop;
  // Counted here and added to the machine's total when the run ends, so machine.steps lags behind
  // while a run is going on.
  uint64_t steps = 0;
  ~TUnwind() {
    machine.steps += steps;
    machine.frames.resize(frames);
    machine.slotTop = slotTop;
    machine.allocaTop = allocaTop;
  }
};

uint64_t* PushFrame(MIR_context_t ctx, TFunc& func, const void* nativeStack) {
  TMachine& m = ctx->machine;
  // Tested before anything changes: a refused push leaves the caller as the top frame.
  if (m.slotTop + func.frameSlots > TMachine::kSlots || m.frames.size() >= kMaxFrames)
    RaiseRunError(ctx, "stack overflow in " + func.item->name);
  uint64_t* slots = m.slots.get() + m.slotTop;
  m.slotTop += func.frameSlots;
  const size_t regs = func.regs.size();
  // Clears slot 0 and the registers; the constants follow them. Scratch slots keep what an earlier
  // frame left there.
  std::memset(slots, 0, (regs + 1) * sizeof(uint64_t));
  if (!func.constants.empty())
    std::memcpy(slots + regs + 1, func.constants.data(), func.constants.size() * sizeof(uint64_t));
  m.frames.push_back({&func, nullptr, slots, m.allocaTop, nullptr, nativeStack});
  return slots;
}

}  // namespace

void Run(MIR_context_t ctx, TFunc& entry, const uint64_t* args, uint64_t* result) {
  TMachine& m = ctx->machine;
  if (!m.slots) {
    m.slots.reset(new uint64_t[TMachine::kSlots]);
    m.allocaArena.reset(new uint8_t[TMachine::kAllocaBytes]);
  }
  // Made before the first PushFrame, so a stack overflow on entry is unwound as well.
  TUnwind unwind{m, m.frames.size(), m.slotTop, m.allocaTop};
  const size_t base = m.frames.size();
  const void* nativeStack = __builtin_frame_address(0);
  TFunc* func = &entry;
  uint64_t* s = PushFrame(ctx, *func, nativeStack);
  for (size_t n = 0; n < func->sig.args.size(); ++n) s[n + 1] = args[n];
  const TStep* pc = func->steps.data();
  // A run error records where it happened, for the stack trace its handler may build.
  auto fail = [&](const std::string& message) {
    // pc has already moved on, so the frame records the step after the failing one, as it does for
    // calls.
    m.frames.back().pc = pc;
    RaiseRunError(ctx, message + " in " + func->item->name);
  };
  for (;;) {
    const TStep& st = *pc++;
    ++unwind.steps;
    // The countdown belongs to the machine, not to the run: nested and later runs go on from where
    // it stands.
    if (--m.untilStepFunc == 0) {
      m.untilStepFunc = kMIRStepsPerCheck;
      if (ctx->stepFunc) {
        m.frames.back().pc = pc;
        ctx->stepFunc();
      }
    }
    switch (st.code) {
// Both operands are copied out before the result is written, so a result may share its slot with
// an operand.
#define BINARY(code, expr) case code: { uint64_t b = s[st.b], c = s[st.c]; s[st.a] = (expr); break; }
// For a branch, a is the index of the target step within the function.
#define JUMP(code, cond) case code: { uint64_t b = s[st.b], c = s[st.c]; (void)b; (void)c; if (cond) pc = func->steps.data() + st.a; break; }
      case MIR_MOV: case MIR_FMOV: case MIR_DMOV: s[st.a] = s[st.b]; break;
      case MIR_I2F: s[st.a] = FromF(float(I64(s[st.b]))); break;
      case MIR_I2D: s[st.a] = FromD(double(I64(s[st.b]))); break;
      case MIR_F2I: s[st.a] = ToInt(F(s[st.b])); break;
      case MIR_D2I: s[st.a] = ToInt(D(s[st.b])); break;
      case MIR_F2D: s[st.a] = FromD(double(F(s[st.b]))); break;
      case MIR_D2F: s[st.a] = FromF(float(D(s[st.b]))); break;
      case MIR_NEG: s[st.a] = 0 - s[st.b]; break;
      case MIR_NEGS: s[st.a] = S32(0 - s[st.b]); break;
      case MIR_FNEG: s[st.a] = FromF(-F(s[st.b])); break;
      case MIR_DNEG: s[st.a] = FromD(-D(s[st.b])); break;
      BINARY(MIR_ADD, b + c)
      BINARY(MIR_ADDS, S32(b + c))
      BINARY(MIR_FADD, FromF(F(b) + F(c)))
      BINARY(MIR_DADD, FromD(D(b) + D(c)))
      BINARY(MIR_SUB, b - c)
      BINARY(MIR_SUBS, S32(b - c))
      BINARY(MIR_FSUB, FromF(F(b) - F(c)))
      BINARY(MIR_DSUB, FromD(D(b) - D(c)))
      BINARY(MIR_MUL, b * c)
      BINARY(MIR_MULS, S32(uint32_t(b) * uint32_t(c)))
      BINARY(MIR_FMUL, FromF(F(b) * F(c)))
      BINARY(MIR_DMUL, FromD(D(b) * D(c)))
      BINARY(MIR_FDIV, FromF(F(b) / F(c)))
      BINARY(MIR_DDIV, FromD(D(b) / D(c)))
      // Division by zero would end the process in machine code; here it is a run error.
      case MIR_DIV: case MIR_MOD: {
        int64_t b = I64(s[st.b]), c = I64(s[st.c]);
        if (c == 0) fail("division by zero");
        // The lowest value divided by -1 overflows, which C++ leaves undefined: the quotient is
        // taken as b itself and the remainder as 0.
        bool wraps = c == -1 && b == INT64_MIN;
        s[st.a] = st.code == MIR_DIV ? uint64_t(wraps ? b : b / c) : uint64_t(wraps ? 0 : b % c);
        break;
      }
      case MIR_DIVS: case MIR_MODS: {
        int32_t b = I32(s[st.b]), c = I32(s[st.c]);
        if (c == 0) fail("division by zero");
        bool wraps = c == -1 && b == INT32_MIN;
        s[st.a] = uint64_t(int64_t(st.code == MIR_DIVS ? (wraps ? b : b / c) : (wraps ? 0 : b % c)));
        break;
      }
      BINARY(MIR_AND, b & c)
      BINARY(MIR_ANDS, S32(b & c))
      BINARY(MIR_OR, b | c)
      BINARY(MIR_ORS, S32(b | c))
      BINARY(MIR_XOR, b ^ c)
      BINARY(MIR_XORS, S32(b ^ c))
      // Shift counts are taken modulo the width, as the processor does.
      BINARY(MIR_LSH, b << (c & 63))
      BINARY(MIR_LSHS, S32(uint32_t(b) << (c & 31)))
      BINARY(MIR_RSH, uint64_t(I64(b) >> (c & 63)))
      BINARY(MIR_RSHS, uint64_t(int64_t(I32(b) >> (c & 31))))
// One table of orderings serves both the compares (a 0/1 result) and the branches.
// B is empty for a compare and B for its branch: MIR_FLT and MIR_FBLT, MIR_ULTS and MIR_UBLTS.
#define ORDERED(ACT, B, N, OP) \
  ACT(MIR_##B##N, I64(b) OP I64(c)) ACT(MIR_##B##N##S, I32(b) OP I32(c)) \
  ACT(MIR_F##B##N, F(b) OP F(c)) ACT(MIR_D##B##N, D(b) OP D(c))
#define UNSIGNED(ACT, B, N, OP) ACT(MIR_U##B##N, b OP c) ACT(MIR_U##B##N##S, uint32_t(b) OP uint32_t(c))
#define COMPARES(ACT, B) \
  ORDERED(ACT, B, EQ, ==) ORDERED(ACT, B, NE, !=) ORDERED(ACT, B, LT, <) ORDERED(ACT, B, LE, <=) \
  ORDERED(ACT, B, GT, >) ORDERED(ACT, B, GE, >=) UNSIGNED(ACT, B, LT, <) UNSIGNED(ACT, B, LE, <=) \
  UNSIGNED(ACT, B, GT, >) UNSIGNED(ACT, B, GE, >=)
      COMPARES(BINARY, )
      COMPARES(JUMP, B)
      JUMP(MIR_JMP, true)
      JUMP(MIR_BT, b != 0)
      JUMP(MIR_BF, b == 0)
#undef BINARY
#undef JUMP
#undef ORDERED
#undef UNSIGNED
#undef COMPARES
      case kStepLoad:
        // Addresses are summed as unsigned 64-bit values, so a negative disp works by wrapping. An
        // operand that names slot 0 adds nothing.
        s[st.a] = LoadValue(MIR_type_t(st.type), reinterpret_cast<const void*>(s[st.b] + uint64_t(st.disp) + s[st.c] * st.scale));
        break;
      case kStepStore:
        StoreValue(MIR_type_t(st.type), reinterpret_cast<void*>(s[st.b] + uint64_t(st.disp) + s[st.c] * st.scale), s[st.a]);
        break;
      case MIR_ALLOCA: {
        uint64_t size = (s[st.b] + 15) & ~uint64_t(15);
        // The size is tested before rounding counts: a request near 2^64 would round to 0 and seem
        // to fit. A request of 20 bytes takes 32.
        if (s[st.b] > TMachine::kAllocaBytes || m.allocaTop + size > TMachine::kAllocaBytes)
          fail("alloca of " + std::to_string(s[st.b]) + " bytes does not fit");
        uint8_t* block = m.allocaArena.get() + m.allocaTop;
        std::memset(block, 0, size);
        m.allocaTop += size;
        s[st.a] = reinterpret_cast<uintptr_t>(block);
        break;
      }
      case MIR_CALL: {
        const TCallSite& site = func->calls[st.a];
        TFunc* callee = site.direct;
        void* native = site.native;
        if (!callee && !native) {
          native = reinterpret_cast<void*>(s[site.calleeSlot]);
          if (!native) fail("call of the null address");
          // The lookup is repeated when the address differs or byAddress has changed since. A null
          // seenCallee is a remembered answer too: the address is native.
          if (native != site.seenAddress || site.seenEpoch != ctx->byAddressEpoch) {
            auto found = ctx->byAddress.find(native);
            site.seenAddress = native;
            site.seenCallee = found != ctx->byAddress.end() ? found->second : nullptr;
            site.seenEpoch = ctx->byAddressEpoch;
          }
          callee = site.seenCallee;
        }
        // Stored before either kind of call: MIR_RET resumes from pc and finds the result slot
        // through site.
        m.frames.back().pc = pc;
        m.frames.back().site = &site;
        if (!callee) {
          // Up to 16 arguments need no heap allocation; the vector stays empty then.
          const uint64_t* inlineArgs[16];
          std::vector<const uint64_t*> moreArgs(site.argSlots.size() > 16 ? site.argSlots.size() : 0);
          const uint64_t** argp = moreArgs.empty() ? inlineArgs : moreArgs.data();
          for (size_t n = 0; n < site.argSlots.size(); ++n) argp[n] = &s[site.argSlots[n]];
          uint64_t value = 0;
          CallNative(*site.proto, native, argp, &value);
          if (site.resultSlot) s[site.resultSlot] = value;
          break;
        }
        uint64_t* callerSlots = s;
        // The slot array does not move when a frame is pushed, so callerSlots can still be read
        // for the arguments.
        s = PushFrame(ctx, *callee, nativeStack);
        // Arguments the prototype gives beyond the callee's are dropped, missing ones are 0.
        const size_t given = std::min(site.argSlots.size(), callee->sig.args.size());
        // Cuts the value to the callee's own type: 300 passed to a MIR_T_U8 parameter arrives as
        // 44.
        for (size_t n = 0; n < given; ++n) s[n + 1] = Normalize(callee->sig.args[n], callerSlots[site.argSlots[n]]);
        func = callee;
        pc = func->steps.data();
        break;
      }
      case MIR_RET: {
        // A nonzero a says that a value is returned. It is read before the frame's slots are given
        // back.
        uint64_t value = st.a ? Normalize(func->sig.results[0], s[st.b]) : 0;
        m.slotTop = size_t(m.frames.back().slots - m.slots.get());
        m.allocaTop = m.frames.back().allocaMark;
        m.frames.pop_back();
        // The entry function itself has returned: its value goes to the caller of Run, not to a
        // slot.
        if (m.frames.size() == base) {
          if (st.a) *result = value;
          return;
        }
        TFrame& caller = m.frames.back();
        func = caller.func;
        s = caller.slots;
        pc = caller.pc;
        // Cut once more, now to the prototype's type, which may differ from the callee's result
        // type.
        if (caller.site->resultSlot) s[caller.site->resultSlot] = Normalize(caller.site->proto->results[0], value);
        break;
      }
      // kStepEnd has no case of its own and ends here.
      default:
        fail("ran past its last instruction");
    }
  }
}

}  // namespace mir
