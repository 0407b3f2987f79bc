// The order of registration: later steps look up names earlier ones entered, and type names
// are interned in order of first use.
#include "script/binding/engine_types.h"

#include "base/log.h"
#include "data/quenvaline.h"
#include "lua/script_registries.h"
#include "script/ast/class_def.h"
#include "script/ast/compile_context.h"
#include "script/ast/definition_tables.h"
#include "script/ast/native_functions.h"
#include "script/ast/type_names.h"
#include "script/binding/action_parts.h"
#include "script/binding/behaviour_attachment.h"
#include "script/binding/behaviour_classes.h"
#include "script/binding/binding_tables.h"
#include "script/binding/embedded_library.h"
#include "script/binding/global_functions.h"
#include "script/binding/handle_natives.h"
#include "script/binding/handler_lists.h"
#include "script/binding/qel_handles.h"
#include "script/binding/script_frame_calls.h"
#include "script/binding/registration_parts.h"
#include "script/builtins/native_registration.h"
#include "script/builtins/physics_callbacks.h"
#include "script/builtins/type_code_table.h"
#include "script/runtime/arrays.h"

#include <vector>

namespace {

bool& Registered() {
  static bool registered = false;
  return registered;
}

std::vector<ClassDef*> ClassesOf(const TIndexedNameTable<ClassDef*>& table) {
  std::vector<ClassDef*> classes;
  for (int32_t bucket = 0; bucket < table.BucketCount(); ++bucket)
    for (auto* entry = table.BucketHead(bucket); entry; entry = entry->next)
      if (entry->value) classes.push_back(entry->value);
  return classes;
}

std::vector<ClassDef*> KindClasses() {
  std::vector<ClassDef*> classes;
  BasicTypeClasses().ForEach([&classes](auto& node) {
    if (node.value) classes.push_back(node.value);
  });
  return classes;
}

/// The main virtual table of a resolved class; array classes get the run time's release of
/// their elements in place of the intrinsic entry.
void** MainTable(ClassDef* definition) {
  if (!definition || definition->vtables.empty()) return nullptr;
  void** table = definition->vtables.front();
  if (definition->isArray && table[0] == kArrayIntrinsicEntry) table[0] = reinterpret_cast<void*>(&ArrayRelease);
  return table;
}

ClassDef* LibraryClass(const std::string& name) {
  auto* found = LibraryClasses().Find(name);
  return found ? found->value : nullptr;
}

void** ResolvedArrayTable(const bpType& element, CompileContext& context) {
  bpType array(kArrayKind, element);
  array.Resolve(context, nullptr);
  return MainTable(LibraryClass(element.ToString() + "[]"));
}

void FillHandleTables(TQuenvaline& game, CompileContext& context) {
  for (int32_t slot = 0; slot < kQelObjTableSlots; ++slot) {
    const std::string& name = game.GetTableSingularName(slot - 1, false);
    QelObjClassVtables()[static_cast<size_t>(slot)] = MainTable(LibraryClass(slot == 0 ? "Game" : name));
    if (slot > 0) QelObjArrayVtables()[static_cast<size_t>(slot)] = ResolvedArrayTable(ClassTypeNamed(name), context);
  }
  QelObjPlainTable() = MainTable(LibraryClass("QelObj"));
  QelLinksTable() = MainTable(LibraryClass("QelObjList"));
  const std::pair<EArrayOf, bpType> elements[] = {
      {EArrayOf::Bool, BoolType},
      {EArrayOf::Int, IntType},
      {EArrayOf::Float, FloatType},
      {EArrayOf::String, StringType},
      {EArrayOf::Sprite, TypeOfCode(kTcSprite)},
      {EArrayOf::Point, TypeOfCode(kTcPoint)},
      {EArrayOf::Text, TypeOfCode(kTcText)},
      {EArrayOf::Rect, TypeOfCode(kTcRect)},
      {EArrayOf::Object, bpType::Named(kClassKind, kObjectName)},
  };
  for (const auto& [element, type] : elements) ArrayTableOf(element) = ResolvedArrayTable(type, context);
}

void LogResolveErrors(const CompileContext& context) {
  for (const CompileError& error : context.errors)
    if (gLogLevel >= kLogError) LogWithUTF8(kLogError, L"Engine type registration: %s", error.message);
}

}  // namespace

void RegisterEngineTypes(TQuenvaline& game) {
  BoundGameDatabase() = &game;
  if (Registered()) {
    if (gLogLevel >= kLogWarning)
      LogMessage(kLogWarning, L"RegisterEngineTypes: the engine types are registered already; only the game is bound again");
    // The library stays decoded and checked: classes made from it for the whole program (a
    // game's Map<string,int>) keep pointing into it.
    RegisterGameSymbol(game);
    return;
  }
  Registered() = true;
  InstallBehaviourNativeClasses();
  EnterNativeTypes();  // refusals are logged where they are made
  CompleteBehaviourClasses();
  RegisterGlobalFunctions();
  RegisterKindAndRootClasses();
  RegisterHandlerClasses();
  RegisterQelObjClass();
  EnumDef& fields = RegisterEaseAndFieldEnums();
  RegisterTableClasses(game, fields);
  BindEngineHandleMembers();
  RegisterListAndPointerClasses();
  RegisterTextHookClasses();
  RegisterMemberlessTypes();
  RegisterBehaviourAttachment();
  CompileContext context;
  ResolvedArrayTable(bpType::Named(kClassKind, kObjectName), context);
  const std::vector<ClassDef*> library = ClassesOf(LibraryClasses());
  const std::vector<ClassDef*> kinds = KindClasses();
  for (ClassDef* definition : library) definition->Resolve(context);
  for (ClassDef* definition : kinds) definition->Resolve(context);
  for (ClassDef* definition : library) definition->CheckFieldInitializers(context);
  for (ClassDef* definition : kinds) definition->CheckFieldInitializers(context);
  DeclareGlobalFunctions(context);
  FillHandleTables(game, context);
  // Handles are made only once their classes have tables.
  RegisterGlobalSymbols(game);
  DecodeEmbeddedLibrary();
  ResolveSharedTypes(context);
  LogResolveErrors(context);
}

bool EngineTypesRegistered() { return Registered(); }

void ShutdownScriptEngine() {
  ReleaseTextHooks();
  ReleaseScriptFrameLists();
  // The draw layers and the action-part hooks hold script closures.
  ClearScriptRegistries();
  RunActionPartsStaticDestructors();
  ClearScriptContactFilter();
  ReleaseGameSymbol();
  BoundGameDatabase() = nullptr;
  // No script code runs from here on. The game's classes, enums and extensions go first: they
  // name the library's.
  UnloadActionParts();
  Registered() = false;
  // The classes made for the whole program (a game's Map<string,int>) point into the library:
  // they and the tables go before the library's classes, enums and symbols.
  ResetGlobalDefinitions();
  ResetRegistrationParts();
  // The library's members of "Array" came after the global functions and go first.
  ReleaseEmbeddedLibrary();
  ReleaseGlobalFunctions();
  QelObjClassVtables() = {};
  QelObjArrayVtables() = {};
  QelObjPlainTable() = nullptr;
  QelLinksTable() = nullptr;
  for (int32_t element = 0; element < static_cast<int32_t>(EArrayOf::Count); ++element)
    ArrayTableOf(static_cast<EArrayOf>(element)) = nullptr;
  RegisteredNodes().clear();
  ReleaseNativeTypes();
  ForgetArrayExtensionClass();
}
