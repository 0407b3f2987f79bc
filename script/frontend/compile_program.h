// Whole programs and single blocks compiled from source text and run: the front end's entries
// that go from text to running code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ClassDef;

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
