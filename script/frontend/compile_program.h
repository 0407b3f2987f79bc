// Whole programs and single blocks compiled from source text and run: the front end's entries
// that go from text to running code.
#pragma once

#include "script/ast/node.h"

#include <cstdint>
#include <string>
#include <vector>

class ClassDef;
class VariablesStack;
struct CompileResult;
using CompileContext = VariablesStack;

/// The syntax trees of a compile unit: classes, extensions, enums and the top-level block, as
/// written and unchecked. Syntax errors go to the context; after one the result is empty.
CompileResult CompileScriptText(const std::string& source, CompileContext& context);
/// The trees of one block of statements, the code of an action part, as CompileScriptText
/// makes them; none after a syntax error.
NodePtr CompileBlockText(const std::string& source, CompileContext& context);

/// Every class a CompileProgram loaded, in load order; they stay alive and registered until
/// UnloadScriptPrograms. ScriptTeardown runs their static destructors.
extern std::vector<ClassDef*> LoadedScriptClasses;

/// Checks the program (classes, enums, extensions) and, when it has no syntax or compile error,
/// generates its code, runs each class's static constructor under its own guard and loads the
/// classes; the errors are logged. The classes loaded, or none.
std::vector<ClassDef*> CompileProgram(const std::string& source);

struct TSourceRun {
  bool ran = false;  ///< false: a syntax or compile error, or a failure report ended the run
  uint64_t value = 0;
};
/// Compiles the text as one block of statements and runs it at once under a guard; a token
/// after the block is a syntax error. The errors are logged as CompileProgram logs them.
TSourceRun CompileSourceAndRun(const std::string& source);

/// Drops the loaded programs and run blocks and their records in CompiledFunctionTable (tests;
/// after code generation was removed, so that no code refers to them).
void UnloadScriptPrograms();
