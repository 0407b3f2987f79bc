// The one MIR context of the run with its modules, the tables of imports and prototypes shared
// by every module, and what code generation keeps per definition.
#pragma once

#include "base/hashmap.h"
#include "platform/mir/mir.h"
#include "script/frontend/code_generation.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class INode;
class ClassDef;
class FunctionNode;
class x86GeneratorFactory;

/// The MIR items and code of one definition or closure.
struct DefinitionCode {
  MIR_item_t item = nullptr;
  MIR_item_t prototype = nullptr;
  MIR_item_t allocatingItem = nullptr;  ///< a class constructor's "ccp" function
  MIR_item_t allocatingPrototype = nullptr;
  void* code = nullptr;
  void* allocatingCode = nullptr;
  bool generated = false;
  LineTable lines;  ///< of the main function
};

class CodegenModules {
public:
  explicit CodegenModules(MIR_gen_mode_t mode);
  ~CodegenModules();
  CodegenModules(const CodegenModules&) = delete;
  CodegenModules& operator=(const CodegenModules&) = delete;

  MIR_context_t Context() const { return context_; }
  const std::string& CurrentModuleName() const { return moduleName_; }
  MIR_module_t CurrentModule() const { return module_; }
  /// Finishes, links and generates the current module, fills the unit's code addresses,
  /// empties its lists and opens the next module.
  void GenerateModuleCode(x86GeneratorFactory& unit);

  DefinitionCode& CodeOf(const INode& definition) { return code_[&definition]; }
  const DefinitionCode* FindCode(const INode& definition) const;
  void ForgetCode(const INode& definition) { code_.erase(&definition); }

  TStringHashMap<std::string, void*> importTable{128};
  TStringHashMap<std::string, MIR_item_t> prototypeTable{128};
  /// Items of the current module by name, so that each import and forward is made once.
  std::unordered_map<std::string, MIR_item_t> moduleImports;
  std::unordered_map<std::string, MIR_item_t> moduleForwards;
  /// Capture-free closures referred to before their functions exist; generated after the
  /// function being generated.
  std::vector<FunctionNode*> pendingClosures;
  /// A copy of a literal's text that lives as long as the generated code.
  const char* LiteralText(const std::string& text) { return literalTexts_.insert(text).first->c_str(); }
  /// Static blocks by class, once made.
  std::unordered_map<const ClassDef*, MIR_item_t> staticBlocks;

private:
  void OpenModule();

  MIR_context_t context_ = nullptr;
  MIR_module_t module_ = nullptr;
  int moduleCount_ = 0;
  std::string moduleName_;
  std::unordered_map<const INode*, DefinitionCode> code_;
  std::unordered_set<std::string> literalTexts_;
};

/// The run's state; made by InstallCodeGeneration.
CodegenModules& Modules();
bool HasModules();
