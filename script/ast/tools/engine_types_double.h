// A stand-in for the engine binding's registration of types, for checks run without the
// engine: the basic type names, an empty native class of members for each basic kind and for
// enums, the root classes "object" and "pobject", "Array", the struct "wstring" and the
// coroutine classes "CoroutineVoid" and "Coroutine<T>"; the basic kinds, "object" and
// "wstring" answer ToString() and ToString(format).
#pragma once

/// Fills BasicTypeNames, BasicTypeClasses and LibraryClasses and gives EnumType and
/// IntPtrType their definitions, resolves the other type constants; repeated calls register
/// the same classes again.
void RegisterEngineTypesDouble();
