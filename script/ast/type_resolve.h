// Type resolution helpers shared by the checks: template substitution, class binding, the
// class tables searched by name and the classes made by use.
#pragma once

#include "script/ast/indexed_table.h"
#include "script/ast/bp_type.h"
#include "script/ast/node.h"

#include <string>
#include <vector>

class VariablesStack;

/// The type with every class or struct named by names[i] replaced by arguments[i]; the copy
/// has no definitions and is resolved again where it is used.
bpType SubstituteType(const bpType& type, const std::vector<std::string>& names,
                      const std::vector<bpType>& arguments);
/// Binds a found class: a struct class makes the type a struct, a native-pointer class a pointer.
void BindClass(bpType& type, ClassDef* definition);

using ClassTable = TIndexedNameTable<ClassDef*>;
struct ClassTableHit {
  ClassDef* definition = nullptr;
  ClassTable* table = nullptr;
};
/// The run's local classes, then the library's, then the game's.
ClassTableHit FindClassByName(const std::string& name, VariablesStack& context);

/// A new class from a generic one, its members copied with the arguments for the parameters.
Owned<ClassDef> InstantiateClass(const ClassDef& generic, const std::vector<bpType>& arguments);
/// A class's members copied under the given name, with the template names substituted.
Owned<ClassDef> CopyClass(const ClassDef& from, int32_t nameId, const std::vector<std::string>& names,
                          const std::vector<bpType>& arguments);
/// Makes the array class of the element type, once, under "element[]" in the library table.
void EnsureArrayClass(const bpType& element, VariablesStack& context);
/// Whether the class belongs to the run: one of its own, or made for it alone.
bool IsRunClass(const ClassDef* definition, const VariablesStack& context);
/// Whether the type names a class or enum of the run, at any depth.
bool DependsOnRun(const bpType& type, const VariablesStack& context);
/// Enters a class made by use into the table under the key. It belongs to the run when it is
/// made over the run's own classes (or enters the run's table), else to the program.
void KeepMadeClass(Owned<ClassDef> made, ClassTable& table, const std::string& key, const bpType& madeFrom,
                   VariablesStack& context);
/// A class made while checking gets resolved and its fields checked, bodies not yet; once the
/// run checks bodies it is checked at once.
void PrepareMadeClass(ClassDef& made, VariablesStack& context);
/// Checks the instances made before the run checked bodies, and those their checks make.
void CheckMadeClasses(VariablesStack& context);
/// The key an array class of the element is entered under: the element with its "ref ".
std::string ArrayClassKey(const bpType& element);
