// A command's documentation as one row of a table: its name, version, description, the
// arguments and flags it takes, what it returns and examples. One function turns a row into
// the command's syntax, and a table of commands named with their rows binds them.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>

#include "commands/command_syntax.h"

struct lua_State;

/// An argument: added with its kind, then documented under its name.
struct TCommandDocArgument {
  TCommandValueKind kind;
  bool mandatory;
  const wchar_t* name;
  const wchar_t* description;
};

struct TCommandDocFlag {
  const wchar_t* shortName;
  const wchar_t* longName;
  TCommandValueKind kind;
  bool mandatory;
  const wchar_t* description;
};

/// A return value (its name) or an example (its title) with its text.
struct TCommandDocText {
  const wchar_t* title;
  const wchar_t* text;
};

struct TCommandDoc {
  const wchar_t* name = nullptr;
  const wchar_t* version = nullptr;  ///< null: the syntax keeps its own
  const wchar_t* description = nullptr;
  const wchar_t* description2 = nullptr;
  std::initializer_list<TCommandDocArgument> arguments = {};
  std::initializer_list<TCommandDocFlag> flags = {};
  std::initializer_list<TCommandDocText> returnValues = {};
  std::initializer_list<TCommandDocText> examples = {};
};

/// Two texts joined when compiled, for rows whose texts share a part.
template <size_t HeadSize, size_t TailSize> struct TJoinedDocText {
  constexpr TJoinedDocText(const wchar_t (&head)[HeadSize], const wchar_t (&tail)[TailSize]) {
    for (size_t i = 0; i + 1 < HeadSize; ++i) text[i] = head[i];
    for (size_t i = 0; i < TailSize; ++i) text[HeadSize - 1 + i] = tail[i];
  }
  wchar_t text[HeadSize + TailSize - 1] = {};
};

/// Defines syntax from the row of rows named name; a name without a row is a logged error.
void DefineDocumentedSyntax(TCommandSyntax& syntax, std::span<const TCommandDoc> rows, const wchar_t* name,
                            const wchar_t* group);

/// A command whose syntax is its row in a table of documentation rows.
struct TDocumentedCommand {
  const char* name;
  int (*entry)(lua_State*);
  std::span<const TCommandDoc> (*rows)();  ///< the table holding the command's row
};

/// Binds each command as a global, its syntax defined from its row under the group.
void RegisterDocumentedCommands(lua_State* L, std::span<const TDocumentedCommand> commands, const wchar_t* group);
