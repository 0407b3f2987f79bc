// oxtree mir and run: a stream's classes checked and compiled to MIR modules.
#pragma once

#include "script/ast/tree_io.h"

#include <functional>
#include <string>
#include <vector>

class ClassDef;
class FunctionDef;

/// Checks the stream, then compiles its classes while the check's run still holds them and
/// hands them to compiled; the modules are freed after it returns. False with the reason
/// when the check reports an error. registered, when given, runs once the stand-in types are
/// registered for the check, before anything is compiled.
bool CompileTreeStream(TreeStream& stream, std::string& error,
                       const std::function<void(const std::vector<ClassDef*>&)>& compiled,
                       const std::function<void()>& registered = {});
/// Runs the class's static constructors or destructors (kind) under the script guard.
void RunStaticCode(ClassDef& cls, int32_t kind);
/// The tool's log: each line on standard error.
void InstallToolLog();
/// The doubles of what the engine binding will give: the test-only "Print(int)" and
/// "Counts(object)" natives, the descriptor table's string types, and a log that goes to
/// standard error.
void InstallToolDoubles();
/// The class's static "Main" without parameters, where a run starts; null when it has none.
FunctionDef* StaticMain(ClassDef& cls);
/// "--log-level N" taken from the arguments into the log level; false for a bad number.
bool TakeLogLevel(std::vector<std::string>& arguments);
