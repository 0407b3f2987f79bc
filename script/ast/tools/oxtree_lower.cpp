// Prints what the lowering made of a stream: the rewritten program and the made classes, read
// while the run that owns them is still open.
#include "script/ast/tools/oxtree_lower.h"

#include "script/ast/class_def.h"
#include "script/ast/tools/oxtree_check.h"
#include "script/ast/tools/oxtree_compile.h"
#include "script/ast/tools/oxtree_frames.h"
#include "script/ast/tools/oxtree_run_natives.h"
#include "script/ast/variables_stack.h"

namespace {

bool MadeByLowering(const std::string& name) {
  return name.rfind("StateMachine", 0) == 0 || name.rfind("ScopeNode", 0) == 0;
}

}  // namespace

bool LowerTreeStream(TreeStream& stream, std::string& out, std::string* stored, std::string& error) {
  std::string written, writeError;
  bool writtenBack = true;
  // What oxtree frames and run compile against, so that the programs they run lower here.
  InstallToolDoubles();
  StreamCheckHooks hooks;
  hooks.registered = [] {
    RegisterTextTypes();
    GiveFrameNatives();
  };
  hooks.inspect = [&](VariablesStack& context) {
    out = "== program\n" + PrintTreeStream(stream);
    for (const NodePtr& made : context.runClasses) {
      if (!made || made->kind != kClassDefNode) continue;
      const auto& definition = static_cast<const ClassDef&>(*made);
      if (MadeByLowering(definition.Name())) out += "== " + definition.Name() + "\n" + definition.ToString(0);
    }
    if (stored) writtenBack = WriteTreeStream(stream, written, writeError);
  };
  std::string report;
  if (!CheckTreeStream(stream, ERunOrigin::StoredTrees, report, error, hooks)) return false;
  out += "== reports\n" + report;
  if (!writtenBack) {
    error = writeError;
    return false;
  }
  if (stored) *stored = std::move(written);
  return true;
}
