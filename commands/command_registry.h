// The process-wide state of the command system: the syntaxes by command name, and the undo
// and redo history of executed undoable commands.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/hashmap.h"
#include "base/tstring.h"
#include "commands/command_value.h"

class TCommand;
class TCommandSyntax;

inline constexpr int32_t kCommandRegistryBuckets = 128;

/// Command name (UTF-8) to its syntax, which the registry owns.
class TCommandRegistry {
public:
  TCommandRegistry();
  ~TCommandRegistry();
  TCommandRegistry(const TCommandRegistry&) = delete;
  TCommandRegistry& operator=(const TCommandRegistry&) = delete;

  /// Takes the syntax. A taken name is refused with a message, and the syntax is deleted:
  /// the registrars do not look at the result.
  bool Add(const TString& name, TCommandSyntax* syntax);
  bool Find(const char* name, TCommandSyntax** out) const;
  int32_t Count() const;
  /// The names in bucket order, each chain from its head.
  std::vector<std::string> Names() const;
  /// Deletes every syntax.
  void Clear();

private:
  std::unique_ptr<TStringHashMap<std::string, TCommandSyntax*>> map_;
};

TCommandRegistry& CommandRegistry();

/// Undo and redo history; owns its commands. Group markers pair a first and a last command
/// into one undo step.
class TCommandQueue {
public:
  TCommandQueue() = default;
  ~TCommandQueue() { Clear(); }
  TCommandQueue(const TCommandQueue&) = delete;
  TCommandQueue& operator=(const TCommandQueue&) = delete;

  /// Drops what redo would perform, then appends the command and makes it current.
  void Push(TCommand* command);
  bool Undo();
  bool Redo();
  /// Closes the group that the latest marked command started.
  void EndGroup();
  /// "NA" with a message outside the queue.
  TString GetCommandString(int position) const;
  bool Erase(int position);
  /// Drops every command after the current one.
  void Truncate();
  /// The start of a group not yet ended, or null.
  TCommand* FindOpenGroup() const;
  void Clear();

  int32_t CurrentIndex() const { return currentIndex_; }
  int32_t Count() const { return static_cast<int32_t>(commands_.size()); }
  TCommand* At(int position) const { return commands_[static_cast<size_t>(position)]; }

  /// The result of the latest command run while the queue exists, for RunCommandString;
  /// cleared as each command's call is parsed.
  TCommandValue latestResult;

private:
  void DropLast();

  int32_t currentIndex_ = -1;
  std::vector<TCommand*> commands_;
};

/// Null before the command binding starts and after it ends.
TCommandQueue* GetCommandQueue();
void SetCommandQueue(TCommandQueue* queue);

/// Runs the Lua text on the engine's state (its results stay on the stack) and, when it
/// queued a command, marks the newest one with the group marker, the text and description.
/// False, with the Lua message logged, when the text does not load or run.
bool RunCommandString(const TString& text, TCommandValue** result, int groupMarker, const TString& description);
