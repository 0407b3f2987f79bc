// Bytecode for a checked compile run: every function its definitions reach is generated,
// assembled and linked, and the classes' tables are filled with their code.
#pragma once

#include "script/codegen/bytecode/interpreter_generator.h"

#include <memory>
#include <string>
#include <vector>

class ClassDef;
class FunctionDef;
class FunctionNode;

class TBytecodeProgram {
public:
  TBytecodeProgram() = default;
  TBytecodeProgram(const TBytecodeProgram&) = delete;
  TBytecodeProgram& operator=(const TBytecodeProgram&) = delete;

  /// The code of the classes and functions and of everything they reach, linked.
  void Build(const std::vector<ClassDef*>& classes, const std::vector<FunctionDef*>& functions);
  /// Null for a function without code.
  void* CodeOf(const FunctionDef& function) const;
  size_t GeneratorCount() const { return generators_.size(); }

private:
  void GenerateFunction(FunctionDef& function);
  void GenerateClass(ClassDef& definition);
  void GenerateClosure(FunctionNode& closure);
  /// Keeps the generator's code alive and queues what it reached.
  void Keep(std::unique_ptr<InterpreterGenerator> generator);
  void FillTables(ClassDef& definition);
  void* InterfaceThunk(int32_t offset, void* target);

  std::vector<std::unique_ptr<InterpreterGenerator>> generators_;
  std::vector<ClassDef*> classes_;
  std::vector<FunctionDef*> functions_;
  std::vector<ClassDef*> pendingClasses_;
  std::vector<FunctionDef*> pendingFunctions_;
  std::vector<FunctionNode*> pendingClosures_;
};

/// The native entry a script class's destructor slot holds in bytecode mode: it runs the
/// class's destructor bytecode on the object.
void BytecodeDestructorTrampoline(void* object);
/// The class's counted static fields lose their references, as its static destructor ends.
void ReleaseStaticFields(const ClassDef& definition);
