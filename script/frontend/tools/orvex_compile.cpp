// orvex-compile [--block] FILE: compiles a whole program, running its static constructors, and
// prints the classes it loaded; with --block compiles the text as one block, runs it and prints
// its value. The programs call the tool's "Print(int)", which writes a line to stdout.
// Errors are logged to stderr; the exit status is 1 when nothing loaded or ran.
#include "script/ast/class_def.h"
#include "script/ast/tools/engine_types_double.h"
#include "script/ast/tools/oxtree_compile.h"
#include "script/codegen/code_generation_service.h"
#include "script/frontend/compile_program.h"
#include "script/frontend/tools/tool_input.h"
#include "script/frontend/typekeywords.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  const bool block = argc == 3 && !std::strcmp(argv[1], "--block");
  if (argc != 2 && !block) {
    std::fputs("usage: orvex-compile [--block] FILE\n", stderr);
    return 2;
  }
  std::string text;
  if (!ReadToolInput("orvex-compile", argv[argc - 1], text)) return 1;
  RegisterBuiltinTypeKeywords();
  RegisterEngineTypesDouble();
  InstallToolDoubles();
  InstallCodeGeneration();
  int status = 0;
  if (block) {
    const TSourceRun run = CompileSourceAndRun(text);
    if (run.ran) std::printf("value %llu\n", static_cast<unsigned long long>(run.value));
    status = run.ran ? 0 : 1;
  } else {
    const std::vector<ClassDef*> classes = CompileProgram(text);
    for (ClassDef* cls : classes) std::printf("loaded %s\n", cls->Name().c_str());
    status = classes.empty() ? 1 : 0;
  }
  RemoveCodeGeneration();
  UnloadScriptPrograms();
  return status;
}
