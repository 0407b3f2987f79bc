// Function definitions built from a name, a native entry and types: the methods of engine
// types and array classes and the implicit methods of structs.
#pragma once

#include "script/ast/definition_nodes.h"

#include <initializer_list>
#include <string>

/// The entry of the array intrinsics (constructor, release, "Index"), which the run-time binds.
inline void* const kArrayIntrinsicEntry = reinterpret_cast<void*>(1);

/// A native definition: FuncPtr<parameters..., return type>, no parameter nodes, not virtual.
Owned<FunctionDef> MakeNative(const std::string& name, void* entry, const bpType& returnType,
                              std::initializer_list<bpType> parameterTypes = {});
/// A method stub: virtual, no native entry, MemFuncPtr<return type>.
Owned<FunctionDef> MakeMethod(const std::string& name, const bpType& returnType);
