// The global definition tables: made at program start, filled by the engine binding and by
// type resolution, and kept until exit.
#pragma once

#include "base/hashmap.h"
#include "script/ast/indexed_table.h"
#include "script/ast/bp_type.h"
#include "script/ast/node.h"

#include <cstdint>
#include <string>

class ClassDef;
class EnumDef;

/// An engine global as scripts see it.
struct GlobalVariable {
  bpType type;
  uintptr_t address = 0;  ///< pushed as a constant by code generation
  uint8_t suspends = 0;   ///< calling it makes the calling script function a coroutine
};

struct DefinitionTables {
  TIndexedNameTable<ClassDef*> libraryClasses{128};
  TIndexedNameTable<ClassDef*> gameClasses{128};
  TStringHashMap<std::string, EnumDef*> globalEnums{128};
  TStringHashMap<std::string, GlobalVariable> globalVariables{128};
  TStringHashMap<std::string, int32_t> basicTypeNames{128};  ///< name -> TypeKind
  TIntKeyMap<ClassDef*> basicTypeClasses{128};                ///< TypeKind -> members class
  NodeList madeClasses;  ///< instances, arrays and closure classes shared by every run
};

DefinitionTables& GlobalDefinitions();
inline TIndexedNameTable<ClassDef*>& LibraryClasses() { return GlobalDefinitions().libraryClasses; }
inline TIndexedNameTable<ClassDef*>& GameClasses() { return GlobalDefinitions().gameClasses; }
inline TStringHashMap<std::string, EnumDef*>& GlobalEnums() { return GlobalDefinitions().globalEnums; }
inline TStringHashMap<std::string, GlobalVariable>& GlobalVariables() { return GlobalDefinitions().globalVariables; }
inline TStringHashMap<std::string, int32_t>& BasicTypeNames() { return GlobalDefinitions().basicTypeNames; }
inline TIntKeyMap<ClassDef*>& BasicTypeClasses() { return GlobalDefinitions().basicTypeClasses; }

/// Enters the 16 basic type names ("void" 0 ... "IntPtr" 21).
void RegisterBasicTypeNames();
/// The kind of a basic type name; -1 for any other name.
int32_t BasicTypeKind(const std::string& name);
/// Empty tables again, as at program start (tests only: the tables never own their values).
void ResetGlobalDefinitions();
