// The description of a command's Lua call (positional arguments, flags in a trailing flags
// table, documentation) and the parse of one call against it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/hashmap.h"
#include "base/tstring.h"
#include "commands/command_value.h"

struct lua_State;
class wxFile;

struct TCommandFlag {
  int32_t order = 0;  // the number of flags before this one
  TString shortName;  // 1 to 3 characters
  TString longName;   // 4 or more
  bool mandatory = false;
  TCommandValueKind kind = cvNone;
  TString displayName;  // "short/long", set by DocumentFlag
  TString description;
  TString valueSyntax;  // shown in the HTML instead of the kind's syntax when set
  TString extraText;
  std::string shortNameUtf8;  // the names as the flags table's keys
  std::string longNameUtf8;
};

using TCommandDocs = std::vector<std::pair<TString, TString>>;
// Flag maps have 16 buckets and are never resized: their iteration order shows in messages.
inline constexpr int32_t kCommandFlagBuckets = 16;
template <class Value> using TCommandFlagMap = TStringHashMap<TString, Value>;

/// Calls fn(node) bucket by bucket, each chain from its head: the order messages show.
template <class Map, class Fn> void ForEachInMapOrder(const Map& map, Fn fn) {
  for (int32_t bucket = 0; bucket < map.BucketCount(); ++bucket)
    for (const auto* node = map.BucketHead(bucket); node; node = node->next) fn(*node);
}

class TCommandArguments;

/// The kind's entry of CommandValueKindNames; empty out of range.
const wchar_t* CommandValueKindName(TCommandValueKind kind);
/// The text documentation shows for a kind's value; empty for kinds without one.
TString CommandValueKindSyntax(TCommandValueKind kind);

class TCommandSyntax {
public:
  TCommandSyntax();
  ~TCommandSyntax() = default;
  /// Flags, argument kinds and argument docs; not the version, descriptions, return values or
  /// examples.
  TCommandSyntax(const TCommandSyntax& other);
  TCommandSyntax& operator=(const TCommandSyntax&) = delete;

  /// False, with a logged reason, for a missing or mis-sized name and for a taken name.
  bool AddFlag(const TString& shortName, const TString& longName, TCommandValueKind kind, bool mandatory);
  /// A mandatory argument after an optional one is added as optional, with a message.
  bool AddArgument(TCommandValueKind kind, bool mandatory);
  /// Documents the first undocumented argument.
  void DocumentArgument(const TString& name, const TString& description);
  /// A name of more than 3 characters is a long name.
  void DocumentFlag(const TString& name, const TString& description, const TString& valueSyntax,
                    const TString& extraText);
  void AddReturnValue(const TString& name, const TString& description);
  void AddBoolReturnValues(const TString& trueText, const TString& falseText);
  void AddExample(const TString& title, const TString& code);
  void SetVersion(const TString& text) { version = text; }
  /// The registry's key names the syntax; this only ends a definition.
  void SetName(const TString& name, const TString& group);

  int GetArgumentCount() const { return static_cast<int>(argumentKinds_.size()); }
  TCommandValueKind GetArgumentKind(int position) const { return argumentKinds_[static_cast<size_t>(position)]; }
  void RemoveArgumentKind(int position);
  void RemoveArgumentKinds() { argumentKinds_.clear(); }
  int GetMandatoryCount() const { return mandatoryCount_; }
  int GetFlagCount() const { return static_cast<int>(flagOrder_.size()); }
  const TCommandDocs& GetArgumentDocs() const { return argumentDocs_; }
  TCommandDocs& ArgumentDocs() { return argumentDocs_; }
  TCommandDocs& ReturnValues() { return returnValues_; }
  TCommandDocs& Examples() { return examples_; }
  const TCommandFlag* FindShortFlag(const TString& name) const;

  /// Drops the flags and argument kinds; texts and documentation lists stay.
  void Clear();

  /// Checks the values of the Lua call in progress on L (positions 1 to top; what lies above
  /// is the caller's) and converts them into out. False with a logged reason; a userdata of
  /// the wrong type for an object raises Lua's argument error. The stack is left as found.
  bool ParseArguments(TCommandArguments& out, lua_State* L, int top) const;

  /// The plain listing, at level 2.
  void FormatText() const;
  /// One HTML call line of the command.
  void FormatHtml(const TString& commandName, wxFile& file) const;

  TString version;
  TString description2;
  TString description;

private:
  void AddFlagUnchecked(const TCommandFlag& flag);
  bool ParseFlags(TCommandArguments& out, lua_State* L, int table) const;

  std::vector<TString> flagOrder_;
  std::vector<std::unique_ptr<TCommandFlag>> flags_;  // owns what both maps point at
  std::optional<TCommandFlagMap<TCommandFlag*>> flagsByShortName_;
  std::optional<TCommandFlagMap<TCommandFlag*>> flagsByLongName_;
  std::vector<TCommandValueKind> argumentKinds_;
  int32_t mandatoryCount_ = 0;
  TCommandDocs argumentDocs_;
  TCommandDocs returnValues_;
  TCommandDocs examples_;
};

/// The parsed arguments and flags of one call; owns their values.
class TCommandArguments {
public:
  TCommandArguments() = default;
  ~TCommandArguments() { Clear(); }
  TCommandArguments(const TCommandArguments&) = delete;
  TCommandArguments& operator=(const TCommandArguments&) = delete;

  /// False when the call gave fewer arguments; out may be null.
  bool GetArgument(int position, TCommandValue** out) const;
  /// A short name is looked up in the syntax first ("Invalid flag" when unknown); null when
  /// the call did not give the flag.
  TCommandValue* FindFlag(const TString& name) const;
  bool GetFlag(const TString& name, TCommandValue** out) const;
  /// The flag "edit" was given as true.
  bool IsEditFlagSet() const;
  /// The long name of the given flag at that place of the map's order.
  bool GetFlagName(int position, TString& out) const;
  int GetArgumentCount() const { return static_cast<int>(arguments_.size()); }
  int GetFlagCount() const { return flags_ ? flags_->Count() : 0; }
  const TCommandSyntax* GetSyntax() const { return syntax_; }
  /// The thread whose call was parsed; results go back onto it. The engine's state before.
  lua_State* GetLuaThread() const;
  /// After the call: a coroutine may be gone by the time a queued command performs again.
  void ForgetLuaThread() { thread_ = nullptr; }
  void Clear();

private:
  friend class TCommandSyntax;

  const TCommandSyntax* syntax_ = nullptr;
  lua_State* thread_ = nullptr;
  // Made by the first flag a call gives: most calls give none.
  std::optional<TCommandFlagMap<TCommandValue*>> flags_;
  std::vector<TCommandValue*> arguments_;
  // The value being converted: a Lua error raised meanwhile still frees it with the rest.
  std::unique_ptr<TCommandValue> pending_;
};
