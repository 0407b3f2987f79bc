// A program's text through the pipeline, the checks, code generation and its static
// constructors; and a block's text through the same to one run.
#include "script/frontend/compile_program.h"

#include "base/log.h"
#include "script/ast/check_run.h"
#include "script/ast/compile_context.h"
#include "script/frontend/class_code.h"
#include "script/frontend/compiled_functions.h"
#include "script/frontend/errorlistener.h"
#include "script/frontend/parse.h"
#include "script/frontend/script_calls.h"
#include "script/ast/variable_nodes.h"
#include "script/frontend/tokentables.h"
#include "script/frontend/treecreator.h"

#include <algorithm>
#include <memory>

std::vector<ClassDef*> LoadedScriptClasses;

namespace {

/// What a loaded program or a run block keeps alive: the code refers to all of it.
struct TLoadedCode {
  CompileResult unit;
  NodeList runClasses;
  Owned<FunctionDef> block;
  Owned<ClassDef> blockOwner;
};
std::vector<std::unique_ptr<TLoadedCode>> gLoadedCode;

/// One text through lexer, parser and the listener, which alone reports its errors.
class TSourcePipeline {
public:
  /// Records into the given context, or into one of its own.
  explicit TSourcePipeline(const std::string& source, CompileContext* given = nullptr)
      : owned(given ? nullptr : std::make_unique<CompileContext>()), context(given ? given : owned.get()),
        listener(source, context), parse(source, &listener) {
    parse.Parser().removeErrorListeners();
    parse.Parser().addErrorListener(&listener);
  }

  /// The unit's trees; false after a syntax error, which stops before the trees are built.
  bool Build(EOrvexRule rule, CompileResult& unit) {
    parse.Run(rule);
    if (listener.HasError()) return false;
    TokenTypeTable().Clear();
    VariableUseIndex().Clear();
    antlrcpp::Any built = CreateSyntaxTree(parse, rule);
    if (listener.HasError() || !built.is<CompileResult>()) return false;
    unit = std::move(built.as<CompileResult>());
    return true;
  }

  /// The source line of each token.
  std::vector<int32_t> TokenLines() {
    std::vector<int32_t> lines;
    for (const auto& token : parse.Tokens()) lines.push_back(static_cast<int32_t>(token->getLine()));
    return lines;
  }

  /// Logs the compile errors; false when there was one.
  bool LogErrors(const std::string& source) {
    const bool failed = std::any_of(context->errors.begin(), context->errors.end(),
                                    [](const CompileError& error) { return error.severity == 1; });
    if (failed) LogCompileErrors(listener, *context, parse.Tokens(), TokenByteRanges(source, parse.Tokens()));
    return !failed;
  }

  std::unique_ptr<CompileContext> owned;
  CompileContext* context;
  ErrorListener listener;
  TOrvexParse parse;
};

TCodeGeneration* CodeGenerationOrLog() {
  TCodeGeneration* codeGeneration = ScriptEngine().GetCodeGeneration();
  if (!codeGeneration && gLogLevel >= kLogError) LogMessage(kLogError, L"no code generation to compile scripts with");
  return codeGeneration;
}

std::vector<ClassDef*> ClassTableInOrder(const CompileContext& context) {
  std::vector<ClassDef*> classes;
  for (int32_t bucket = 0; bucket < context.localClasses.BucketCount(); ++bucket)
    for (auto* node = context.localClasses.BucketHead(bucket); node; node = node->next)
      if (node->value) classes.push_back(node->value);
  return classes;
}

}  // namespace

CompileResult CompileScriptText(const std::string& source, CompileContext& context) {
  TSourcePipeline pipeline(source, &context);
  CompileResult unit;
  if (!pipeline.Build(EOrvexRule::CompileUnit, unit)) return {};
  return unit;
}

NodePtr CompileBlockText(const std::string& source, CompileContext& context) {
  TSourcePipeline pipeline(source, &context);
  CompileResult unit;
  if (!pipeline.Build(EOrvexRule::BlockEof, unit)) return {};
  return std::move(unit.root);
}

std::vector<ClassDef*> CompileProgram(const std::string& source) {
  // Before the pipeline: the end of its run undoes what it entered into the trees.
  auto loaded = std::make_unique<TLoadedCode>();
  TSourcePipeline pipeline(source);
  if (!pipeline.Build(EOrvexRule::CompileUnit, loaded->unit)) return {};
  CheckRunDefinitions definitions;
  for (auto& each : loaded->unit.classes) definitions.classes.push_back(each.get());
  for (auto& each : loaded->unit.enums) definitions.enums.push_back(each.get());
  for (auto& each : loaded->unit.extensions) definitions.extensions.push_back(each.get());
  CheckDefinitions(definitions, ERunOrigin::SourceText, *pipeline.context);
  if (!pipeline.LogErrors(source)) return {};
  TCodeGeneration* codeGeneration = CodeGenerationOrLog();
  if (!codeGeneration) return {};

  const std::vector<ClassDef*> classes = ClassTableInOrder(*pipeline.context);
  TKeepAliveList keepAlive;
  const std::vector<int32_t> lines = pipeline.TokenLines();
  for (ClassDef* cls : classes) GenerateClassCode(*cls, &keepAlive, &lines);
  SortCompiledFunctionTable();
  for (ClassDef* cls : classes)
    if (void* code = codeGeneration->StaticCode(*cls, kStaticConstructorFunction)) RunScriptNative(code);
  LoadedScriptClasses.insert(LoadedScriptClasses.end(), classes.begin(), classes.end());
  // The classes the run made belong to the program now; the context only pointed at them.
  loaded->runClasses = std::move(pipeline.context->runClasses);
  gLoadedCode.push_back(std::move(loaded));
  return classes;
}

TSourceRun CompileSourceAndRun(const std::string& source) {
  // Before the pipeline, as in CompileProgram.
  CompileResult unit;
  auto loaded = std::make_unique<TLoadedCode>();
  TSourcePipeline pipeline(source);
  // blockEof: the block, then the end of the text, so a trailing token is a syntax error.
  if (!pipeline.Build(EOrvexRule::BlockEof, unit) || !unit.root) return {};
  loaded->block = MakeNode<FunctionDef>();
  FunctionDef& wrapper = *loaded->block;
  wrapper.isVirtual = 0;
  wrapper.body = std::move(unit.root);
  wrapper.returnType = bpType(kInferKind);
  CompileContext& context = *pipeline.context;
  context.checkingBodies = 0;
  wrapper.ResolveSignature(context);
  context.checkingBodies = 1;
  wrapper.TypeCheck(context);
  // The check inferred the return type from the returns; a block without one returns nothing.
  if (wrapper.returnType.kind == kInferKind) wrapper.returnType = VoidType;
  if (!wrapper.functionType.templateArgs.empty()) wrapper.functionType.templateArgs.back() = wrapper.returnType;
  if (!pipeline.LogErrors(source)) return {};
  TCodeGeneration* codeGeneration = CodeGenerationOrLog();
  if (!codeGeneration) return {};

  // The block belongs to no class; the generators of what it reaches need an owner.
  loaded->blockOwner = MakeNode<ClassDef>();
  TKeepAliveList keepAlive;
  const std::vector<int32_t> lines = pipeline.TokenLines();
  x86GeneratorFactory factory(&keepAlive, &lines);
  codeGeneration->GenerateDefinition(wrapper, *loaded->blockOwner, factory);
  GeneratePending(*codeGeneration, *loaded->blockOwner, factory);
  codeGeneration->BuildMIRModule(factory);
  const TFunctionCode code = codeGeneration->CodeOf(wrapper);
  CompiledFunctionTable.push_back({code.start, code.length, &wrapper, loaded->blockOwner.get(), code.lines});
  SortCompiledFunctionTable();
  loaded->runClasses = std::move(context.runClasses);
  // Kept: the generated code is registered under the wrapper's address.
  gLoadedCode.push_back(std::move(loaded));
  TSourceRun run;
  run.ran = TryRunScriptNative(code.entry, run.value);
  return run;
}

void UnloadScriptPrograms() {
  auto unloaded = [](const CompiledFunctionRecord& record) {
    for (const auto& code : gLoadedCode) {
      if (record.definition == code->block.get()) return true;
      for (const auto& cls : code->unit.classes)
        if (record.owner == cls.get()) return true;
      for (const NodePtr& cls : code->runClasses)
        if (record.owner == cls.get()) return true;
    }
    return false;
  };
  std::erase_if(CompiledFunctionTable, unloaded);
  if (TCodeGeneration* codeGeneration = ScriptEngine().FindCodeGeneration()) {
    for (const auto& code : gLoadedCode) {
      if (code->block) codeGeneration->Forget(*code->block);
      if (code->blockOwner) codeGeneration->Forget(*code->blockOwner);
      for (const auto& cls : code->unit.classes) codeGeneration->Forget(*cls);
      for (const NodePtr& cls : code->runClasses) codeGeneration->Forget(*cls);
    }
  }
  LoadedScriptClasses.clear();
  gLoadedCode.clear();
}
