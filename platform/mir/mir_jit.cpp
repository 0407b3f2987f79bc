// Native code through LLVM's ORC JIT: each linked module becomes one LLVM module, optimised and
// compiled whole on the first call of one of its functions. Registers live in stack slots that the optimiser promotes; every function
// keeps its frame record, checks the stack on entry and counts steps at calls and backward
// jumps, and pops its record again when an exception unwinds it. The only file that sees LLVM.
#include <pthread.h>
#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include <llvm/ExecutionEngine/Orc/ExecutionUtils.h>
#include <llvm/ExecutionEngine/Orc/LLJIT.h>
#include <llvm/ExecutionEngine/Orc/ThreadSafeModule.h>
#include <llvm/IR/IRBuilder.h>
#include <llvm/IR/Intrinsics.h>
#include <llvm/IR/LLVMContext.h>
#include <llvm/IR/MDBuilder.h>
#include <llvm/IR/Module.h>
#include <llvm/IR/Verifier.h>
#include <llvm/Passes/PassBuilder.h>
#include <llvm/Support/TargetSelect.h>
#include <llvm/Transforms/InstCombine/InstCombine.h>
#include <llvm/Transforms/Scalar/SimplifyCFG.h>
#include <llvm/Transforms/Utils/Mem2Reg.h>

#include "platform/mir/mir_internal.h"

namespace mir {

// Turns the functions of a linked module into machine code that follows the interpreter's rules.
// JitModule drives it: InitJit sets up the engine once per context, PlaceEntries gives the
// functions their addresses, TModuleGen::Build declares them and has a TFuncGen write each body,
// and AimEntry points the addresses at the compiled symbols. Addresses of the context, its machine
// and the functions are built into the code as constants, so these objects must stay in place
// while it can run. Through them the code shares the step countdown and frame records with the
// layer, and it calls back into NativeFail and NativeStep.
struct TJit {
  // Unmaps the entry blocks first; the engine and its code go afterwards, when the members are
  // destroyed. Function addresses handed out before are invalid from then on.
  ~TJit() {
    for (auto [block, size] : entries) munmap(block, size);
  }
  std::unique_ptr<llvm::orc::LLLazyJIT> lljit;
  // Numbers the modules, so that symbol prefixes differ: mir0, mir1 and so on.
  uint64_t modules = 0;
  // Start and length of each block of entry jumps, as munmap needs them.
  std::vector<std::pair<void*, size_t>> entries;
};

namespace {

// The context keeps this function as its deleter, because TJit is a complete type only in the
// library.
void FreeJit(TJit* jit) { delete jit; }

// The layer's functions, handed over when the library is loaded: the same for every context.
const TJitLayer* layer = nullptr;

}  // namespace

// These four give the library its own definitions of functions declared in the shared header, each
// passing the call on through the table. None may be used before the table is set.
void ReportFault(MIR_context_t ctx, MIR_module_t module, const std::string& message) { layer->reportFault(ctx, module, message); }
[[noreturn]] void RaiseRunError(MIR_context_t ctx, const std::string& message) {
  layer->raiseRunError(ctx, message);
  // Keeps the promise of noreturn even if the layer's function were to come back.
  std::abort();
}
const TInsnInfo& InsnInfo(unsigned code) { return layer->insnInfo(code); }
char TypeClass(MIR_type_t type) { return layer->typeClass(type); }

namespace {

// The values are built into generated code as integers and come back as the failure argument of
// NativeFail.
enum TFailure : uint64_t { kDivisionByZero, kNullCall, kPastEnd, kStackOverflow, kAllocaTooBig };

// Called by native code: notes where it failed and raises the run error, which unwinds it.
[[noreturn]] void NativeFail(TFunc* func, TNativeFrame* frame, uint64_t insn, uint64_t failure, uint64_t value) {
  // A stack overflow passes a null frame, since the function was refused before it had a record.
  if (frame) frame->insn = insn;
  std::string message;
  switch (failure) {
    case kDivisionByZero: message = "division by zero"; break;
    case kNullCall: message = "call of the null address"; break;
    case kPastEnd: message = "ran past its last instruction"; break;
    case kStackOverflow: message = "stack overflow"; break;
    default: message = "alloca of " + std::to_string(value) + " bytes does not fit"; break;
  }
  RaiseRunError(func->ctx, message + " in " + func->item->name);
}

// Runs when the countdown in generated code reaches zero. The whole batch is added to the total at
// once, and the countdown is reset before the step function runs, so both are in order even if
// that function throws.
void NativeStep(MIR_context_t ctx, TNativeFrame* frame, uint64_t insn) {
  frame->insn = insn;
  ctx->machine.untilStepFunc = kMIRStepsPerCheck;
  ctx->machine.steps += kMIRStepsPerCheck;
  if (ctx->stepFunc) ctx->stepFunc();
}

// The lowest addresses of the calling thread's stack, kept free for the report of an overflow
// and what the failure handler runs: a quarter of the stack, at most half a megabyte.
void FindStackGuard(TMachine& m) {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return;
  void* low = nullptr;
  size_t size = 0;
  if (pthread_attr_getstack(&attr, &low, &size) == 0 && size > 0) {
    m.guardLow = reinterpret_cast<uintptr_t>(low);
    // A stack of 1 MB keeps 256 KB free; one of 8 MB would keep 2 MB and is held to 512 KB.
    m.guardSize = std::min<size_t>(size / 4, size_t(512) << 10);
  }
  pthread_attr_destroy(&attr);
}

void Optimize(llvm::Module& module) {
  // The managers refer to one another, so LLVM wants them declared from loop to module, which
  // destroys them in the reverse order.
  llvm::LoopAnalysisManager loops;
  llvm::FunctionAnalysisManager functions;
  llvm::CGSCCAnalysisManager sccs;
  llvm::ModuleAnalysisManager modules;
  llvm::PassBuilder builder;
  builder.registerModuleAnalyses(modules);
  builder.registerCGSCCAnalyses(sccs);
  builder.registerFunctionAnalyses(functions);
  builder.registerLoopAnalyses(loops);
  // Links the four managers, which lets a function pass ask for results held at another level.
  builder.crossRegisterProxies(loops, functions, sccs, modules);
  // Registers into values, then the folds that clean up after it: most of what the full
  // pipeline gains on this code at a fraction of its compile time.
  llvm::FunctionPassManager passes;
  // Must come first: the generator reads and writes registers through memory, and the later folds
  // have little to work on until those are values.
  passes.addPass(llvm::PromotePass());
  passes.addPass(llvm::InstCombinePass());
  passes.addPass(llvm::SimplifyCFGPass());
  llvm::ModulePassManager pipeline;
  pipeline.addPass(llvm::createModuleToFunctionPassAdaptor(std::move(passes)));
  pipeline.run(module, modules);
}

// The steps that can fail come before ctx->jit is set, so after a failure the context has no
// engine and a later call starts over.
bool InitJit(MIR_context_t ctx) {
  if (ctx->jit) return true;
  llvm::InitializeNativeTarget();
  llvm::InitializeNativeTargetAsmPrinter();
  // A module is optimised and compiled on the first call of one of its functions: a program of
  // many classes starts without compiling what it never runs, and a module's functions share
  // one pass through the code generator, which costs far less than one pass each.
  auto made = llvm::orc::LLLazyJITBuilder().create();
  if (!made) {
    ReportFault(ctx, nullptr, "no native code generator: " + llvm::toString(made.takeError()));
    return false;
  }
  auto jit = std::unique_ptr<TJit>(new TJit{std::move(*made), 0, {}});
  // The C++ personality, memset and the like come from the process.
  auto process = llvm::orc::DynamicLibrarySearchGenerator::GetForCurrentProcess(jit->lljit->getDataLayout().getGlobalPrefix());
  if (!process) {
    ReportFault(ctx, nullptr, "no native code generator: " + llvm::toString(process.takeError()));
    return false;
  }
  jit->lljit->getMainJITDylib().addGenerator(std::move(*process));
  // Without this the engine would split a module and compile just the functions asked for.
  jit->lljit->setPartitionFunction(llvm::orc::CompileOnDemandLayer::compileWholeModule);
  // The transform runs when a module is materialised, not when it is added, so optimising waits
  // for the first call as well.
  jit->lljit->getIRTransformLayer().setTransform(
      [](llvm::orc::ThreadSafeModule module, const llvm::orc::MaterializationResponsibility&) {
        module.withModuleDo(Optimize);
        return llvm::Expected<llvm::orc::ThreadSafeModule>(std::move(module));
      });
  ctx->jit = std::unique_ptr<TJit, void (*)(TJit*)>(jit.release(), &FreeJit);
  TMachine& m = ctx->machine;
  // Needed before any body is generated, because the address of this array is built into the
  // prologues. Its entries are not initialised: a prologue fills a record before the depth counts
  // it.
  m.nativeFrames.reset(new TNativeFrame[TMachine::kNativeFrames]);
  // Also ahead of generation: guardLow and guardSize are read while code is built, not while it
  // runs.
  FindStackGuard(m);
  return true;
}

// What a compare or branch tests: its operand width and kind and the predicate.
struct TCompare {
  char kind;  // 'l' int64, 's' int32, 'f' float, 'd' double
  llvm::CmpInst::Predicate pred;
};

// Relies on the order of the codes from MIR_EQ on: two rows of five for equality, then rows of
// seven for LT, LE, GT and GE. An offset of 7 is in the second row, column 2: float, not equal. An
// offset of 17 gives group 1, index 0: signed 64-bit less or equal.
TCompare CompareOf(unsigned code) {
  using P = llvm::CmpInst::Predicate;
  const unsigned off = code - MIR_EQ;
  if (off < 10) {
    const bool eq = off < 5;
    const char kinds[] = "lsfd";
    const char kind = kinds[off % 5];
    // With a NaN operand, equal is false and not equal is true, as the C++ operators of the
    // interpreter have it.
    if (kind == 'f' || kind == 'd') return {kind, eq ? P::FCMP_OEQ : P::FCMP_UNE};
    return {kind, eq ? P::ICMP_EQ : P::ICMP_NE};
  }
  const unsigned group = (off - 10) / 7, index = (off - 10) % 7;
  static const P kSigned[] = {P::ICMP_SLT, P::ICMP_SLE, P::ICMP_SGT, P::ICMP_SGE};
  static const P kUnsigned[] = {P::ICMP_ULT, P::ICMP_ULE, P::ICMP_UGT, P::ICMP_UGE};
  // Ordered predicates: a compare with NaN is false.
  static const P kFloat[] = {P::FCMP_OLT, P::FCMP_OLE, P::FCMP_OGT, P::FCMP_OGE};
  switch (index) {
    case 0: return {'l', kSigned[group]};
    case 1: return {'s', kSigned[group]};
    case 2: return {'l', kUnsigned[group]};
    case 3: return {'s', kUnsigned[group]};
    case 4: return {'f', kFloat[group]};
    default: return {'d', kFloat[group]};
  }
}

bool IsSigned(MIR_type_t type) { return type == MIR_T_I8 || type == MIR_T_I16 || type == MIR_T_I32; }

// The width a value has in memory, in an argument or in a result, not in a register.
unsigned ValueBits(MIR_type_t type) {
  switch (type) {
    case MIR_T_I8: case MIR_T_U8: return 8;
    case MIR_T_I16: case MIR_T_U16: return 16;
    case MIR_T_I32: case MIR_T_U32: case MIR_T_F: return 32;
    default: return 64;
  }
}

// Holds the LLVM module being built and what its functions share: types, conversions, item
// addresses and helper callees. It serves one Build, after which only SymbolOf is still of use.
class TModuleGen {
public:
  // The initialisers depend on the order of the members: the module needs the prefix and the
  // context, the builder needs the context.
  TModuleGen(MIR_context_t ctx, MIR_module_t module, std::string prefix)
      : ctx_(ctx), module_(module), prefix_(std::move(prefix)), llctx_(std::make_unique<llvm::LLVMContext>()),
        llmod_(std::make_unique<llvm::Module>(prefix_, *llctx_)), b_(*llctx_) {}

  // Hands the module and its context over to the result, so the builder and the methods that
  // create code must not be used afterwards.
  llvm::orc::ThreadSafeModule Build(const llvm::DataLayout& layout, const std::string& triple);
  // Valid once Build has run, and for function items of this module; at throws for other items.
  std::string SymbolOf(const MIR_item& item) const { return symbols_.at(&item); }

  llvm::Type* ValueType(MIR_type_t type) {
    switch (type) {
      case MIR_T_I8: case MIR_T_U8: return b_.getInt8Ty();
      case MIR_T_I16: case MIR_T_U16: return b_.getInt16Ty();
      case MIR_T_I32: case MIR_T_U32: return b_.getInt32Ty();
      case MIR_T_F: return b_.getFloatTy();
      case MIR_T_D: return b_.getDoubleTy();
      default: return b_.getInt64Ty();
    }
  }
  // The register form: int64, float or double.
  llvm::Type* RegType(MIR_type_t type) {
    char cls = TypeClass(type);
    return cls == 'f' ? b_.getFloatTy() : cls == 'd' ? b_.getDoubleTy() : b_.getInt64Ty();
  }
  // A function made here returns an integer extended to 64 bits, as the interpreter's closures
  // do: native callers may read the whole register. Calls read only the prototype's bits.
  llvm::FunctionType* FunctionTypeOf(const TSignature& sig, bool made) {
    std::vector<llvm::Type*> args;
    for (MIR_type_t type : sig.args) args.push_back(ValueType(type));
    // For a result of MIR_T_I8 a function made here returns int64, while a call through a
    // prototype reads an 8-bit value.
    llvm::Type* result = sig.results.empty() ? b_.getVoidTy() : made ? RegType(sig.results[0]) : ValueType(sig.results[0]);
    return llvm::FunctionType::get(result, args, false);
  }
  /// The function of this module an item stands for, or null.
  llvm::Function* FunctionOf(MIR_item_t item) {
    while ((item->kind == TItemKind::Import || item->kind == TItemKind::Forward) && item->target) item = item->target;
    // Finds just what Build has declared, so the declarations must be complete before bodies ask.
    auto found = functions_.find(item);
    return found == functions_.end() ? nullptr : found->second;
  }
  // A value of type from its register form, and back.
  llvm::Value* Narrow(MIR_type_t type, llvm::Value* value) {
    llvm::Type* to = ValueType(type);
    // Floats and doubles have the same type in both forms and pass unchanged; only integers are
    // cut.
    return to == value->getType() ? value : b_.CreateTrunc(value, to);
  }
  // The sign comes from the MIR type, as LLVM integers have none: 32 one bits become -1 for
  // MIR_T_I32 and 4294967295 for MIR_T_U32.
  llvm::Value* Widen(MIR_type_t type, llvm::Value* value) {
    if (!value->getType()->isIntegerTy() || value->getType() == b_.getInt64Ty()) return value;
    return IsSigned(type) ? b_.CreateSExt(value, b_.getInt64Ty()) : b_.CreateZExt(value, b_.getInt64Ty());
  }

  // Builds a live address of this process into the code as a constant, so the code is of no use in
  // another process.
  llvm::Constant* Address(const void* address) { return b_.getInt64(reinterpret_cast<uintptr_t>(address)); }
  llvm::Value* Pointer(llvm::Value* address, llvm::Type* to) { return b_.CreateIntToPtr(address, to->getPointerTo()); }

  // The callee of an item: a function of this module, or the address it was linked to.
  llvm::Value* ItemAddress(MIR_item_t item) {
    while ((item->kind == TItemKind::Import || item->kind == TItemKind::Forward) && item->target) item = item->target;
    // A function of this module has its entry already: one address whoever takes it.
    if (item->kind == TItemKind::Func) return Address(item->func->address);
    // Blocks, and imports without a target item, use the address noted at link, which must
    // therefore be known before the body is generated.
    return Address(item->address);
  }

  llvm::IRBuilder<>& B() { return b_; }
  llvm::Module& M() { return *llmod_; }
  llvm::FunctionCallee FailHelper() {
    auto* i64 = b_.getInt64Ty();
    auto* type = llvm::FunctionType::get(b_.getVoidTy(), {i64, i64, i64, i64, i64}, false);
    // The helper is called by its address, so no symbol has to be exported or looked up for it.
    return {type, llvm::ConstantExpr::getIntToPtr(Address(reinterpret_cast<void*>(&NativeFail)), type->getPointerTo())};
  }
  llvm::FunctionCallee StepHelper() {
    auto* i64 = b_.getInt64Ty();
    auto* type = llvm::FunctionType::get(b_.getVoidTy(), {i64, i64, i64}, false);
    return {type, llvm::ConstantExpr::getIntToPtr(Address(reinterpret_cast<void*>(&NativeStep)), type->getPointerTo())};
  }
  llvm::Function* Personality() {
    // Declared on first use and once per module; the engine finds the symbol in the process.
    if (!personality_)
      personality_ = llvm::Function::Create(llvm::FunctionType::get(b_.getInt32Ty(), true),
                                            llvm::Function::ExternalLinkage, "__gxx_personality_v0", *llmod_);
    return personality_;
  }
  llvm::Function* FrameAddress() { return llvm::Intrinsic::getDeclaration(llmod_.get(), llvm::Intrinsic::frameaddress, {b_.getInt8PtrTy()}); }
  llvm::Function* StackSave() { return llvm::Intrinsic::getDeclaration(llmod_.get(), llvm::Intrinsic::stacksave); }
  // The weights belong to the true side and the false side in that order, so the unlikely block
  // must be the first target of the branch.
  llvm::MDNode* Unlikely() { return llvm::MDBuilder(*llctx_).createBranchWeights(1, 1 << 20); }

  MIR_context_t ctx_;

private:
  MIR_module_t module_;
  std::string prefix_;
  // Declared before the module so that it is destroyed after it: an LLVM module must not outlive
  // its context.
  std::unique_ptr<llvm::LLVMContext> llctx_;
  std::unique_ptr<llvm::Module> llmod_;
  llvm::IRBuilder<> b_;
  std::unordered_map<const MIR_item*, llvm::Function*> functions_;
  std::unordered_map<const MIR_item*, std::string> symbols_;
  llvm::Function* personality_ = nullptr;
};

// Writes the body of one function, instruction by instruction. While it runs the builder stands in
// an open block; a method that ends the block opens another before it returns, and Fail leaves one
// that its caller must close.
class TFuncGen {
public:
  TFuncGen(TModuleGen& gen, TFunc& func, llvm::Function* fn) : g_(gen), b_(gen.B()), func_(func), fn_(fn) {}

  void Run() {
    llvm::LLVMContext& c = fn_->getContext();
    entry_ = llvm::BasicBlock::Create(c, "entry", fn_);
    b_.SetInsertPoint(entry_);
    // Created in the entry block, where the promotion pass looks for stack slots it can turn into
    // values.
    for (const TFunc::TReg& reg : func_.regs) regs_.push_back(b_.CreateAlloca(g_.RegType(reg.type)));
    // The label blocks exist before any instruction is translated, so a forward jump finds its
    // target. The index tells a backward jump from a forward one.
    for (size_t n = 0; n < func_.insns.size(); ++n)
      if (func_.insns[n]->code == MIR_LABEL) labels_[func_.insns[n]] = {llvm::BasicBlock::Create(c, "L", fn_), n};
    Prologue();
    for (index_ = 0; index_ < func_.insns.size(); ++index_) Insn(*func_.insns[index_]);
    // Reached when the last instruction neither returns nor jumps away; after a return it lies in
    // a dead block.
    Fail(kPastEnd);
    // Closes the block that Fail has left open.
    b_.CreateUnreachable();
  }

private:
  TMachine& M() { return g_.ctx_->machine; }
  llvm::Value* I64(uint64_t v) { return b_.getInt64(v); }
  llvm::Value* Slot(const void* address) { return g_.Pointer(g_.Address(address), b_.getInt64Ty()); }

  void Prologue() {
    TMachine& m = M();
    llvm::LLVMContext& c = fn_->getContext();
    // Registers start at zero, as PushFrame has them in the interpreter.
    for (size_t n = 0; n < regs_.size(); ++n)
      b_.CreateStore(llvm::Constant::getNullValue(regs_[n]->getAllocatedType()), regs_[n]);
    size_t n = 0;
    for (llvm::Argument& arg : fn_->args()) {
      // Arguments fill the first registers in order. A narrow one is extended here, so the body
      // does not depend on what the caller left in the upper bits.
      b_.CreateStore(g_.Widen(func_.sig.args[n], &arg), regs_[n]);
      ++n;
    }
    llvm::Value* stack = b_.CreatePtrToInt(b_.CreateCall(g_.FrameAddress(), {b_.getInt32(0)}), b_.getInt64Ty());
    // The depth on entry is kept as a value for the whole body: returning and unwinding store it
    // back, and the code after a call stores it plus one.
    depth_ = b_.CreateLoad(b_.getInt64Ty(), Slot(&m.nativeDepth));
    llvm::Value* overflow = b_.CreateICmpUGE(depth_, I64(TMachine::kNativeFrames));
    if (m.guardSize)
      overflow = b_.CreateOr(overflow, b_.CreateICmpULT(b_.CreateSub(stack, I64(m.guardLow)), I64(m.guardSize)));
    auto* failed = llvm::BasicBlock::Create(c, "overflow", fn_);
    auto* fine = llvm::BasicBlock::Create(c, "enter", fn_);
    b_.CreateCondBr(overflow, failed, fine, g_.Unlikely());
    b_.SetInsertPoint(failed);
    // Refused before the frame is entered, as the interpreter does: the trace ends at the caller.
    b_.CreateCall(g_.FailHelper(), {g_.Address(&func_), I64(0), I64(0), I64(kStackOverflow), I64(0)});
    b_.CreateUnreachable();
    b_.SetInsertPoint(fine);
    // The record at index depth: at depth 3 it starts three times the record size after the array.
    frame_ = b_.CreateAdd(g_.Address(m.nativeFrames.get()), b_.CreateMul(depth_, I64(sizeof(TNativeFrame))));
    b_.CreateStore(g_.Address(&func_), g_.Pointer(frame_, b_.getInt64Ty()));
    insnSlot_ = g_.Pointer(b_.CreateAdd(frame_, I64(offsetof(TNativeFrame, insn))), b_.getInt64Ty());
    b_.CreateStore(I64(0), insnSlot_);
    b_.CreateStore(stack, g_.Pointer(b_.CreateAdd(frame_, I64(offsetof(TNativeFrame, stack))), b_.getInt64Ty()));
    // The depth is raised last, when the function, instruction and stack fields of the record are
    // filled in.
    b_.CreateStore(b_.CreateAdd(depth_, I64(1)), Slot(&m.nativeDepth));
    // Entering counts as a step, which bounds recursion without loops too. It needs the frame and
    // the raised depth, since the step function may inspect them or throw.
    StepCheck(0);
  }

  // Calls out may throw: they unwind through a pad that pops the frame.
  llvm::BasicBlock* Unwind() {
    // One pad serves all calls of the function and is built when the first of them is.
    if (unwind_) return unwind_;
    // Puts the builder back where it stood, since this is called in the middle of another block.
    llvm::IRBuilderBase::InsertPointGuard keep(b_);
    // LLVM accepts a landing pad only in a function that has a personality.
    fn_->setPersonalityFn(g_.Personality());
    unwind_ = llvm::BasicBlock::Create(fn_->getContext(), "unwind", fn_);
    b_.SetInsertPoint(unwind_);
    auto* pad = b_.CreateLandingPad(llvm::StructType::get(b_.getInt8PtrTy(), b_.getInt32Ty()), 0);
    // A cleanup pad catches nothing: it restores the depth and lets the exception travel on.
    pad->setCleanup(true);
    b_.CreateStore(depth_, Slot(&M().nativeDepth));
    b_.CreateResume(pad);
    return unwind_;
  }

  // An invoke ends its block, so the code that follows goes on in a new one, reached on normal
  // return.
  llvm::Value* Invoke(llvm::FunctionCallee callee, llvm::ArrayRef<llvm::Value*> args) {
    auto* next = llvm::BasicBlock::Create(fn_->getContext(), "", fn_);
    llvm::Value* result = b_.CreateInvoke(callee, next, Unwind(), args);
    b_.SetInsertPoint(next);
    return result;
  }

  void Fail(TFailure failure, llvm::Value* value = nullptr) {
    Invoke(g_.FailHelper(), {g_.Address(&func_), frame_, I64(index_), I64(failure), value ? value : I64(0)});
    // The helper does not return, and the block still needs an end.
    b_.CreateUnreachable();
    // Opens a block nobody jumps to, so code generated next does not land behind a terminator. The
    // caller has to close it.
    b_.SetInsertPoint(llvm::BasicBlock::Create(fn_->getContext(), "dead", fn_));
  }

  // Fails when cond holds.
  void FailIf(llvm::Value* cond, TFailure failure, llvm::Value* value = nullptr) {
    auto* failed = llvm::BasicBlock::Create(fn_->getContext(), "fail", fn_);
    auto* fine = llvm::BasicBlock::Create(fn_->getContext(), "", fn_);
    b_.CreateCondBr(cond, failed, fine, g_.Unlikely());
    b_.SetInsertPoint(failed);
    Fail(failure, value);
    // Ends the dead block that Fail opened; the code goes on where the condition does not hold.
    b_.CreateUnreachable();
    b_.SetInsertPoint(fine);
  }

  // Lowers the same counter the interpreter uses, in line, and calls out just when it reaches
  // zero. The counter is read and written as 32 bits, the width of untilStepFunc.
  void StepCheck(uint64_t insn) {
    llvm::Value* counter = g_.Pointer(g_.Address(&M().untilStepFunc), b_.getInt32Ty());
    llvm::Value* left = b_.CreateSub(b_.CreateLoad(b_.getInt32Ty(), counter), b_.getInt32(1));
    b_.CreateStore(left, counter);
    auto* check = llvm::BasicBlock::Create(fn_->getContext(), "step", fn_);
    auto* go = llvm::BasicBlock::Create(fn_->getContext(), "", fn_);
    b_.CreateCondBr(b_.CreateICmpEQ(left, b_.getInt32(0)), check, go, g_.Unlikely());
    b_.SetInsertPoint(check);
    Invoke(g_.StepHelper(), {g_.Address(g_.ctx_), frame_, I64(insn)});
    // NativeStep has reset the counter by now, so the check simply joins the normal path.
    b_.CreateBr(go);
    b_.SetInsertPoint(go);
  }

  llvm::Value* MemAddress(const MIR_mem_t& mem) {
    llvm::Value* address = I64(uint64_t(mem.disp));
    // Register numbers start at 1 and 0 means that the part is absent, hence the minus one.
    if (mem.base) address = b_.CreateAdd(b_.CreateLoad(b_.getInt64Ty(), regs_[mem.base - 1]), address);
    if (mem.index)
      address = b_.CreateAdd(address, b_.CreateMul(b_.CreateLoad(b_.getInt64Ty(), regs_[mem.index - 1]), I64(mem.scale)));
    return address;
  }

  llvm::Value* Input(const MIR_op_t& op) {
    switch (op.mode) {
      case MIR_OP_REG: return b_.CreateLoad(regs_[op.u.reg - 1]->getAllocatedType(), regs_[op.u.reg - 1]);
      case MIR_OP_INT: return I64(uint64_t(op.u.i));
      case MIR_OP_FLOAT: return llvm::ConstantFP::get(b_.getFloatTy(), op.u.f);
      case MIR_OP_DOUBLE: return llvm::ConstantFP::get(b_.getDoubleTy(), op.u.d);
      case MIR_OP_REF: return g_.ItemAddress(op.u.ref);
      default: {
        llvm::Type* type = g_.ValueType(op.u.mem.type);
        // Alignment 1 promises LLVM nothing about the address, so unaligned ones work, as they do
        // through memcpy in the interpreter. The value is then widened to its register form.
        auto* load = b_.CreateAlignedLoad(type, g_.Pointer(MemAddress(op.u.mem), type), llvm::MaybeAlign(1));
        return g_.Widen(op.u.mem.type, load);
      }
    }
  }

  // The counterpart of Input: a register takes the value whole, memory takes only the bits of its
  // type.
  void Output(const MIR_op_t& op, llvm::Value* value) {
    if (op.mode == MIR_OP_REG) {
      b_.CreateStore(value, regs_[op.u.reg - 1]);
      return;
    }
    llvm::Value* narrowed = g_.Narrow(op.u.mem.type, value);
    b_.CreateAlignedStore(narrowed, g_.Pointer(MemAddress(op.u.mem), narrowed->getType()), llvm::MaybeAlign(1));
  }

  llvm::Value* Low(llvm::Value* v) { return b_.CreateTrunc(v, b_.getInt32Ty()); }
  llvm::Value* Extend32(llvm::Value* v) { return b_.CreateSExt(v, b_.getInt64Ty()); }

  // Out of range and NaN give the lowest value, as the processor's own conversion does.
  llvm::Value* ToInt(llvm::Value* v) {
    llvm::Type* t = v->getType();
    // NaN fails both ordered compares and counts as out of range.
    llvm::Value* inRange = b_.CreateAnd(b_.CreateFCmpOGE(v, llvm::ConstantFP::get(t, -9223372036854775808.0)),
                                        b_.CreateFCmpOLT(v, llvm::ConstantFP::get(t, 9223372036854775808.0)));
    // The inner select feeds 0.0 to the conversion when the value is out of range, because LLVM
    // gives fptosi no defined result there. The outer one then picks the lowest value.
    return b_.CreateSelect(inRange, b_.CreateFPToSI(b_.CreateSelect(inRange, v, llvm::ConstantFP::get(t, 0.0)), b_.getInt64Ty()),
                           I64(uint64_t(INT64_MIN)));
  }

  // The 32-bit forms look at the low halves only, whatever the upper halves hold.
  llvm::Value* Compare(unsigned code, llvm::Value* x, llvm::Value* y) {
    TCompare cmp = CompareOf(code);
    if (cmp.kind == 's') {
      x = Low(x);
      y = Low(y);
    }
    return llvm::CmpInst::isFPPredicate(cmp.pred) ? b_.CreateFCmp(cmp.pred, x, y) : b_.CreateICmp(cmp.pred, x, y);
  }

  llvm::Value* Divide(unsigned code, llvm::Value* x, llvm::Value* y) {
    const bool narrow = code == MIR_DIVS || code == MIR_MODS;
    if (narrow) {
      x = Low(x);
      y = Low(y);
    }
    llvm::Type* t = x->getType();
    FailIf(b_.CreateICmpEQ(y, llvm::ConstantInt::get(t, 0)), kDivisionByZero);
    // The lowest value by -1 wraps instead of trapping.
    llvm::Value* byMinusOne = b_.CreateICmpEQ(y, llvm::ConstantInt::getSigned(t, -1));
    // Divides by 1 where the divisor is -1, so the machine division cannot trap. For 7 by -1 that
    // quotient is dropped and the negation gives -7; the lowest value negates to itself, and a
    // remainder is 0.
    llvm::Value* safe = b_.CreateSelect(byMinusOne, llvm::ConstantInt::get(t, 1), y);
    llvm::Value* result = code == MIR_DIV || code == MIR_DIVS
                              ? b_.CreateSelect(byMinusOne, b_.CreateNeg(x), b_.CreateSDiv(x, safe))
                              : b_.CreateSelect(byMinusOne, llvm::ConstantInt::get(t, 0), b_.CreateSRem(x, safe));
    return narrow ? Extend32(result) : result;
  }

  llvm::Value* Shift(unsigned code, llvm::Value* x, llvm::Value* y) {
    switch (code) {
      // The count is masked because LLVM leaves a shift by the full width or more undefined: a
      // count of 65 shifts by 1.
      case MIR_LSH: return b_.CreateShl(x, b_.CreateAnd(y, 63));
      case MIR_RSH: return b_.CreateAShr(x, b_.CreateAnd(y, 63));
      case MIR_LSHS: return Extend32(b_.CreateShl(Low(x), b_.CreateAnd(Low(y), 31)));
      default: return Extend32(b_.CreateAShr(Low(x), b_.CreateAnd(Low(y), 31)));
    }
  }

  llvm::Value* Binary(unsigned code, llvm::Value* x, llvm::Value* y) {
    using Op = llvm::Instruction::BinaryOps;
    // Works on the low halves and sign extends: 0x7FFFFFFF plus 1 gives -2147483648 in the
    // register, as S32 does in the interpreter.
    auto s32 = [&](Op op) { return Extend32(b_.CreateBinOp(op, Low(x), Low(y))); };
    switch (code) {
      case MIR_ADD: return b_.CreateAdd(x, y);
      case MIR_ADDS: return s32(Op::Add);
      case MIR_SUB: return b_.CreateSub(x, y);
      case MIR_SUBS: return s32(Op::Sub);
      case MIR_MUL: return b_.CreateMul(x, y);
      case MIR_MULS: return s32(Op::Mul);
      case MIR_AND: return b_.CreateAnd(x, y);
      case MIR_ANDS: return s32(Op::And);
      case MIR_OR: return b_.CreateOr(x, y);
      case MIR_ORS: return s32(Op::Or);
      case MIR_XOR: return b_.CreateXor(x, y);
      case MIR_XORS: return s32(Op::Xor);
      case MIR_FADD: case MIR_DADD: return b_.CreateFAdd(x, y);
      case MIR_FSUB: case MIR_DSUB: return b_.CreateFSub(x, y);
      case MIR_FMUL: case MIR_DMUL: return b_.CreateFMul(x, y);
      case MIR_FDIV: case MIR_DDIV: return b_.CreateFDiv(x, y);
      case MIR_DIV: case MIR_DIVS: case MIR_MOD: case MIR_MODS: return Divide(code, x, y);
      case MIR_LSH: case MIR_LSHS: case MIR_RSH: case MIR_RSHS: return Shift(code, x, y);
      // What is left are the compares, whose one-bit answer becomes 0 or 1.
      default: return b_.CreateZExt(Compare(code, x, y), b_.getInt64Ty());
    }
  }

  llvm::Value* Unary(unsigned code, llvm::Value* x) {
    switch (code) {
      case MIR_MOV: case MIR_FMOV: case MIR_DMOV: return x;
      case MIR_I2F: return b_.CreateSIToFP(x, b_.getFloatTy());
      case MIR_I2D: return b_.CreateSIToFP(x, b_.getDoubleTy());
      case MIR_F2I: case MIR_D2I: return ToInt(x);
      case MIR_F2D: return b_.CreateFPExt(x, b_.getDoubleTy());
      case MIR_D2F: return b_.CreateFPTrunc(x, b_.getFloatTy());
      case MIR_NEG: return b_.CreateNeg(x);
      case MIR_NEGS: return Extend32(b_.CreateNeg(Low(x)));
      default: return b_.CreateFNeg(x);
    }
  }

  void Jump(const MIR_insn& insn) {
    // The target label is operand 0 of a branch; what it tests comes after it.
    const auto& [target, at] = labels_.at(insn.ops[0].u.label);
    llvm::Value* cond = nullptr;
    if (insn.code == MIR_BT || insn.code == MIR_BF) {
      llvm::Value* v = Input(insn.ops[1]);
      cond = insn.code == MIR_BT ? b_.CreateICmpNE(v, I64(0)) : b_.CreateICmpEQ(v, I64(0));
    } else if (insn.code != MIR_JMP) {
      // Branch codes lie in the same order as the compare codes, so one fixed distance maps a
      // branch to its compare.
      cond = Compare(insn.code - (MIR_BEQ - MIR_EQ), Input(insn.ops[1]), Input(insn.ops[2]));
    }
    // A backward jump may close a loop: the steps are counted there.
    llvm::BasicBlock* to = target;
    // The count goes into a block of its own between branch and label, so it is paid only when the
    // jump is taken.
    if (at <= index_) {
      to = llvm::BasicBlock::Create(fn_->getContext(), "back", fn_);
      llvm::IRBuilderBase::InsertPointGuard keep(b_);
      b_.SetInsertPoint(to);
      StepCheck(index_);
      b_.CreateBr(target);
    }
    auto* next = llvm::BasicBlock::Create(fn_->getContext(), "", fn_);
    // For a plain jump, next has no way in and just takes the instructions up to the following
    // label.
    if (cond) b_.CreateCondBr(cond, to, next);
    else b_.CreateBr(to);
    b_.SetInsertPoint(next);
  }

  // Operands are the prototype, the callee, the result if there is one, then the arguments.
  void Call(const MIR_insn& insn) {
    const auto& ops = insn.ops;
    const TSignature& proto = ops[0].u.ref->proto;
    llvm::FunctionType* type = g_.FunctionTypeOf(proto, false);
    llvm::Value* callee = Input(ops[1]);
    // A function of this module is called as it is made, where the prototype fits it.
    llvm::Function* known = ops[1].mode == MIR_OP_REF ? g_.FunctionOf(ops[1].u.ref) : nullptr;
    if (known && known->getFunctionType()->params() == type->params() &&
        (known->getReturnType() == type->getReturnType() ||
         (known->getReturnType()->isIntegerTy() && type->getReturnType()->isIntegerTy())))
      type = known->getFunctionType();
    else
      known = nullptr;
    // An address from a register or memory may be null; one from an item was settled at link and
    // is not tested.
    if (ops[1].mode != MIR_OP_REF) FailIf(b_.CreateICmpEQ(callee, I64(0)), kNullCall);
    // With one result the arguments start at operand 3, without one at operand 2.
    const size_t firstArg = 2 + proto.results.size();
    std::vector<llvm::Value*> args;
    for (size_t n = 0; n < proto.args.size(); ++n) {
      llvm::Value* v = Input(ops[firstArg + n]);
      args.push_back(v->getType()->isIntegerTy() ? g_.Narrow(proto.args[n], v) : v);
    }
    // Noted before control leaves, so a trace taken in the callee shows which instruction made the
    // call.
    b_.CreateStore(I64(index_), insnSlot_);
    llvm::Value* result = known ? Invoke({type, known}, args) : Invoke({type, g_.Pointer(callee, type)}, args);
    auto* call = llvm::cast<llvm::CallBase>(result);
    // Callers extend narrow arguments, as C compilers expect of them.
    for (size_t n = 0; n < proto.args.size(); ++n)
      if (TypeClass(proto.args[n]) == 'i' && ValueBits(proto.args[n]) < 32)
        call->addParamAttr(unsigned(n), IsSigned(proto.args[n]) ? llvm::Attribute::SExt : llvm::Attribute::ZExt);
    // After a call the frame is this one again, also when an exception ended calls below it
    // and was caught in a native between.
    b_.CreateStore(b_.CreateAdd(depth_, I64(1)), Slot(&M().nativeDepth));
    if (!proto.results.empty())
      Output(ops[2], result->getType()->isIntegerTy() ? g_.Widen(proto.results[0], g_.Narrow(proto.results[0], result)) : result);
  }

  void Ret(const MIR_insn& insn) {
    llvm::Value* value = insn.ops.empty() ? nullptr : Input(insn.ops[0]);
    // The operand is read first, while the frame still counts; then the depth goes back to its
    // value on entry.
    b_.CreateStore(depth_, Slot(&M().nativeDepth));
    const MIR_type_t type = value ? func_.sig.results[0] : MIR_T_UNDEF;
    if (value) b_.CreateRet(value->getType()->isIntegerTy() ? g_.Widen(type, g_.Narrow(type, value)) : value);
    else b_.CreateRetVoid();
    // Instructions after a return, up to the next label, go into a block without a way in.
    b_.SetInsertPoint(llvm::BasicBlock::Create(fn_->getContext(), "dead", fn_));
  }

  void Alloca(const MIR_insn& insn) {
    llvm::Value* size = Input(insn.ops[1]);
    const bool constant = insn.ops[1].mode == MIR_OP_INT;
    const uint64_t bytes = constant ? uint64_t(insn.ops[1].u.i) : 0;
    llvm::Value* block;
    // Before the first label no jump can lead back, so the instruction runs at most once. A larger
    // block takes the other path, where the remaining stack is tested.
    if (constant && !labelSeen_ && bytes <= (uint64_t(64) << 10)) {
      // Runs once per call: a block of the frame itself.
      llvm::IRBuilderBase::InsertPointGuard keep(b_);
      // Put at the head of the entry block, which makes it part of the fixed frame. The builder
      // then returns to the instruction's own place for the clearing.
      b_.SetInsertPoint(entry_, entry_->begin());
      block = b_.CreateAlloca(b_.getInt8Ty(), I64((bytes + 15) & ~uint64_t(15)));
      llvm::cast<llvm::AllocaInst>(block)->setAlignment(llvm::Align(16));
    } else {
      llvm::Value* rounded = b_.CreateAnd(b_.CreateAdd(size, I64(15)), I64(~uint64_t(15)));
      // Also covers rounding that wraps: a size near 2^64 would round to 0 and pass the test of
      // the room below.
      llvm::Value* tooBig = b_.CreateICmpUGT(size, I64(TMachine::kAllocaBytes));
      if (M().guardSize) {
        llvm::Value* sp = b_.CreatePtrToInt(b_.CreateCall(g_.StackSave()), b_.getInt64Ty());
        llvm::Value* room = b_.CreateSub(sp, I64(M().guardLow));
        // The block must fit above the guard range, not merely above the end of the stack.
        tooBig = b_.CreateOr(tooBig, b_.CreateICmpULT(room, b_.CreateAdd(rounded, I64(M().guardSize))));
      }
      FailIf(tooBig, kAllocaTooBig, size);
      block = b_.CreateAlloca(b_.getInt8Ty(), rounded);
      llvm::cast<llvm::AllocaInst>(block)->setAlignment(llvm::Align(16));
    }
    b_.CreateMemSet(block, b_.getInt8(0), constant ? I64((bytes + 15) & ~uint64_t(15)) : size, llvm::MaybeAlign(16));
    Output(insn.ops[0], b_.CreatePtrToInt(block, b_.getInt64Ty()));
  }

  void Insn(const MIR_insn& insn) {
    const unsigned code = insn.code;
    if (code == MIR_LABEL) {
      // From here on code may be repeated by a backward jump, which Alloca has to know.
      labelSeen_ = true;
      llvm::BasicBlock* block = labels_.at(const_cast<MIR_insn*>(&insn)).first;
      // Code before a label falls into it, and in LLVM that takes an explicit branch.
      b_.CreateBr(block);
      b_.SetInsertPoint(block);
      return;
    }
    if (code == MIR_CALL) return Call(insn);
    if (code == MIR_RET) return Ret(insn);
    if (code == MIR_ALLOCA) return Alloca(insn);
    // Call, ret and alloca are dealt with above; of the rest, an operand list that starts with a
    // label marks a branch.
    if (InsnInfo(code).operands[0] == 'L') return Jump(insn);
    const auto& ops = insn.ops;
    llvm::Value* x = Input(ops[1]);
    // The number of operands decides: result and two inputs for a binary instruction, result and
    // one input for a unary.
    llvm::Value* result = ops.size() > 2 ? Binary(code, x, Input(ops[2])) : Unary(code, x);
    Output(ops[0], result);
  }

  TModuleGen& g_;
  llvm::IRBuilder<>& b_;
  TFunc& func_;
  llvm::Function* fn_;
  llvm::BasicBlock* entry_ = nullptr;
  llvm::BasicBlock* unwind_ = nullptr;
  std::vector<llvm::AllocaInst*> regs_;
  std::unordered_map<MIR_insn_t, std::pair<llvm::BasicBlock*, size_t>> labels_;
  // The native depth before this function was entered, which is also the index of its record.
  llvm::Value* depth_ = nullptr;
  llvm::Value* frame_ = nullptr;
  // Address of the insn field of this call's record.
  llvm::Value* insnSlot_ = nullptr;
  // Position of the instruction being translated, which failures, calls and backward jumps record.
  size_t index_ = 0;
  bool labelSeen_ = false;
};

// A jump back to a label at or before it.
bool HasLoop(const TFunc& func) {
  std::unordered_map<MIR_insn_t, size_t> labels;
  for (size_t n = 0; n < func.insns.size(); ++n)
    if (func.insns[n]->code == MIR_LABEL) labels[func.insns[n]] = n;
  for (size_t n = 0; n < func.insns.size(); ++n) {
    const MIR_insn& insn = *func.insns[n];
    // Skipped before the operand list is read: these are not branches, and ops[0] is used below.
    if (insn.code == MIR_LABEL || insn.code == MIR_CALL || insn.code == MIR_RET || insn.ops.empty()) continue;
    const char* kinds = InsnInfo(insn.code).operands;
    if (kinds && kinds[0] == 'L' && labels.count(insn.ops[0].u.label) && labels[insn.ops[0].u.label] <= n) return true;
  }
  return false;
}

llvm::orc::ThreadSafeModule TModuleGen::Build(const llvm::DataLayout& layout, const std::string& triple) {
  llmod_->setDataLayout(layout);
  llmod_->setTargetTriple(triple);
  size_t count = 0;
  // First pass: all functions are declared before a body is written, so that bodies can call
  // functions that come later in the module or each other.
  for (const auto& item : module_->items) {
    if (item->kind != TItemKind::Func) continue;
    // Numbered instead of named after the item, such as mir0.0 and mir0.1, so equal names cannot
    // clash.
    std::string symbol = prefix_ + "." + std::to_string(count++);
    auto* fn = llvm::Function::Create(FunctionTypeOf(item->func->sig, true), llvm::Function::ExternalLinkage, symbol, *llmod_);
    // Keeps frame pointers linked from function to function, with the address noted in each record
    // as one of them.
    fn->addFnAttr("frame-pointer", "all");
    // Code without loops mostly runs a few times (set-up, static constructors): it is compiled
    // fast rather than well, which halves what starting a game spends compiling.
    if (!HasLoop(*item->func)) {
      fn->addFnAttr(llvm::Attribute::OptimizeNone);
      // LLVM's verifier demands this together with OptimizeNone.
      fn->addFnAttr(llvm::Attribute::NoInline);
    }
    functions_[item.get()] = fn;
    symbols_[item.get()] = symbol;
  }
  for (const auto& item : module_->items)
    if (item->kind == TItemKind::Func) TFuncGen(*this, *item->func, functions_.at(item.get())).Run();
  return llvm::orc::ThreadSafeModule(std::move(llmod_), std::move(llctx_));
}

}  // namespace

namespace {

// The address a function is known by is a jump of its own to its code, placed before the code
// exists and spaced at least one byte per instruction from the next: script traces find a
// function as the range from its address, one byte per instruction, and the JIT's own stubs
// lie a few bytes apart.
constexpr size_t kJumpBytes = 14;  // jmp [rip + 0], then the target

// Rounded up to 16 bytes: 5 instructions take 16 bytes, 40 take 48.
size_t EntryBytes(const TFunc& func) { return (std::max(func.insns.size() + 1, kJumpBytes) + 15) & ~size_t(15); }

// Must run before Build, because the bodies take these addresses as constants.
bool PlaceEntries(MIR_context_t ctx, MIR_module_t module) {
  size_t total = 0;
  for (const auto& item : module->items)
    if (item->kind == TItemKind::Func) total += EntryBytes(*item->func);
  if (!total) return true;
  // Writable for now; JitModule makes it executable once the jumps are written.
  void* block = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) {
    ReportFault(ctx, module, "no memory for the entries of native code");
    return false;
  }
  // Recorded at once, so the block is freed with the engine even if a later step fails.
  ctx->jit->entries.push_back({block, total});
  auto* at = static_cast<uint8_t*>(block);
  for (const auto& item : module->items) {
    if (item->kind != TItemKind::Func) continue;
    item->func->address = at;
    at += EntryBytes(*item->func);
  }
  return true;
}

void AimEntry(const TFunc& func, uint64_t code) {
  auto* at = static_cast<uint8_t*>(func.address);
  // The displacement of 0 counts from the end of the instruction, so the target is read from the
  // eight bytes stored right behind it.
  const uint8_t jump[6] = {0xff, 0x25, 0, 0, 0, 0};
  std::memcpy(at, jump, sizeof jump);
  std::memcpy(at + sizeof jump, &code, sizeof code);
  // The rest of the entry exists to give the function its address range; running into it stops
  // with a breakpoint trap.
  std::memset(at + kJumpBytes, 0xcc, EntryBytes(func) - kJumpBytes);  // int3
}

bool JitModule(MIR_context_t ctx, MIR_module_t module) {
  if (!InitJit(ctx)) return false;
  // Compared again at the end to see whether this module got a block, as one without functions
  // gets none.
  const size_t entries = ctx->jit->entries.size();
  if (!PlaceEntries(ctx, module)) return false;
  llvm::orc::LLLazyJIT& lljit = *ctx->jit->lljit;
  TModuleGen gen(ctx, module, "mir" + std::to_string(ctx->jit->modules++));
  llvm::orc::ThreadSafeModule built = gen.Build(lljit.getDataLayout(), lljit.getTargetTriple().str());
  std::string problem;
  // Checked before the engine takes the module, because LLVM's passes assume well-formed code.
  const bool broken = built.withModuleDo([&](llvm::Module& m) {
    llvm::raw_string_ostream out(problem);
    return llvm::verifyModule(m, &out);
  });
  if (broken) {
    ReportFault(ctx, module, "native code is malformed: " + problem);
    return false;
  }
  if (auto error = lljit.addLazyIRModule(std::move(built))) {
    ReportFault(ctx, module, "native code cannot be added: " + llvm::toString(std::move(error)));
    return false;
  }
  for (const auto& item : module->items) {
    if (item->kind != TItemKind::Func) continue;
    // The lookup yields a stub of the lazy engine, so nothing is compiled here; the first call
    // through the stub does that.
    auto symbol = lljit.lookup(gen.SymbolOf(*item));
    if (!symbol) {
      ReportFault(ctx, module, "function " + item->name + " gets no native code: " + llvm::toString(symbol.takeError()));
      return false;
    }
    AimEntry(*item->func, symbol->getAddress());
  }
  // No block was added, so back() would be that of an earlier module or nothing at all.
  if (entries == ctx->jit->entries.size()) return true;
  const auto& [block, size] = ctx->jit->entries.back();
  // Comes after the last AimEntry, since the block can no longer be written from here on.
  if (mprotect(block, size, PROT_READ | PROT_EXEC) != 0) {
    ReportFault(ctx, module, "the entries of native code cannot be made executable");
    return false;
  }
  return true;
}

}  // namespace
}  // namespace mir

// The one symbol the library exports; everything else in it stays hidden.
extern "C" __attribute__((visibility("default"))) const mir::TJitModule* QuenvalineMirJit(const mir::TJitLayer* given) {
  // Stored before the table is returned, so JitModule cannot be reached through it without the
  // layer's functions in place.
  mir::layer = given;
  // Static, because the caller keeps the pointer for as long as the context uses native code.
  static constexpr mir::TJitModule kModule{&mir::JitModule};
  return &kModule;
}
