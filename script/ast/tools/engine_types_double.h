// A stand-in for the engine binding's registration of types, for checks run without the
// engine: the basic type names, an empty native class of members for each basic kind and for
// enums, the root classes "object" and "pobject", "Array", the struct "wstring" and the
// coroutine classes "CoroutineVoid" and "Coroutine<T>"; the basic kinds, "object" and
// "wstring" answer ToString() and ToString(format).
#pragma once

#include <initializer_list>

class ClassDef;
struct bpType;

/// Gives the class a native method in an overload set of its own, called with the value first;
/// the class must have no member of that name yet.
void GiveNativeMethod(ClassDef& members, const char* name, void* entry, const bpType& result,
                      std::initializer_list<bpType> parameters);

/// Fills BasicTypeNames, BasicTypeClasses and LibraryClasses and gives EnumType and
/// IntPtrType their definitions, resolves the other type constants; repeated calls register
/// the same classes again.
void RegisterEngineTypesDouble();

/// What the tools' checks register before they run: the stand-in, unless a tool registered the
/// engine binding's types and installed its own (which must not register twice).
using TToolEngineTypes = void (*)();
TToolEngineTypes& ToolEngineTypes();
