// Definition to code, for the whole run.
#include "script/codegen/bytecode/bytecode_registry.h"

#include <unordered_map>

namespace {

std::unordered_map<const INode*, void*>& Registry() {
  static std::unordered_map<const INode*, void*> registry;
  return registry;
}

}  // namespace

void RegisterBytecode(const INode* definition, void* code) {
  if (definition) Registry()[definition] = code;
}

void* BytecodeOf(const INode* definition) {
  const auto found = Registry().find(definition);
  return found == Registry().end() ? nullptr : found->second;
}

void ClearBytecodeRegistry() { Registry().clear(); }
