// The compiled-function table and the script stack trace. The trace reads the frames of the
// MIR stand-in, which runs compiled code in its own loop and leaves no return addresses on
// the machine stack.
#include "script/frontend/compiled_functions.h"

#include "base/script_guard.h"
#include "base/tstring.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/type_names.h"

#include <algorithm>

std::vector<CompiledFunctionRecord> CompiledFunctionTable;

namespace {

bool StartsBefore(const CompiledFunctionRecord& record, uint64_t address) { return record.codeStart < address; }

/// "Class::name", or empty for a definition that is no function.
std::string FrameName(const CompiledFunctionRecord& record) {
  std::string name = record.owner ? TypeNameById(record.owner->nameId) : std::string();
  if (record.definition->kind == kFunctionDefNode)
    return name + "::" + static_cast<const FunctionDef*>(record.definition)->name;
  if (record.definition->kind == kFunctionNode) return name + "::<anonymous>";
  return {};
}

void AppendFrameLine(std::string& trace, uint64_t address) {
  const CompiledFunctionRecord* record = FindCompiledFunction(address);
  if (!record || !record->definition) return;
  const std::string name = FrameName(*record);
  if (name.empty()) return;
  const uint64_t offset = address - record->codeStart;
  int32_t line = -1;
  uint64_t delta = 0;
  if (record->lineTable)
    for (const LineTableEntry& entry : *record->lineTable) {
      if (entry.offset > offset) break;
      line = entry.line;
      delta = offset - entry.offset;
    }
  trace += name;
  trace += ToUTF8(TString::Format(L"+0x%x line %d+%x", unsigned(offset), line, unsigned(delta)));
  trace += '\n';
}

}  // namespace

void SortCompiledFunctionTable() {
  std::sort(CompiledFunctionTable.begin(), CompiledFunctionTable.end(),
            [](const CompiledFunctionRecord& a, const CompiledFunctionRecord& b) { return a.codeStart < b.codeStart; });
}

const CompiledFunctionRecord* FindCompiledFunction(uint64_t address) {
  const auto& table = CompiledFunctionTable;
  if (table.empty()) return nullptr;
  auto found = std::lower_bound(table.begin(), table.end(), address, StartsBefore);
  if (found == table.end()) --found;
  if (found->codeStart > address && found != table.begin()) --found;
  const CompiledFunctionRecord& record = *found;
  if (record.codeLength <= 0 || address <= record.codeStart) return nullptr;
  return address - record.codeStart < uint64_t(record.codeLength) ? &record : nullptr;
}

std::string BuildScriptStackTrace() {
  const uintptr_t anchor = reinterpret_cast<uintptr_t>(GetStackTraceAnchor());
  TCodeGeneration* codeGeneration = ScriptEngine().FindCodeGeneration();
  MIR_context_t context = codeGeneration ? codeGeneration->RunContext() : nullptr;
  if (!anchor || !context) return {};
  std::string trace;
  const size_t count = MIR_frame_count(context);
  for (size_t n = 0; n < count; ++n) {
    const MIR_frame_t frame = MIR_frame(context, n);
    // Frames of runs entered before the innermost guarded call lie above its anchor.
    if (reinterpret_cast<uintptr_t>(frame.stack) >= anchor) continue;
    // Where the frame goes on, as a return address would point: after its running instruction.
    AppendFrameLine(trace, reinterpret_cast<uint64_t>(frame.code) + frame.insn + 1);
  }
  return trace;
}
