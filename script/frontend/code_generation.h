// What the front end needs of Orvex code generation, which sits above it and hands itself to
// the script engine, and the generator factory of one compile run.
#pragma once

#include "platform/mir/mir.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class ClassDef;
class FunctionDef;
class INode;
class x86GeneratorFactory;

/// One line mark of compiled code: the code at offset and after it belongs to line.
struct LineTableEntry {
  uint32_t offset;
  int32_t line;
};
/// Ascending by offset.
using LineTable = std::vector<LineTableEntry>;

/// Where a function's compiled code lies. In the MIR stand-in a function's code is its
/// instruction list: start is the address MIR_gen handed out, and length and the line
/// table's offsets count instructions.
struct TFunctionCode {
  void* entry = nullptr;  ///< what callers call; null while it has no code
  uint64_t start = 0;
  int64_t length = 0;
  const LineTable* lines = nullptr;
};

/// Whether compiled code is the player's bytecode, run through InterpreterRun, rather than
/// native code called directly. Off unless code generation switches it on.
extern bool InterpreterMode;

/// Code generation as the driver and the guarded calls use it.
class TCodeGeneration {
public:
  /// Generates every member of the class that has no code yet, once per class; what it
  /// reaches goes to the factory's pending lists.
  virtual void GenerateClassMembers(ClassDef& cls, x86GeneratorFactory& factory) = 0;
  /// The definition's generated flag: set once generation has started on it.
  virtual bool IsGenerated(const FunctionDef& definition) const = 0;
  /// Makes a new generator bound to the factory, gives it to owner's generator list (the
  /// class owns it from then on) and generates the definition into it.
  virtual void GenerateDefinition(FunctionDef& definition, ClassDef& owner, x86GeneratorFactory& factory) = 0;
  /// Produces the code of everything generated so far and opens the next module.
  virtual void BuildMIRModule(x86GeneratorFactory& factory) = 0;
  /// Links the class's generators, fills its virtual tables and records its functions in
  /// CompiledFunctionTable.
  virtual void LinkClass(ClassDef& cls, x86GeneratorFactory& factory) = 0;
  /// Of a function definition or an anonymous function.
  virtual TFunctionCode CodeOf(const INode& definition) const = 0;
  virtual uint64_t InterpreterRun(void* code, std::span<const uint64_t> arguments) = 0;
  /// The context compiled code runs in, whose frames script stack traces read; null for none.
  virtual MIR_context_t RunContext() const = 0;
  /// The code of the class's static constructor (kind 2) or destructor (kind 3), declared or
  /// made by code generation; null for none.
  virtual void* StaticCode(const ClassDef& cls, int32_t kind) const;
  /// Drops what code generation keeps for a class or function and every function in it, before
  /// it is deleted: what is later made at the same address gets code of its own.
  virtual void Forget(INode& definition);

protected:
  ~TCodeGeneration() = default;
};

/// The script engine's context: the code generation that its driver, its calls and its natives
/// use, handed over by whoever makes one (InstallCodeGeneration, a test's generator). One per
/// process: compiled code calls natives without a context of its own.
class TScriptEngine {
public:
  /// Not owned; null takes it back.
  void SetCodeGeneration(TCodeGeneration* codeGeneration) { codeGeneration_ = codeGeneration; }
  /// Null when none was handed over.
  TCodeGeneration* FindCodeGeneration() const { return codeGeneration_; }
  /// The same, logged at level 0 when there is none.
  TCodeGeneration* GetCodeGeneration() const;

private:
  TCodeGeneration* codeGeneration_ = nullptr;
};
TScriptEngine& ScriptEngine();

/// An object code generation makes during a run that its caller keeps until the run's
/// follow-up steps are over.
class TKeptObject {
public:
  virtual ~TKeptObject() = default;
};

/// Deletes its objects the last first, when cleared or destroyed.
class TKeepAliveList {
public:
  TKeepAliveList() = default;
  ~TKeepAliveList() { Clear(); }
  TKeepAliveList(const TKeepAliveList&) = delete;
  TKeepAliveList& operator=(const TKeepAliveList&) = delete;

  void Add(std::unique_ptr<TKeptObject> object) { objects_.push_back(std::move(object)); }
  void Clear();
  size_t Count() const { return objects_.size(); }

private:
  std::vector<std::unique_ptr<TKeptObject>> objects_;
};

/// The work lists of one compile run. Code generation appends, the driver consumes them by
/// position; none owns what it points to.
class x86GeneratorFactory {
public:
  explicit x86GeneratorFactory(TKeepAliveList* keepAliveList, const std::vector<int32_t>* sourceLines = nullptr)
      : keepAlive(keepAliveList), tokenLines(sourceLines) {}

  std::vector<FunctionDef*> nativeFunctions;
  std::vector<INode*> nativeClosures;  ///< FunctionNodes
  std::vector<ClassDef*> pendingClasses;
  std::vector<FunctionDef*> pendingFunctions;
  TKeepAliveList* keepAlive;  ///< the caller's
  /// The source line of each token of the parse the trees were built from, for the line
  /// tables; null for trees without positions (read from a stream), whose code has none.
  const std::vector<int32_t>* tokenLines;
};
