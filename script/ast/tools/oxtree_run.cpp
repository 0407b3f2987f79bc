// oxtree run: compiles a stream and runs its static Main under the script guard, with the
// static constructors before and the static destructors after: the library's classes first
// in, last out, as the player runs them.
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/tools/oxtree_compile.h"
#include "script/ast/tools/oxtree_mir.h"
#include "script/codegen/code_generation_service.h"
#include "script/frontend/script_calls.h"

namespace {

/// The library's classes that the compile gave code, in table order.
std::vector<ClassDef*> CompiledLibraryClasses() {
  std::vector<ClassDef*> compiled;
  for (int32_t bucket = 0; bucket < LibraryClasses().BucketCount(); ++bucket)
    for (auto* node = LibraryClasses().BucketHead(bucket); node; node = node->next)
      if (node->value && !node->value->isNative) compiled.push_back(node->value);
  return compiled;
}

}  // namespace

bool RunTreeStream(TreeStream& stream, std::string& error) {
  bool ran = false;
  const bool compiled = CompileTreeStream(stream, error, [&ran](const std::vector<ClassDef*>& classes) {
    FunctionDef* main = nullptr;
    for (ClassDef* cls : classes)
      if (!main) main = StaticMain(*cls);
    if (!main) return;
    ran = true;
    const std::vector<ClassDef*> library = CompiledLibraryClasses();
    for (ClassDef* cls : library) RunStaticCode(*cls, kStaticConstructorFunction);
    for (ClassDef* cls : classes) RunStaticCode(*cls, kStaticConstructorFunction);
    RunScriptNative(CodeAddress(*main));
    for (ClassDef* cls : classes) RunStaticCode(*cls, kStaticDestructorFunction);
    for (ClassDef* cls : library) RunStaticCode(*cls, kStaticDestructorFunction);
  });
  if (compiled && !ran) error = "no static Main() to run";
  return compiled && ran;
}
