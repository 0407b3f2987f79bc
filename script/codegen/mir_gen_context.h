// The state of generating one MIR function, and the protocol between a node and its parent:
// where a value is left, who owns a reference, frame blocks and temporaries.
#pragma once

#include "platform/mir/mir.h"
#include "script/ast/bp_type.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ClassDef;
class FunctionDef;
class FunctionNode;
class INode;
class x86GeneratorFactory;

/// Destination of GenerateNode: none (the node picks its own operand), an operand of a logical
/// operator, or a register; for a value held inline the register holds the block's address.
inline constexpr int64_t kNoDestination = -1;
inline constexpr int64_t kLogicalOperand = -2;

struct GenRequest {
  const bpType* expected = nullptr;
  MIR_label_t trueLabel = nullptr;
  MIR_label_t falseLabel = nullptr;
  int64_t destination = kNoDestination;
};

struct FrameSlotRecord {
  int32_t offset = 0;
  int32_t size = 0;  ///< a multiple of the cell size
  MIR_op_t release{};  ///< mode 0: nothing to release
  int32_t depth = 0;
  MIR_reg_t address = 0;  ///< 0 until made
  uint8_t statementLevel = 0;
};

struct TempRefRecord {
  MIR_op_t value{};
  int32_t depth = 0;
  uint8_t statementLevel = 0;
  uint8_t weak = 0;
};

struct WriteBackRecord {
  uint8_t kind = 0;
  MIR_reg_t variable = 0;
  int32_t offset = 0;
  MIR_reg_t pointer = 0;
};

/// A loop or switch that break and continue jump out of, with the depths at its body's entry:
/// the records above them belong to the statements a jump leaves.
struct JumpTarget {
  const INode* statement = nullptr;
  MIR_label_t breakLabel = nullptr;
  MIR_label_t continueLabel = nullptr;  ///< none for a switch
  int32_t tempDepth = 0;
  int32_t statementDepth = 0;
};

struct MIRGenContext {
  MIR_context_t mir = nullptr;
  MIR_item_t function = nullptr;
  x86GeneratorFactory* unit = nullptr;
  const FunctionDef* definition = nullptr;  ///< none for a closure

  MIR_insn_t firstInsn = nullptr;  ///< where the frame's alloca goes

  MIR_op_t value{};  ///< the current value
  uint8_t owned = 0;
  int32_t registerCount = 0;
  MIR_reg_t resultPointer = 0;  ///< the "stackret" argument, 0 without one
  uint8_t thisNeverNull = 0;
  std::vector<MIR_reg_t> locals;  ///< slot 0 is "this" for a method
  /// By position in the definition's parameter list (which may start with "this"); 0 for none.
  std::vector<MIR_reg_t> parameters;
  bpType returnType;

  int32_t tempDepth = 0;
  int32_t statementDepth = 0;

  MIR_reg_t framePointer = 0;
  MIR_insn_t frameAlloca = nullptr;
  int32_t frameSize = 0;
  std::vector<bool> freeCells;  ///< one per 8-byte cell
  std::vector<FrameSlotRecord> frameSlots;
  std::vector<TempRefRecord> tempRefs;
  std::vector<WriteBackRecord> writeBacks;
  std::vector<JumpTarget> jumpTargets;  ///< innermost last
  /// The register each foreach loop's variable reads.
  std::vector<std::pair<const INode*, MIR_reg_t>> loopRegisters;
  /// Instruction index and line of each statement, ascending.
  std::vector<std::pair<uint32_t, int32_t>> lines;
};

/// Generates the node under the request; true when it emitted the branches to the request's
/// labels itself. Afterwards the context's value and owned flag describe the result.
bool GenerateNode(MIRGenContext& context, INode& node, const GenRequest& request = {});
/// The node's value into a plain store of its storage (variables, fields, elements).
void GenerateNodeStore(MIRGenContext& context, INode& target, INode& value);

using NodeGenerator = bool (*)(MIRGenContext&, INode&, const GenRequest&);
using NodeStoreGenerator = void (*)(MIRGenContext&, INode&, INode&);
/// The generators by node kind; a kind without one generates nothing and leaves no value.
void SetNodeGenerator(int32_t kind, NodeGenerator generator, NodeStoreGenerator store = nullptr);

/// prefix followed by the number ("arg0", "M1"), built by appending.
std::string Numbered(const char* prefix, size_t number);

// Registers and instructions.
MIR_reg_t NewRegister(MIRGenContext& context, const char* prefix, MIR_type_t type = MIR_T_I64);
MIR_op_t Reg(MIRGenContext& context, MIR_reg_t reg);
MIR_op_t Int(MIRGenContext& context, int64_t value);
MIR_op_t Mem(MIRGenContext& context, MIR_type_t type, MIR_reg_t base, int64_t displacement = 0);
MIR_op_t Ref(MIRGenContext& context, MIR_item_t item);
MIR_op_t LabelOp(MIRGenContext& context, MIR_label_t label);
void Emit(MIRGenContext& context, MIR_insn_t insn);
template <class... TOps>
void Emit(MIRGenContext& context, MIR_insn_code_t code, TOps... ops) {
  Emit(context, MIR_new_insn(context.mir, code, ops...));
}
/// The register of a register operand, 0 for any other.
inline MIR_reg_t RegisterOf(const MIR_op_t& op) { return op.mode == MIR_OP_REG ? op.u.reg : 0; }

// Types: argument, register and memory types, sizes (by kind; I64 for a reference).
MIR_type_t ArgumentType(const bpType& type);
MIR_type_t RegisterType(const bpType& type);
MIR_type_t MemoryType(uint8_t kind);
int32_t ValueSize(const bpType& type);
/// Held inline and not by reference: a frame block handled through its address.
bool IsInlineValue(const bpType& type);

// Functions, prototypes, imports and calls.
void BeginFunction(x86GeneratorFactory& unit, FunctionDef& definition, MIRGenContext& context, bool allocating);
void BeginClosureFunction(x86GeneratorFactory& unit, FunctionNode& closure, MIRGenContext& context);
/// "Class::name(int,float)", ".ctor", ".dtor", ".sctor", ".sdtor"; "ccp" after the allocating one.
std::string FunctionMirName(const FunctionDef& definition, bool allocating = false);
/// "fn:" with the closure's address in hexadecimal, ",", then its type's text.
std::string ClosureMirName(const FunctionNode& closure);
/// The reference to a capture-free closure's function; one not generated yet is queued for
/// generation after the current function and named by a forward.
MIR_op_t FunctionItemOperand(MIRGenContext& context, FunctionNode& closure);
MIR_op_t GetPrototype(MIRGenContext& context, MIR_type_t result, const std::vector<MIR_type_t>& arguments,
                      bool structResult = false);
MIR_op_t PrototypeOfFunctionType(MIRGenContext& context, const bpType& functionType);
MIR_op_t ImportByName(MIRGenContext& context, const std::string& name, void* address);
/// The immediate address of the text's copy in the run's literal data.
MIR_op_t LiteralTextOperand(MIRGenContext& context, const std::string& text);
/// The runtime routine of that name (the object model's, the failure reports, memory, the
/// string routines of literals).
MIR_op_t RuntimeImport(MIRGenContext& context, const std::string& name);
/// object: the register of the object for virtual and interface calls, 0 for none.
MIR_op_t CalleeOperand(MIRGenContext& context, INode& definition, MIR_reg_t object);
/// The allocating function of a class constructor.
MIR_op_t AllocatingCallee(MIRGenContext& context, FunctionDef& constructor);
/// operands: the callee, the result when the prototype has one, then the arguments.
void EmitCall(MIRGenContext& context, MIR_op_t prototype, std::vector<MIR_op_t> operands);
/// A call of a routine taking one pointer and returning nothing.
void EmitReleaseCall(MIRGenContext& context, MIR_op_t routine, MIR_op_t pointer);
MIR_op_t ResultOperand(MIRGenContext& context, const bpType& type, int64_t destination, const char* prefix = nullptr,
                       bool noStorage = false, bool declaredVariable = false, bool weak = false);
void EmitLoad(MIRGenContext& context, uint8_t kind, MIR_reg_t base, int64_t displacement, MIR_op_t destination);
void EmitStore(MIRGenContext& context, uint8_t kind, MIR_reg_t base, int64_t displacement, MIR_op_t value);
class VariableDef;
MIR_reg_t StaticFieldAddress(MIRGenContext& context, const VariableDef& field);
void EmitStructClone(MIRGenContext& context, MIR_op_t destination, MIR_op_t source, const bpType& structType);
/// Calls each(offset, type) for the memory words that cover size bytes, widest first.
template <class TEach>
void ForEachWord(int64_t size, TEach&& each) {
  for (int64_t offset = 0; offset < size;) {
    const int64_t left = size - offset;
    const int64_t width = left >= 8 ? 8 : left >= 4 ? 4 : 1;
    each(offset, width == 8 ? MIR_T_I64 : width == 4 ? MIR_T_I32 : MIR_T_U8);
    offset += width;
  }
}
void EndStatement(MIRGenContext& context);
void EmitFunctionCleanup(MIRGenContext& context);
/// Releases, without forgetting them, the records deeper than the depths: what a jump out of
/// the statements above them leaves behind.
void EmitCleanupAbove(MIRGenContext& context, int32_t tempDepth, int32_t statementDepth);
/// The cleanup and a ret without operands.
void EmitEpilogue(MIRGenContext& context);

// Frame blocks, temporaries and run-time checks.
int32_t AllocFrameSlot(MIRGenContext& context, int32_t size, MIR_op_t release, bool statementLevel);
/// The register holding fp + offset.
MIR_reg_t FrameAddress(MIRGenContext& context, int32_t offset, const char* prefix);
void OpenTempScope(MIRGenContext& context);
void CloseTempScope(MIRGenContext& context);
/// A part of an expression that runs on some paths only (an operand of && and ||, an
/// alternative of ?: and ??): the temporaries it makes, its statement's ones included, are
/// released where it ends, on its own path.
void OpenConditionalScope(MIRGenContext& context);
void CloseConditionalScope(MIRGenContext& context);
void EmitNullCheck(MIRGenContext& context, MIR_op_t value);
void EmitRangeCheck(MIRGenContext& context, MIR_op_t index, MIR_reg_t array);
void EmitWeakReadCheck(MIRGenContext& context, MIR_op_t value, const bpType* type = nullptr);
void AdjustToInterface(MIRGenContext& context, const bpType& staticType, const bpType* expectedType, bool copy);
void AddWriteBack(MIRGenContext& context, uint8_t kind, MIR_reg_t variable, int32_t offset, MIR_reg_t pointer);
/// Removes the statement-level temporary record of the value's register; false when it has none.
bool TakeStatementTemporary(MIRGenContext& context, const MIR_op_t& value);

// The object model.
/// type: the value's static type, when known; a script class or array pointer is known to
/// point at its object's start, so the header is not read.
void EmitAcquire(MIRGenContext& context, MIR_op_t value, bool weak, const bpType* type = nullptr);
/// The release routine of a value of the type, or an operand of mode 0.
MIR_op_t ReleaseRoutine(MIRGenContext& context, const bpType& type, bool evenByReference, bool weak);
/// The default value as the current value; inline values are built at the destination.
void DefaultValue(MIRGenContext& context, const bpType& type, int64_t destination);
/// new and constructor calls; inPlace: another constructor of the object being built.
void GenerateConstruction(MIRGenContext& context, ClassDef& cls, const std::vector<std::unique_ptr<INode, struct NodeDeleter>>& arguments,
                          int64_t destination, bool inPlace, const bpType* expected = nullptr);
/// A conversion or a one-operand operator code into result (pseudo-operations included).
void EmitUnaryOperation(MIRGenContext& context, uint32_t code, MIR_op_t result, MIR_op_t operand);
/// int, long, float, double and bool: the kinds whose values int(x) and the like convert.
bool IsConversionKind(int32_t kind);
/// The one number argument converted to the kind whose members class cls is; false, with
/// nothing generated, when the argument is no number.
bool GenerateConversion(MIRGenContext& context, const ClassDef& cls, uint8_t kind,
                        const std::vector<std::unique_ptr<INode, struct NodeDeleter>>& arguments, int64_t destination);

/// A register for the current value that is safe to keep: an immediate is moved into one.
MIR_reg_t ValueRegister(MIRGenContext& context, const char* prefix = "tmp");

/// The header word generated code compares to tell script objects from engine handles.
uint64_t ScriptHeaderMark();
