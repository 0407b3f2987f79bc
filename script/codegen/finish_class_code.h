// The last step of compiling a class: virtual tables every native caller can use, and the code
// ranges of its functions for stack traces.
#pragma once

class ClassDef;
class FunctionDef;
class TCodeGeneration;

/// Fills the primary table (a method's native routine before its code; the destructor, or
/// fallbackDestructor, in slot 0) and the interface tables with their thunks, then appends a
/// record to CompiledFunctionTable for each function of the class that has code in
/// codeGeneration. Generic definitions are left as they are.
void FinishClassCode(const TCodeGeneration& codeGeneration, ClassDef& cls, FunctionDef* fallbackDestructor);
