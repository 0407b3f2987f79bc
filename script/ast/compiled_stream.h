// The stored compiled form of a program: the stored text of a syntax-tree stream whose
// top-level records are classes, extensions, enums and the blocks of action parts.
#pragma once

#include "script/ast/node.h"

#include <cstdint>
#include <string>
#include <vector>

class ClassDef;
class FunctionDef;

/// The records of one decoded stream, by kind; it owns them.
struct CompiledDefinitions {
  NodeList classes;
  NodeList extensions;
  NodeList enums;
  NodeList blocks;  ///< BlockNodes: the code of an action part
};

/// Reads an inflated stream: its header (none, or one under 5 bytes, is version 0 from the
/// first byte), then its records to the end. Absent records are skipped and other kinds
/// dropped. False with the reader's error, and nothing kept, for a stream that breaks off.
bool DecodeCompiledStream(const std::string& bytes, CompiledDefinitions& out, std::string& error);

/// What the writer stores: the other definitions first, then the classes.
struct DefinitionSet {
  std::vector<const ClassDef*> classes;
  std::vector<const INode*> others;
};

/// The stored text (base64, without the "#" game data puts before it). Classes the compiler
/// generates for scopes and coroutines (names beginning "ScopeNode" or "StateMachine") are
/// left out: the reader's check makes them again. False with the reason for a tree that
/// can't be stored.
bool EncodeCompiledDefinitions(const DefinitionSet& set, std::string& text, std::string& error);

/// The static function "__ap<partId>" of the action-part class around a block: a condition
/// (returning bool) or a statement.
Owned<FunctionDef> MakeActionPartFunction(int32_t partId, bool condition, NodePtr body);
