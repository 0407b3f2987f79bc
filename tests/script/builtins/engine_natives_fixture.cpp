#include "tests/script/builtins/engine_natives_fixture.h"

#include "graphics/renderer.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/tools/engine_types_double.h"
#include "script/ast/tools/oxtree_compile.h"
#include "script/ast/type_names.h"
#include "script/binding/engine_types.h"
#include "script/builtins/script_strings.h"
#include "script/codegen/code_generation_service.h"
#include "script/frontend/compile_program.h"
#include "script/frontend/script_calls.h"
#include "script/frontend/typekeywords.h"

void EngineNativesTest::SetUp() {
  Start({64, 64}, {64, 64});
  gRenderer = renderer_.get();
  gRendererShared.compiledShaders.clear();
  RegisterBuiltinTypeKeywords();
  ShutdownScriptEngine();
  ResetGlobalDefinitions();
  ResetTypeNames();
  game_ = std::make_unique<TQuenvalineGame>();
  RegisterEngineTypes(*game_);
  // The registration brings the engine's types; the tool's doubles add the print functions.
  ToolEngineTypes() = [] {};
  InstallToolDoubles();
  InstallScriptStrings();
  InstallCodeGeneration();
  previous_ = std::filesystem::current_path();
  std::filesystem::current_path(dir_.Path());
}

void EngineNativesTest::TearDown() {
  std::filesystem::current_path(previous_);
  RemoveCodeGeneration();
  UnloadScriptPrograms();
  ShutdownScriptEngine();
  game_.reset();
  ResetGlobalDefinitions();
  ToolEngineTypes() = &RegisterEngineTypesDouble;
  gRendererShared.compiledShaders.clear();
  gRenderer = nullptr;
  if (renderer_) renderer_->ClearSpriteCache();
  RendererTest::TearDown();
}

int64_t EngineNativesTest::Run(const std::string& block) {
  const TSourceRun run = CompileSourceAndRun(block);
  EXPECT_TRUE(run.ran) << block;
  return static_cast<int32_t>(run.value);
}

void EngineNativesTest::Load(const std::string& program) {
  const std::vector<ClassDef*> classes = CompileProgram(program);
  ASSERT_FALSE(classes.empty()) << program;
  loaded_ = classes.front();
}

int64_t EngineNativesTest::Call(const std::string& method) {
  if (!loaded_) {
    ADD_FAILURE() << "no program loaded";
    return 0;
  }
  for (const NodePtr& node : loaded_->methods) {
    const auto& function = static_cast<const FunctionDef&>(*node);
    if (function.name != method) continue;
    uint64_t result = 0;
    EXPECT_TRUE(TryRunScriptNative(CodeAddress(function), result)) << method;
    return static_cast<int32_t>(result);
  }
  ADD_FAILURE() << "no method " << method;
  return 0;
}

std::string EngineNativesTest::Shell(const std::string& command) {
  const auto result = testsupport::RunCommand("cd " + testsupport::ShellQuote(dir_.Path().string()) + " && " + command);
  EXPECT_EQ(result.exitCode, 0) << command;
  return result.output;
}
