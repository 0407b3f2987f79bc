// Checks a stream and lists the stack code of each of its functions.
#include "script/ast/tools/oxtree_stackcode.h"

#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/stackcode/function_code.h"
#include "script/ast/tools/oxtree_check.h"
#include "script/ast/variables_stack.h"

namespace {

/// Collects the code without assembling it.
class ListingGenerator : public Generator {
public:
  void* Assemble(int32_t* codeLength) override {
    // Reports a length of zero and no code, since the listing needs just the ops that the
    // generator has collected.
    if (codeLength) *codeLength = 0;
    return nullptr;
  }
  void Link() override {}
};

// A fresh generator for each call keeps the ops of one function out of the listing of the next.
std::string Listed(FunctionDef& function) {
  ListingGenerator generator;
  GenerateFunctionCode(generator, function);
  return ListStackCode(generator);
}

}  // namespace

bool ListStreamStackCode(TreeStream& stream, std::string& listing, std::string& error) {
  std::vector<Owned<FunctionDef>> blocks;
  StreamCheckHooks hooks;
  // The check fills blocks through this pointer, so blocks must be declared before the call and
  // outlive it.
  hooks.topLevelFunctions = &blocks;
  std::string report;
  if (!CheckTreeStream(stream, ERunOrigin::StoredTrees, report, error, hooks)) return false;
  // Assigned only once the check has passed: a failed check leaves the caller's listing as it was,
  // and a passed one replaces it.
  listing = report;
  for (NodePtr& record : stream.records) {
    if (!record) continue;
    if (record->kind == kClassDefNode) {
      auto& definition = static_cast<ClassDef&>(*record);
      ForEachClassFunction(definition, [&](FunctionDef& function) {
        // A function Bar of class Foo is headed "== Foo.Bar", one with an empty name "==
        // Foo.(constructor)".
        listing += "== " + definition.Name() + "." + (function.name.empty() ? std::string("(constructor)") : function.name) +
                   "\n" + Listed(function);
      });
    } else if (record->kind == kFunctionDefNode) {
      auto& function = static_cast<FunctionDef&>(*record);
      listing += "== " + function.name + "\n" + Listed(function);
    }
  }
  // Blocks follow all records, numbered from 1.
  for (size_t index = 0; index < blocks.size(); ++index)
    listing += "== block " + std::to_string(index + 1) + "\n" + Listed(*blocks[index]);
  return true;
}
