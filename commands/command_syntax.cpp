// Defining a command's syntax, and reading one Lua call's arguments and flags against it.
#include "commands/command_syntax.h"

#include <lua.hpp>

#include "base/log.h"
#include "commands/command_value_lua.h"
#include "lua/lua_state.h"

namespace {

void LogError(const wchar_t* text) {
  if (gLogLevel >= kLogError) LogMessage(kLogError, L"%s", text);
}

}  // namespace

const wchar_t* CommandValueKindName(TCommandValueKind kind) {
  return kind >= 0 && kind < kCommandValueKindCount ? CommandValueKindNames[kind] : L"";
}

TCommandSyntax::TCommandSyntax() { Clear(); }

TCommandSyntax::TCommandSyntax(const TCommandSyntax& other) {
  Clear();
  for (const TString& shortName : other.flagOrder_) AddFlagUnchecked(*other.FindShortFlag(shortName));
  argumentKinds_ = other.argumentKinds_;
  mandatoryCount_ = other.mandatoryCount_;
  argumentDocs_ = other.argumentDocs_;
}

void TCommandSyntax::Clear() {
  flagOrder_.clear();
  flagsByShortName_.emplace(kCommandFlagBuckets);
  flagsByLongName_.emplace(kCommandFlagBuckets);
  flags_.clear();
  argumentKinds_.clear();
  mandatoryCount_ = 0;
}

void TCommandSyntax::AddFlagUnchecked(const TCommandFlag& flag) {
  auto& added = flags_.emplace_back(std::make_unique<TCommandFlag>(flag));
  flagOrder_.push_back(flag.shortName);
  (*flagsByShortName_)[flag.shortName] = added.get();
  (*flagsByLongName_)[flag.longName] = added.get();
}

bool TCommandSyntax::AddFlag(const TString& shortName, const TString& longName, TCommandValueKind kind,
                             bool mandatory) {
  if (shortName.empty() || longName.empty()) {
    LogError(L"You must specify both short and long name for the flag.");
    return false;
  }
  if (shortName.size() > 3 || longName.size() <= 3) {
    LogError(L"Der Kurzname darf max. 3 Zeichen, der Langname muss mind. 4 Zeichen lang sein.");
    return false;
  }
  // A taken long name is refused too: the second flag would hide the first one's value.
  if (flagsByShortName_->Find(shortName) || flagsByLongName_->Find(longName)) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"The flag \"%s\" already exists.", longName.c_str());
    return false;
  }
  TCommandFlag flag;
  flag.order = GetFlagCount();
  flag.shortName = shortName;
  flag.longName = longName;
  flag.mandatory = mandatory;
  flag.kind = kind;
  flag.shortNameUtf8 = ToUTF8(shortName);
  flag.longNameUtf8 = ToUTF8(longName);
  AddFlagUnchecked(flag);
  return true;
}

bool TCommandSyntax::AddArgument(TCommandValueKind kind, bool mandatory) {
  if (mandatory) {
    if (mandatoryCount_ == GetArgumentCount())
      ++mandatoryCount_;
    else
      LogError(L"Can't add mandatory argument after optional argument (argument added as optional).");
  }
  argumentKinds_.push_back(kind);
  return true;
}

void TCommandSyntax::RemoveArgumentKind(int position) {
  argumentKinds_.erase(argumentKinds_.begin() + position);
}

void TCommandSyntax::DocumentArgument(const TString& name, const TString& description) {
  if (argumentDocs_.size() >= argumentKinds_.size()) {
    if (gLogLevel >= kLogWarning) LogMessage(kLogWarning, L"%s", L"Can't add doc, no undocumented arguments present");
    return;
  }
  argumentDocs_.emplace_back(name, description);
}

const TCommandFlag* TCommandSyntax::FindShortFlag(const TString& name) const {
  const auto* node = flagsByShortName_->Find(name);
  return node ? node->value : nullptr;
}

void TCommandSyntax::DocumentFlag(const TString& name, const TString& description, const TString& valueSyntax,
                                  const TString& extraText) {
  const auto* node = name.size() > 3 ? flagsByLongName_->Find(name) : flagsByShortName_->Find(name);
  if (!node) {
    if (gLogLevel >= kLogWarning)
      LogMessage(kLogWarning, L"Can't add doc, the flag \"%s\" does not exist.", name.c_str());
    return;
  }
  TCommandFlag& flag = *node->value;
  flag.displayName = flag.shortName + L"/" + flag.longName;
  flag.description = description;
  flag.valueSyntax = valueSyntax;
  flag.extraText = extraText;
}

void TCommandSyntax::AddReturnValue(const TString& name, const TString& description) {
  returnValues_.emplace_back(name, description);
}

void TCommandSyntax::AddBoolReturnValues(const TString& trueText, const TString& falseText) {
  AddReturnValue(L"true", trueText);
  AddReturnValue(L"false", falseText);
}

void TCommandSyntax::AddExample(const TString& title, const TString& code) { examples_.emplace_back(title, code); }

void TCommandSyntax::SetName(const TString&, const TString&) {}

bool TCommandSyntax::ParseArguments(TCommandArguments& out, lua_State* L, int top) const {
  out.syntax_ = this;
  out.thread_ = L;
  int n = top;
  while (n >= 1 && lua_isnil(L, n)) --n;
  if (n < mandatoryCount_) {
    LogError(L"Command has too few arguments.");
    return false;
  }
  for (int i = 1; i <= n; ++i) {
    if (IsFlagsTable(L, i)) {
      if (i <= mandatoryCount_) {
        if (gLogLevel >= kLogError)
          LogMessage(kLogError, L"Command has too few arguments, flags found instead of Argument #%d.", i);
        return false;
      }
      if (i < n) {
        LogError(L"Flags must be last parameter.");
        return false;
      }
      return ParseFlags(out, L, n);
    }
    if (i > GetArgumentCount()) {
      LogError(L"Command has more arguments than defined in command syntax.");
      return false;
    }
    const TCommandValueKind kind = argumentKinds_[static_cast<size_t>(i - 1)];
    out.pending_ = std::make_unique<TCommandValue>();
    if (!LuaToCommandValue(L, *out.pending_, kind, i)) {
      out.pending_.reset();
      if (gLogLevel >= kLogError)
        LogMessage(kLogError, L"Wrong argument type for Argument #%d (expected %s)", i, CommandValueKindName(kind));
      return false;
    }
    out.arguments_.push_back(out.pending_.release());
  }
  bool missing = false;
  ForEachInMapOrder(*flagsByLongName_, [&](const auto& node) {
    if (missing || !node.value->mandatory) return;
    missing = true;
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"Mandatory flag %s is missing.", node.key.c_str());
  });
  return !missing;
}

bool TCommandSyntax::ParseFlags(TCommandArguments& out, lua_State* L, int table) const {
  bool ok = true;
  ForEachInMapOrder(*flagsByLongName_, [&](const auto& node) {
    if (!ok) return;
    const TCommandFlag& flag = *node.value;
    if (lua_getfield(L, table, flag.longNameUtf8.c_str()) == LUA_TNIL) {
      lua_pop(L, 1);
      if (lua_getfield(L, table, flag.shortNameUtf8.c_str()) == LUA_TNIL) {
        lua_pop(L, 1);
        if (!flag.mandatory) return;
        if (gLogLevel >= kLogError) LogMessage(kLogError, L"Mandatory flag %s is missing.", flag.longName.c_str());
        ok = false;
        return;
      }
    }
    out.pending_ = std::make_unique<TCommandValue>();
    if (LuaToCommandValue(L, *out.pending_, flag.kind, lua_gettop(L))) {
      if (!out.flags_) out.flags_.emplace(kCommandFlagBuckets);
      (*out.flags_)[flag.longName] = out.pending_.release();
    } else {
      out.pending_.reset();
      if (gLogLevel >= kLogError)
        LogMessage(kLogError, L"Wrong argument type for Flag %s (expected %s)", flag.longName.c_str(),
                   CommandValueKindName(flag.kind));
      ok = false;
    }
    lua_pop(L, 1);
  });
  return ok;
}

bool TCommandArguments::GetArgument(int position, TCommandValue** out) const {
  if (position < 0 || position >= GetArgumentCount()) return false;
  if (out) *out = arguments_[static_cast<size_t>(position)];
  return true;
}

TCommandValue* TCommandArguments::FindFlag(const TString& name) const {
  const TString* longName = &name;
  if (name.size() <= 3) {
    const TCommandFlag* flag = syntax_ ? syntax_->FindShortFlag(name) : nullptr;
    if (!flag) {
      if (gLogLevel >= kLogError) LogMessage(kLogError, L"Invalid flag \"%s\".", name.c_str());
      return nullptr;
    }
    longName = &flag->longName;
  }
  if (!flags_) return nullptr;
  const auto* node = flags_->Find(*longName);
  return node ? node->value : nullptr;
}

bool TCommandArguments::GetFlag(const TString& name, TCommandValue** out) const {
  TCommandValue* value = FindFlag(name);
  if (!value || !out) return false;
  *out = value;
  return true;
}

bool TCommandArguments::IsEditFlagSet() const {
  const TCommandValue* value = FindFlag(L"edit");
  return value && value->GetBool();
}

bool TCommandArguments::GetFlagName(int position, TString& out) const {
  if (position < 0 || position >= GetFlagCount()) {
    LogError(L"Position out of range.");
    return false;
  }
  int at = 0;
  ForEachInMapOrder(*flags_, [&](const auto& node) {
    if (at++ == position) out = node.key;
  });
  return true;
}

lua_State* TCommandArguments::GetLuaThread() const { return thread_ ? thread_ : GetLuaState(); }

void TCommandArguments::Clear() {
  for (TCommandValue* value : arguments_) delete value;
  arguments_.clear();
  if (flags_) ForEachInMapOrder(*flags_, [](const auto& node) { delete node.value; });
  flags_.reset();
  pending_.reset();
}
