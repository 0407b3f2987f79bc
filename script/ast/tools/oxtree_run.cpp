// oxtree run: compiles a stream and runs its static Main under the script guard, with the
// static constructors before and the static destructors after.
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/tools/oxtree_compile.h"
#include "script/ast/tools/oxtree_mir.h"
#include "script/codegen/code_generation_service.h"
#include "script/frontend/script_calls.h"

bool RunTreeStream(TreeStream& stream, std::string& error) {
  bool ran = false;
  const bool compiled = CompileTreeStream(stream, error, [&ran](const std::vector<ClassDef*>& classes) {
    FunctionDef* main = nullptr;
    for (ClassDef* cls : classes)
      if (!main) main = StaticMain(*cls);
    if (!main) return;
    ran = true;
    for (ClassDef* cls : classes) RunStaticCode(*cls, kStaticConstructorFunction);
    RunScriptNative(CodeAddress(*main));
    for (ClassDef* cls : classes) RunStaticCode(*cls, kStaticDestructorFunction);
  });
  if (compiled && !ran) error = "no static Main() to run";
  return compiled && ran;
}
