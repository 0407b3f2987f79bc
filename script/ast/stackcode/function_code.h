// A whole function's stack code, and its listing.
#pragma once

#include "script/ast/stackcode/generator.h"

#include <functional>
#include <string>

class FunctionDef;
class FunctionNode;

/// The flags local, the parameters, the body and the end; a constructor of a class returns
/// its object. Functions without a body get the end alone.
void GenerateFunctionCode(Generator& generator, FunctionDef& function);
/// A function literal's own code: its parameters, its body and the end.
void GenerateClosureCode(Generator& generator, FunctionNode& closure);
/// One op a line: its name and operands, addresses by the names they were emitted with.
std::string ListStackCode(const Generator& generator);

class ClassDef;
/// Each function of the class that has code of its own: constructors, destructor, static
/// constructor and destructor, methods, then property accessors; generic methods excluded.
void ForEachClassFunction(ClassDef& definition, const std::function<void(FunctionDef&)>& callable);
