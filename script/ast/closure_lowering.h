// The scope class a closure is lowered into, and the names of the classes the checks make.
#pragma once

#include <string>

class ClassDef;
class FunctionNode;
class VariablesStack;

/// The prefix and a number of the run in lowercase hexadecimal, skipping names in use.
std::string MadeClassName(const char* prefix, VariablesStack& context);
/// Moves the closure's body into a static function called by the "Call" of a new scope class
/// of that name, which the run owns; the closure then stands for the creation of its object.
ClassDef& LowerClosure(FunctionNode& closure, VariablesStack& context, const std::string& className);
/// The creation of the scope class's object from the captured variables, checked.
void CreateScopeObject(FunctionNode& closure, VariablesStack& context);
