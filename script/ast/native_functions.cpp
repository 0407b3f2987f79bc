// Built function definitions.
#include "script/ast/native_functions.h"

namespace {

/// The return type lives only in the function type; the definition's own stays void.
Owned<FunctionDef> Built(const std::string& name, uint8_t functionTypeKind) {
  auto function = MakeNode<FunctionDef>();
  function->executable = 0;
  function->name = name;
  function->functionType = bpType(functionTypeKind);
  function->returnType = VoidType;
  return function;
}

}  // namespace

Owned<FunctionDef> MakeNative(const std::string& name, void* entry, const bpType& returnType,
                              std::initializer_list<bpType> parameterTypes) {
  auto function = Built(name, kFuncPtrKind);
  function->nativeEntry = entry;
  function->isVirtual = 0;
  // Parameters go in first and the return type is appended, the same layout
  // IFunctionDef::ResolveType builds. Parameters A and B with return type C give A, B, C; without
  // parameters the list holds the return type alone.
  function->functionType.templateArgs.assign(parameterTypes.begin(), parameterTypes.end());
  function->functionType.templateArgs.push_back(returnType);
  return function;
}

Owned<FunctionDef> MakeMethod(const std::string& name, const bpType& returnType) {
  auto function = Built(name, kMemFuncPtrKind);
  function->isVirtual = 1;
  // The return type has to stay last, so parameter types added to this stub later must be inserted
  // before it.
  function->functionType.templateArgs.push_back(returnType);
  return function;
}
