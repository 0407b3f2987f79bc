// Loading the stored code of the block containers.
#include "script/binding/action_parts.h"

#include "base/clock.h"
#include "base/log.h"
#include "base/tstring.h"
#include "data/game/action_commands.h"
#include "data/game/game_fields.h"
#include "data/qelobjlist.h"
#include "data/qelobjref.h"
#include "script/ast/check_run.h"
#include "script/ast/class_def.h"
#include "script/ast/compile_context.h"
#include "script/ast/compiled_stream.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/stored_text.h"
#include "script/ast/type_names.h"
#include "script/frontend/class_code.h"
#include "script/frontend/compiled_functions.h"
#include "script/frontend/script_calls.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace {

// Past these a game's code is refused with a log line rather than compiled for minutes: the
// decoded code of one container, and the classes of all containers together.
constexpr size_t kMaxContainerCodeBytes = size_t{8} << 20;
constexpr size_t kMaxScriptClasses = 10000;

/// What one load keeps alive: the code refers to all of it.
struct TActionPartsLoad {
  CompiledDefinitions definitions;
  Owned<ClassDef> actionParts;  ///< "__ActionPartsOX", when a container held a block
  NodeList runClasses;          ///< the state machines and scope classes the check made
  bool staticsDestroyed = false;  ///< the teardown ran the static destructors
};

std::vector<std::unique_ptr<TActionPartsLoad>>& Loads() {
  static std::vector<std::unique_ptr<TActionPartsLoad>> loads;
  return loads;
}

void LogError(const std::string& text) {
  if (gLogLevel >= kLogError) LogWithUTF8(kLogError, L"%s", text);
}

void MoveAll(NodeList& from, NodeList& to) {
  for (NodePtr& node : from) to.push_back(std::move(node));
  from.clear();
}

/// Reads one container's code into the load; logs and adds nothing when it can't be read.
void ReadContainer(const TQelObjRef& container, TActionPartsLoad& load) {
  const std::string code(container.GetStringRaw(fBlockContainerCode).CStr());
  if (code.empty() || code[0] != '#') return;
  std::string bytes, error;
  CompiledDefinitions read;
  if (!DecodeStoredText(code, bytes, error)) {
    LogError(error);
    return;
  }
  if (bytes.size() > kMaxContainerCodeBytes) {
    LogError("The code of a block container is " + std::to_string(bytes.size()) + " bytes long; at most " +
             std::to_string(kMaxContainerCodeBytes) + " are loaded");
    return;
  }
  if (!DecodeCompiledStream(bytes, read, error)) {
    LogError(error);
    return;
  }
  MoveAll(read.classes, load.definitions.classes);
  MoveAll(read.extensions, load.definitions.extensions);
  MoveAll(read.enums, load.definitions.enums);
  const TQelObjRef part = container.GetParent();
  for (NodePtr& block : read.blocks) {
    if (!load.actionParts) {
      load.actionParts = MakeNode<ClassDef>();
      load.actionParts->nameId = kActionPartsName;
    }
    const bool condition = part.GetInt(fActionPartCommand) == acIfOrvex;
    load.actionParts->methods.push_back(MakeActionPartFunction(part.GetKey().objectId, condition, std::move(block)));
  }
}

CheckRunDefinitions RunDefinitionsOf(TActionPartsLoad& load) {
  CheckRunDefinitions definitions;
  for (NodePtr& cls : load.definitions.classes) definitions.classes.push_back(static_cast<ClassDef*>(cls.get()));
  if (load.actionParts) definitions.classes.push_back(load.actionParts.get());
  for (NodePtr& each : load.definitions.enums) definitions.enums.push_back(static_cast<EnumDef*>(each.get()));
  for (NodePtr& each : load.definitions.extensions)
    definitions.extensions.push_back(static_cast<ExtensionDef*>(each.get()));
  return definitions;
}

/// The library classes' static code of the kind that this code generation made, in table order.
std::vector<void*> LibraryStaticCode(const TCodeGeneration& codeGeneration, int32_t kind) {
  std::vector<void*> found;
  for (int32_t bucket = 0; bucket < LibraryClasses().BucketCount(); ++bucket)
    for (auto* node = LibraryClasses().BucketHead(bucket); node; node = node->next)
      if (node->value)
        if (void* code = codeGeneration.StaticCode(*node->value, kind)) found.push_back(code);
  return found;
}

/// Library classes first, in table order, then the load's own.
void RunStaticConstructors(TCodeGeneration& codeGeneration, const std::vector<ClassDef*>& classes) {
  std::vector<void*> constructors = LibraryStaticCode(codeGeneration, kStaticConstructorFunction);
  for (ClassDef* cls : classes)
    if (void* code = codeGeneration.StaticCode(*cls, kStaticConstructorFunction)) constructors.push_back(code);
  for (void* code : constructors) RunScriptNative(code);
}

}  // namespace

void LoadActionParts(const TQelObjList& containers, TActionPartsTimes* times) {
  TActionPartsTimes spent;
  TStopWatch step;
  auto lap = [&step](int64_t& into) {
    into = step.Time();
    step.Start();
  };
  auto load = std::make_unique<TActionPartsLoad>();
  for (TQuenvalineObject* container : containers) ReadContainer(TQelObjRef(container), *load);
  if (load->definitions.classes.size() > kMaxScriptClasses) {
    LogError("The game's code declares " + std::to_string(load->definitions.classes.size()) + " classes; at most " +
             std::to_string(kMaxScriptClasses) + " are loaded");
    load = std::make_unique<TActionPartsLoad>();
  }
  const CheckRunDefinitions definitions = RunDefinitionsOf(*load);
  for (ClassDef* cls : definitions.classes) GameClasses()[cls->Name()] = cls;
  for (EnumDef* each : definitions.enums) GlobalEnums()[TypeNameById(each->nameId)] = each;
  lap(spent.decode);

  CompileContext context;
  CheckDefinitions(definitions, ERunOrigin::StoredTrees, context);
  lap(spent.check);
  const bool failed = std::any_of(context.errors.begin(), context.errors.end(),
                                  [](const CompileError& error) { return error.severity == 1; });
  TCodeGeneration* codeGeneration = ScriptEngine().FindCodeGeneration();
  if (failed) {
    for (const CompileError& error : context.errors)
      if (error.severity == 1) LogError(error.message);
  } else if (!definitions.classes.empty() && !codeGeneration) {
    LogError("no code generation to compile the action parts with");
  } else if (codeGeneration) {
    TKeepAliveList keepAlive;
    for (ClassDef* cls : definitions.classes) GenerateClassCode(*cls, &keepAlive);
    SortCompiledFunctionTable();
    keepAlive.Clear();
    lap(spent.compile);
    RunStaticConstructors(*codeGeneration, definitions.classes);
    lap(spent.constructors);
  }
  // The classes the run made belong to the load now; the context only pointed at them.
  load->runClasses = std::move(context.runClasses);
  Loads().push_back(std::move(load));
  if (gLogLevel >= kLogInfo && !definitions.classes.empty())
    LogMessage(kLogInfo, L"Compiled action parts: decoded in %lld msec, checked in %lld msec, compiled in %lld msec, "
               L"static constructors in %lld msec", static_cast<long long>(spent.decode),
               static_cast<long long>(spent.check), static_cast<long long>(spent.compile),
               static_cast<long long>(spent.constructors));
  if (times) *times = spent;
}

void RunActionPartsStaticDestructors() {
  const TCodeGeneration* codeGeneration = ScriptEngine().FindCodeGeneration();
  if (!codeGeneration) return;
  bool destroyed = false;
  for (const auto& load : Loads()) {
    if (std::exchange(load->staticsDestroyed, true)) continue;
    destroyed = true;
    for (const NodePtr& cls : load->definitions.classes)
      if (void* code = codeGeneration->StaticCode(static_cast<const ClassDef&>(*cls), kStaticDestructorFunction))
        RunScriptNative(code);
  }
  // The loads ran the library's static constructors too; its statics (the prime table) go last.
  if (destroyed)
    for (void* code : LibraryStaticCode(*codeGeneration, kStaticDestructorFunction)) RunScriptNative(code);
}

void UnloadActionParts() {
  auto loaded = [](const CompiledFunctionRecord& record) {
    for (const auto& load : Loads()) {
      if (record.owner == load->actionParts.get()) return true;
      for (const auto* list : {&load->definitions.classes, &load->runClasses})
        for (const NodePtr& cls : *list)
          if (record.owner == cls.get()) return true;
    }
    return false;
  };
  std::erase_if(CompiledFunctionTable, loaded);
  // Code generation keeps its work by node address, which the next load's nodes may reuse.
  if (TCodeGeneration* codeGeneration = ScriptEngine().FindCodeGeneration()) {
    for (const auto& load : Loads()) {
      if (load->actionParts) codeGeneration->Forget(*load->actionParts);
      for (const auto* list : {&load->definitions.classes, &load->runClasses})
        for (const NodePtr& cls : *list) codeGeneration->Forget(*cls);
    }
  }
  // Only the entries a load made: a later load or the registration may have replaced them.
  auto eraseClass = [](const ClassDef* cls) {
    if (auto* entry = GameClasses().Find(cls->Name()); entry && entry->value == cls) GameClasses().Erase(cls->Name());
  };
  for (const auto& load : Loads()) {
    if (load->actionParts) eraseClass(load->actionParts.get());
    for (const NodePtr& cls : load->definitions.classes) eraseClass(static_cast<const ClassDef*>(cls.get()));
    for (const NodePtr& each : load->definitions.enums) {
      const std::string name = TypeNameById(static_cast<const EnumDef&>(*each).nameId);
      if (auto* entry = GlobalEnums().Find(name); entry && entry->value == each.get()) GlobalEnums().Erase(name);
    }
  }
  Loads().clear();
}
