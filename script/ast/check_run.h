// One check run over a program's definitions, in the order the compile drivers use.
#pragma once

#include "script/ast/node.h"

#include <functional>
#include <string>
#include <vector>

class ClassDef;
class EnumDef;
class ExtensionDef;
class FunctionDef;

/// Source compiles declare the extensions before resolving the classes; runs over stored
/// trees resolve the classes first.
enum class ERunOrigin { SourceText, StoredTrees };

struct CheckRunDefinitions {
  std::vector<ClassDef*> classes;
  std::vector<EnumDef*> enums;
  std::vector<ExtensionDef*> extensions;
  std::vector<FunctionDef*> functions;
};

/// Sorts a stream's records by kind; other records are left to the caller.
CheckRunDefinitions DefinitionsOf(NodeList& records);
/// Enters the classes and enums into the run's tables, then resolves, checks fields, and
/// checks bodies: classes, extensions, then free functions. Each phase step is told to the
/// log, when given, as "<phase> <name>".
void CheckDefinitions(const CheckRunDefinitions& definitions, ERunOrigin origin, VariablesStack& context,
                      const std::function<void(const std::string&)>& log = {});
