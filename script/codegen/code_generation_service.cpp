// The service behind the front end's driver: generates the members of each class into the
// current module, builds the module and fills the virtual tables from the code.
#include "script/codegen/code_generation_service.h"

#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/type_names.h"
#include "script/codegen/codegen_definitions.h"
#include "script/codegen/codegen_module.h"
#include "script/codegen/codegen_nodes.h"
#include "script/codegen/finish_class_code.h"
#include "script/codegen/interface_thunks.h"
#include "script/frontend/code_generation.h"
#include "script/frontend/compiled_functions.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <unordered_set>

namespace {

// Asks whether the static fields, or the instance ones, hold anything to release. An inline struct
// counts as much as a counted value does; an int field, or one without a type, doesn't.
bool HasReleasedFields(const ClassDef& cls, bool statics) {
  for (const NodePtr& node : cls.fields) {
    if (!node || node->kind != kVariableDefNode) continue;
    const auto& field = static_cast<const VariableDef&>(*node);
    if ((field.isStatic != 0) != statics || !field.type) continue;
    if (field.type->IsInlineStruct() || field.type->IsRefCounted()) return true;
  }
  return false;
}

bool HasStaticFields(const ClassDef& cls) {
  for (const NodePtr& node : cls.fields)
    if (node && node->kind == kVariableDefNode && static_cast<const VariableDef&>(*node).isStatic) return true;
  return false;
}

class TMIRCodeGeneration final : public TCodeGeneration {
public:
  void GenerateClassMembers(ClassDef& cls, x86GeneratorFactory& factory) override {
    // These classes leave before the insert below, so they never enter generatedClasses_ and get
    // no implicit members.
    if (cls.isNative || cls.isInterface || !cls.templateParams.empty()) return;
    // Per service: a later start-up's code generation makes every class's code anew.
    if (!generatedClasses_.insert(&cls).second) return;
    cls.AllocateVirtualTables();
    GenerateInterfaceThunks(cls, factory);
    // Through the driver's list, which generates each and records its code for stack traces.
    auto generate = [&](INode* node) {
      // Only queues the function; its code is made when the driver works through the list. Null
      // and other node kinds are dropped here, so callers can pass on an absent accessor or a null
      // from Implicit unchecked.
      if (node && node->kind == kFunctionDefNode) factory.pendingFunctions.push_back(static_cast<FunctionDef*>(node));
    };
    if (cls.constructors && cls.constructors->kind == kOverloadNode)
      for (NodePtr& constructor : static_cast<OverloadNode&>(*cls.constructors).overloads) generate(constructor.get());
    // A class that isn't a struct gets a destructor even with nothing declared; a struct has one
    // only when it declares it.
    generate(Implicit(cls, cls.destructor, kDestructorFunction, !cls.isStruct));
    const bool statics = HasStaticFields(cls);
    generate(Implicit(cls, cls.staticConstructor, kStaticConstructorFunction, statics));
    // Static fields alone call for a static constructor, but the destructor also needs something
    // to release. A class whose one static is an int gets the first and not the second; with a
    // static counted field it gets both.
    generate(Implicit(cls, cls.staticDestructor, kStaticDestructorFunction, statics && HasReleasedFields(cls, true)));
    for (NodePtr& method : cls.methods) generate(method.get());
    // Accessors too, used or not: virtual ones fill table slots, and all have code ranges.
    for (NodePtr& node : cls.properties)
      if (node && node->kind == kFieldDefNode) {
        generate(static_cast<FieldDef&>(*node).Getter());
        generate(static_cast<FieldDef&>(*node).Setter());
      }
  }
  bool IsGenerated(const FunctionDef& definition) const override {
    // A record may exist before its code does, so finding one isn't enough: its generated flag
    // decides.
    const DefinitionCode* code = Modules().FindCode(definition);
    return code && code->generated;
  }
  // The :: in the body is needed: without it the name would find this three-parameter member
  // instead of the free function.
  void GenerateDefinition(FunctionDef& definition, ClassDef&, x86GeneratorFactory& factory) override {
    ::GenerateDefinition(definition, factory);
  }
  void BuildMIRModule(x86GeneratorFactory& factory) override { Modules().GenerateModuleCode(factory); }
  void LinkClass(ClassDef& cls, x86GeneratorFactory&) override {
    // The set makes a repeated link do nothing until Forget takes the class out again.
    if (!linkedClasses_.insert(&cls).second) return;
    // Uses find so that looking doesn't add an entry. A destructor made by Implicit is handed on;
    // null means that it was declared or never made, so the members must have been generated
    // first.
    auto implicit = implicit_.find({&cls, kDestructorFunction});
    FinishClassCode(*this, cls, implicit == implicit_.end() ? nullptr : implicit->second.get());
  }
  TFunctionCode CodeOf(const INode& definition) const override {
    TFunctionCode code;
    const DefinitionCode* found = Modules().FindCode(definition);
    if (!found || !found->code) return code;
    // For a constructor with allocating code, entry is that code while start stays at the plain
    // code, so the two differ.
    code.entry = found->allocatingCode ? found->allocatingCode : found->code;
    code.start = reinterpret_cast<uint64_t>(found->code);
    // The length counts MIR instructions, not bytes.
    code.length = found->item ? MIR_func_insn_count(found->item) : 0;
    // Points into the record instead of copying, so the result must not outlive the record.
    code.lines = found->lines.empty() ? nullptr : &found->lines;
    return code;
  }
  uint64_t InterpreterRun(void*, std::span<const uint64_t>) override { return 0; }
  MIR_context_t RunContext() const override { return Modules().Context(); }
  void Forget(INode& definition) override {
    auto forgetCode = [](INode*, INode* node) {
      // Closures inside the definition have records of their own, so both node kinds are dropped
      // on the way down.
      if (node && (node->kind == kFunctionDefNode || node->kind == kFunctionNode)) Modules().ForgetCode(*node);
    };
    definition.Visit(nullptr, forgetCode);
    if (definition.kind != kClassDefNode) return;
    auto& cls = static_cast<ClassDef&>(definition);
    if (cls.staticDestructor) cls.staticDestructor->Visit(&cls, forgetCode);
    // Both sets are keyed by address. An entry left behind would make a class generated again, or
    // a new one at the same address, look finished and be skipped.
    generatedClasses_.erase(&cls);
    linkedClasses_.erase(&cls);
    for (int32_t kind : {kDestructorFunction, kStaticConstructorFunction, kStaticDestructorFunction}) {
      auto found = implicit_.find({&cls, kind});
      if (found == implicit_.end()) continue;
      // The code must go before the entry: erasing it destroys the node that this call refers to.
      Modules().ForgetCode(*found->second);
      implicit_.erase(found);
    }
    Modules().staticBlocks.erase(&cls);
    ForgetInterfaceThunks(cls);
  }
  // Null covers two cases: the class has no such member, or the member has no code.
  void* StaticCode(const ClassDef& cls, int32_t kind) const override {
    const std::vector<void*> code = StaticCodeOf(cls, kind);
    return code.empty() ? nullptr : code.front();
  }

  /// The declared member, or one made here when the class needs it and declares none.
  FunctionDef* Implicit(ClassDef& cls, NodePtr& declared, int32_t kind, bool needed) {
    // A declared member wins whatever needed says; the flag matters only when there is none.
    if (declared && declared->kind == kFunctionDefNode) return static_cast<FunctionDef*>(declared.get());
    if (!needed) return nullptr;
    // The map owns the node and makes it once for each class and kind, so later calls return the
    // same pointer, valid until Forget erases the entry.
    Owned<FunctionDef>& made = implicit_[{&cls, kind}];
    if (!made) {
      made = MakeNode<FunctionDef>();
      made->functionKind = kind;
      made->isVirtual = 0;
      made->ownerClass = &cls;
      bpType self = bpType::Named(kClassKind, static_cast<uint16_t>(cls.nameId > 0 ? cls.nameId : 0));
      self.definition = &cls;
      made->returnType = VoidType;
      // The destructor's type takes the class as its receiver; the two static kinds take nothing.
      made->functionType = kind == kDestructorFunction ? bpType(kMemFuncPtrKind, self, VoidType) : bpType(kFuncPtrKind, VoidType);
    }
    return made.get();
  }

  // Looks without making: StaticCodeOf gets null for a member that Implicit was never asked to
  // make.
  const FunctionDef* Find(const ClassDef& cls, int32_t kind) const {
    auto found = implicit_.find({&cls, kind});
    return found == implicit_.end() ? nullptr : found->second.get();
  }

  std::map<std::pair<const ClassDef*, int32_t>, Owned<FunctionDef>> implicit_;
  std::unordered_set<const ClassDef*> generatedClasses_;
  std::unordered_set<const ClassDef*> linkedClasses_;
};

// The order of the members matters: modules is built before service and destroyed after it.
struct TInstalled {
  explicit TInstalled(MIR_gen_mode_t mode) : modules(mode) {}
  CodegenModules modules;
  TMIRCodeGeneration service;
};
std::unique_ptr<TInstalled> gInstalled;

}  // namespace

MIR_gen_mode_t ScriptCodeMode(MIR_gen_mode_t fallback) {
  const char* mode = std::getenv("QUENVALINE_SCRIPT_CODE");
  // An unset variable reads as empty text and gives the fallback, as does any other spelling, such
  // as "Native".
  const std::string said = mode ? mode : "";
  return said == "native" ? MIR_GEN_NATIVE : said == "interpreted" ? MIR_GEN_INTERPRETED : fallback;
}

void InstallCodeGeneration(MIR_gen_mode_t mode) {
  // A second call keeps the first mode, even when it asks for another.
  if (gInstalled) return;
  InstallNodeGenerators();
  gInstalled = std::make_unique<TInstalled>(mode);
  ScriptEngine().SetCodeGeneration(&gInstalled->service);
}

void RemoveCodeGeneration() {
  if (!gInstalled) return;
  // The engine holds a plain pointer into gInstalled, so it is cleared before the service is
  // destroyed.
  ScriptEngine().SetCodeGeneration(nullptr);
  gInstalled.reset();
  ResetInterfaceThunks();
  // Every record names code this generation made, and classes made for the whole program
  // (a game's Map<string,int>) are no load's to take their records out.
  CompiledFunctionTable.clear();
}

MIR_context_t CodeGenerationContext() { return gInstalled ? gInstalled->modules.Context() : nullptr; }

void* CodeAddress(const INode& definition, bool allocating) {
  if (!gInstalled) return nullptr;
  const DefinitionCode* code = Modules().FindCode(definition);
  if (!code) return nullptr;
  // Doesn't fall back to the plain code as CodeOf does: allocating gives null for a definition
  // without allocating code.
  return allocating ? code->allocatingCode : code->code;
}

std::vector<void*> StaticCodeOf(const ClassDef& cls, int32_t kind) {
  if (!gInstalled) return {};
  // Every kind but the static constructor is read as the static destructor.
  const NodePtr& declared = kind == kStaticConstructorFunction ? cls.staticConstructor : cls.staticDestructor;
  const INode* definition = declared && declared->kind == kFunctionDefNode ? declared.get() : gInstalled->service.Find(cls, kind);
  if (!definition) return {};
  // A member without code gives a list holding one null, not an empty list.
  return {CodeAddress(*definition)};
}
