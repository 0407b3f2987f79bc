// The entries of interface virtual tables: native callers pass the pointer of the interface's
// sub-object, and the thunk turns it into the object's start before the implementing method runs.
#pragma once

#include "script/ast/node.h"

#include <cstddef>
#include <cstdint>

class ClassDef;
class FunctionDef;
class x86GeneratorFactory;

/// Generates one thunk per filled slot of the class's interface tables into the current module;
/// their code exists once the module is built. Once per class.
void GenerateInterfaceThunks(ClassDef& cls, x86GeneratorFactory& unit);
/// The code of the thunk of interface table's slot; null when it has none.
void* InterfaceThunkCode(const ClassDef& cls, size_t table, size_t slot);
/// A thunk over implementation for the slot of a sub-object at offset, generated into the
/// current module; its code lives while the caller keeps the definition.
Owned<FunctionDef> GenerateThunk(ClassDef& cls, FunctionDef& implementation, int32_t offset, size_t slot,
                                 x86GeneratorFactory& unit);
/// Forgets the class's thunks and their code (the class is going).
void ForgetInterfaceThunks(const ClassDef& cls);
/// Forgets every thunk (code generation removed).
void ResetInterfaceThunks();
