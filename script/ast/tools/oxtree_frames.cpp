// oxtree frames: the frame loop of a player over a stream's coroutines, and the waits of the
// tool's suspending "wait", which hand their machine back a number of frames later.
#include "script/ast/tools/oxtree_frames.h"

#include "script/ast/class_def.h"
#include "script/ast/class_records.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/tools/oxtree_compile.h"
#include "script/ast/type_names.h"
#include "script/builtins/script_strings.h"
#include "script/codegen/code_generation_service.h"
#include "script/frontend/script_calls.h"
#include "script/runtime/script_objects.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

/// A coroutine handed to "step", with one counted reference held here.
struct TSteppedCoroutine {
  std::string name;
  void* object = nullptr;
  const VariableDef* current = nullptr;  ///< none for a "CoroutineVoid"
  bool running = true;
};

/// A machine handed to "wait", with one counted reference held here.
struct TWaitingMachine {
  void* object = nullptr;
  int32_t frames = 0;
};

/// What the program handed over, kept between its Main and the frames.
struct TFrameDriver {
  std::vector<TSteppedCoroutine> stepped;
  std::vector<TWaitingMachine> waiting;
};

TFrameDriver& Driver() {
  static TFrameDriver driver;
  return driver;
}

const ClassDef* ClassOf(void* object) {
  const ClassHeader* header = HeaderOfTable(ObjectStart(object)->vtable);
  return header && header->mark == kScriptHeaderMark ? header->definition : nullptr;
}

/// The member of the class or of the nearest base that has it.
const INode* InheritedMember(const ClassDef* definition, const std::string& name) {
  for (; definition; definition = definition->baseClass)
    if (const INode* member = FindMember(definition, name)) return member;
  return nullptr;
}

void Step(const void* name, void* coroutine) {
  const std::string text = ScriptStringText(name);
  if (!coroutine) {
    std::printf("0 %s null\n", text.c_str());
    return;
  }
  StructIncref(coroutine);
  const INode* current = InheritedMember(ClassOf(coroutine), "Current");
  Driver().stepped.push_back(
      {text, coroutine, current && current->kind == kVariableDefNode ? static_cast<const VariableDef*>(current) : nullptr});
}

void WaitFrames(void* machine, int32_t frames) {
  if (!machine) return;
  StructIncref(machine);
  Driver().waiting.push_back({machine, frames});
}

}  // namespace

void GiveFrameNatives() {
  GlobalVariable step;
  step.type = bpType(kFuncPtrKind, StringType, bpType::Named(kClassKind, kObjectName), VoidType);
  step.address = reinterpret_cast<uintptr_t>(&Step);
  GlobalVariables()["step"] = step;
  if (auto* wait = GlobalVariables().Find("wait"); wait && wait->value.suspends)
    wait->value.address = reinterpret_cast<uintptr_t>(&WaitFrames);
}

namespace {

/// Calls the "Resume" of the object's class through its table; false for a void one, or
/// when the call failed.
bool Resume(void* object) {
  const INode* resume = InheritedMember(ClassOf(object), "Resume");
  if (!resume || resume->kind != kFunctionDefNode) return false;
  const auto& method = static_cast<const FunctionDef&>(*resume);
  if (method.vtableSlot < 0) return false;
  uint64_t result = 0;
  const bool returned =
      TryRunScriptMethod(ObjectStart(object)->vtable[method.vtableSlot], reinterpret_cast<uint64_t>(object), result);
  return returned && method.returnType.kind == kBoolKind && (result & 0xFF) != 0;
}

/// " VALUE" of the coroutine's "Current", by its type.
std::string CurrentText(const TSteppedCoroutine& coroutine) {
  if (!coroutine.current || !coroutine.current->type) return {};
  const char* field = static_cast<const char*>(coroutine.object) + coroutine.current->offset;
  char text[64] = "";
  switch (coroutine.current->type->kind) {
    case kBoolKind: return *reinterpret_cast<const uint8_t*>(field) ? " true" : " false";
    case kStringKind: {
      // Appended, not " " + text: GCC 12 at -O3 misreads that as an overlapping copy.
      std::string shown = " ";
      shown += ScriptStringText(field);
      return shown;
    }
    case kIntKind: {
      int32_t value;
      std::memcpy(&value, field, sizeof value);
      std::snprintf(text, sizeof text, " %" PRId32, value);
      return text;
    }
    case kFloatKind: {
      float value;
      std::memcpy(&value, field, sizeof value);
      std::snprintf(text, sizeof text, " %.9g", static_cast<double>(value));
      return text;
    }
    default: return " ?";
  }
}

/// Resumes the machines whose wait ends with this frame.
void EndWaits() {
  std::vector<TWaitingMachine> due;
  auto& waiting = Driver().waiting;
  for (size_t n = 0; n < waiting.size();) {
    if (--waiting[n].frames > 0) {
      ++n;
      continue;
    }
    due.push_back(waiting[n]);
    waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(n));
  }
  // A machine that waits again while resumed joins the list anew.
  for (const TWaitingMachine& machine : due) {
    Resume(machine.object);
    StructDeref(machine.object);
  }
}

/// Frame by frame until nothing runs or waits; false when the limit came first.
bool RunFrames(int32_t frameLimit) {
  TFrameDriver& driver = Driver();
  for (int32_t frame = 1; frame <= frameLimit; ++frame) {
    EndWaits();
    bool running = !driver.waiting.empty();
    // By index: a coroutine may hand another one over while it runs.
    for (size_t n = 0; n < driver.stepped.size(); ++n) {
      if (!driver.stepped[n].running) continue;
      const bool more = Resume(driver.stepped[n].object);
      TSteppedCoroutine& coroutine = driver.stepped[n];
      coroutine.running = more;
      const std::string shown = more ? CurrentText(coroutine) : " ends";
      std::printf("%d %s%s\n", frame, coroutine.name.c_str(), shown.c_str());
      running = running || more;
    }
    std::fflush(stdout);
    if (!running) return true;
  }
  return false;
}

void ReleaseAll() {
  TFrameDriver& driver = Driver();
  for (const TSteppedCoroutine& coroutine : driver.stepped) StructDeref(coroutine.object);
  for (const TWaitingMachine& machine : driver.waiting) StructDeref(machine.object);
  driver = TFrameDriver();
}

}  // namespace

bool StepTreeStreamFrames(TreeStream& stream, int32_t frameLimit, std::string& error) {
  bool stepped = false;
  const bool compiled = CompileTreeStream(stream, error, [&](const std::vector<ClassDef*>& classes) {
    FunctionDef* main = nullptr;
    for (ClassDef* cls : classes)
      if (!main) main = StaticMain(*cls);
    if (!main) {
      error = "no static Main() to run";
      return;
    }
    for (ClassDef* cls : classes) RunStaticCode(*cls, kStaticConstructorFunction);
    RunScriptNative(CodeAddress(*main));
    std::fflush(stdout);
    if (Driver().stepped.empty() && Driver().waiting.empty()) error = "Main() handed over no coroutine to step";
    else if (!(stepped = RunFrames(frameLimit))) error = "still running after " + std::to_string(frameLimit) + " frames";
    ReleaseAll();
    for (ClassDef* cls : classes) RunStaticCode(*cls, kStaticDestructorFunction);
  }, &GiveFrameNatives);
  return compiled && stepped;
}
