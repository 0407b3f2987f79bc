// The run's MIR context and its modules "M0", "M1" ...: each compile unit fills the current
// one, which the module step links and generates before the next is opened.
#include "script/codegen/codegen_module.h"
#include "script/codegen/mir_gen_context.h"

#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/frontend/code_generation.h"
#include "script/frontend/script_failures.h"

namespace {

CodegenModules* gModules = nullptr;

void* ResolveImport(const char* name) {
  if (!gModules || !name) return nullptr;
  auto* found = gModules->importTable.Find(name);
  return found ? found->value : nullptr;
}

}  // namespace

CodegenModules::CodegenModules(MIR_gen_mode_t mode) : context_(MIR_init()) {
  gModules = this;
  MIR_set_gen_mode(context_, mode);
  // A division by zero, a stack overflow or a call past the time limit is the script's
  // failure: reported with its trace and ended at the innermost guarded call.
  MIR_set_run_error_func(context_, ScriptFail);
  MIR_set_step_func(context_, CheckScriptCallTime);
  OpenModule();
}

CodegenModules::~CodegenModules() {
  MIR_finish(context_);
  if (gModules == this) gModules = nullptr;
}

CodegenModules& Modules() { return *gModules; }

bool HasModules() { return gModules != nullptr; }

const DefinitionCode* CodegenModules::FindCode(const INode& definition) const {
  auto found = code_.find(&definition);
  return found == code_.end() ? nullptr : &found->second;
}

void CodegenModules::OpenModule() {
  moduleName_ = Numbered("M", static_cast<size_t>(moduleCount_));
  module_ = MIR_new_module(context_, moduleName_.c_str());
  moduleImports.clear();
  moduleForwards.clear();
}

void CodegenModules::GenerateModuleCode(x86GeneratorFactory& unit) {
  MIR_finish_module(context_);
  MIR_load_module(context_, module_);
  MIR_link(context_, nullptr, ResolveImport);
  MIR_gen_init(context_);
  MIR_gen_set_optimize_level(context_, 2);
  // A constructor is listed twice: its own function first, then the allocating one.
  for (FunctionDef* definition : unit.nativeFunctions) {
    DefinitionCode& code = CodeOf(*definition);
    if (!code.code && code.item) code.code = MIR_gen(context_, code.item);
    else if (code.allocatingItem) code.allocatingCode = MIR_gen(context_, code.allocatingItem);
  }
  for (INode* closure : unit.nativeClosures) {
    DefinitionCode& code = CodeOf(*closure);
    if (code.item) code.code = MIR_gen(context_, code.item);
  }
  unit.nativeFunctions.clear();
  unit.nativeClosures.clear();
  ++moduleCount_;
  OpenModule();
}
