// The code-generation driver: turns a type-checked class, and everything its generation
// reaches, into code, and records the compiled functions for stack traces.
#pragma once

#include "script/frontend/code_generation.h"

/// Generates, builds and links the class and what it reaches, and records its functions in
/// CompiledFunctionTable; the caller sorts the table once, after the last class of its run and
/// before any of their code runs (a sort for each class made loading many classes quadratic).
/// Objects made on the way go to keepAlive, which the caller clears once the run and its
/// follow-up steps are over. Logs and does nothing without code generation installed.
/// tokenLines: the source line of each token the trees were built from.
void GenerateClassCode(ClassDef& cls, TKeepAliveList* keepAlive, const std::vector<int32_t>* tokenLines = nullptr);

/// Generates what the factory's lists reached, until a pass finds nothing new (entries added
/// during a pass are taken in the same pass); owner receives the new generators. The pending
/// functions it generated, in order.
std::vector<FunctionDef*> GeneratePending(TCodeGeneration& codeGeneration, ClassDef& owner,
                                          x86GeneratorFactory& factory);
