// The global definition tables and the basic type names.
#include "script/ast/definition_tables.h"

#include <memory>

namespace {

struct BasicTypeName {
  const char* name;
  int32_t kind;
};

constexpr BasicTypeName kBasicTypeNames[] = {
    {"void", kVoidKind},       {"any", kAnyKind},          {"int", kIntKind},         {"string", kStringKind},
    {"char", kCharKind},       {"bool", kBoolKind},        {"float", kFloatKind},     {"double", kDoubleKind},
    {"long", kLongKind},       {"Array", kArrayKind},      {"Func", kClosureKind},    {"MemFuncPtr", kMemFuncPtrKind},
    {"FuncPtr", kFuncPtrKind}, {"range", kRangeKind},      {"byte", kByteKind},       {"IntPtr", kNativePtrKind}};

std::unique_ptr<DefinitionTables>& Tables() {
  static std::unique_ptr<DefinitionTables> tables;
  return tables;
}

}  // namespace

DefinitionTables& GlobalDefinitions() {
  auto& tables = Tables();
  if (!tables) tables = std::make_unique<DefinitionTables>();
  return *tables;
}

void RegisterBasicTypeNames() {
  for (const BasicTypeName& entry : kBasicTypeNames) BasicTypeNames().Set(entry.name, entry.kind);
}

int32_t BasicTypeKind(const std::string& name) {
  auto* found = BasicTypeNames().Find(name);
  return found ? found->value : -1;
}

void ResetGlobalDefinitions() { Tables().reset(); }
