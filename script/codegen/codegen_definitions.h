// The MIR code of one definition or closure into the current module.
#pragma once

class ClassDef;
class FunctionDef;
class FunctionNode;
class x86GeneratorFactory;

/// Once per definition; generic and native definitions generate nothing.
void GenerateDefinition(FunctionDef& definition, x86GeneratorFactory& unit);
/// A closure without captures; one with captures is lowered to a class instead.
void GenerateClosure(FunctionNode& closure, x86GeneratorFactory& unit);
FunctionDef* DestructorOf(ClassDef& cls);
