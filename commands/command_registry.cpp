// The registry of command syntaxes, the command queue with its undo groups, and command texts
// run through the queue.
#include "commands/command_registry.h"

#include <lua.hpp>

#include "base/log.h"
#include "commands/command.h"
#include "lua/lua_limits.h"
#include "lua/lua_state.h"

namespace {

TCommandQueue* gQueue = nullptr;

}  // namespace

TCommandRegistry::TCommandRegistry() { Clear(); }

TCommandRegistry::~TCommandRegistry() { Clear(); }

bool TCommandRegistry::Add(const TString& name, TCommandSyntax* syntax) {
  if (!syntax) return false;
  const std::string key = ToUTF8(name);
  if (map_->Find(key)) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"Command \"%s\" already defined.", name.c_str());
    delete syntax;
    return false;
  }
  (*map_)[key] = syntax;
  return true;
}

bool TCommandRegistry::Find(const char* name, TCommandSyntax** out) const {
  const auto* node = map_->Find(std::string(name));
  if (!node) return false;
  if (out) *out = node->value;
  return true;
}

int32_t TCommandRegistry::Count() const { return map_->Count(); }

std::vector<std::string> TCommandRegistry::Names() const {
  std::vector<std::string> names;
  ForEachInMapOrder(*map_, [&](const auto& node) { names.push_back(node.key); });
  return names;
}

void TCommandRegistry::Clear() {
  if (map_) ForEachInMapOrder(*map_, [](const auto& node) { delete node.value; });
  map_ = std::make_unique<TStringHashMap<std::string, TCommandSyntax*>>(kCommandRegistryBuckets);
}

TCommandRegistry& CommandRegistry() {
  static TCommandRegistry registry;
  return registry;
}

void TCommandQueue::DropLast() {
  TCommand* command = commands_.back();
  command->Discard();
  delete command;
  commands_.pop_back();
}

void TCommandQueue::Truncate() {
  while (Count() > currentIndex_ + 1) DropLast();
}

void TCommandQueue::Push(TCommand* command) {
  Truncate();
  commands_.push_back(command);
  ++currentIndex_;
}

bool TCommandQueue::Undo() {
  if (currentIndex_ < 0) {
    if (gLogLevel >= kLogInfo) LogMessage(kLogInfo, L"%s", L"No command to undo in queue.");
    return false;
  }
  if (At(currentIndex_)->groupMarker != kCommandGroupEnd) return At(currentIndex_--)->Undo();
  bool ok = true;
  while (currentIndex_ >= 0) {
    TCommand* command = At(currentIndex_--);
    ok = command->Undo() && ok;
    if (command->groupMarker == kCommandGroupStart) break;
  }
  return ok;
}

bool TCommandQueue::Redo() {
  if (currentIndex_ + 1 >= Count()) {
    if (gLogLevel >= kLogInfo) LogMessage(kLogInfo, L"%s", L"No command to redo in queue.");
    return false;
  }
  if (At(currentIndex_ + 1)->groupMarker != kCommandGroupStart) return At(++currentIndex_)->Perform();
  bool ok = true;
  while (currentIndex_ + 1 < Count()) {
    TCommand* command = At(++currentIndex_);
    ok = command->Perform() && ok;
    if (command->groupMarker == kCommandGroupEnd) break;
  }
  return ok;
}

void TCommandQueue::EndGroup() {
  if (currentIndex_ < 0) return;
  TCommand* current = At(currentIndex_);
  if (current->groupMarker == kCommandGroupStart) {
    current->groupMarker = kCommandNotGrouped;
    return;
  }
  for (int i = currentIndex_ - 1; i >= 0; --i)
    if (At(i)->groupMarker == kCommandGroupStart) {
      current->groupMarker = kCommandGroupEnd;
      return;
    }
}

TString TCommandQueue::GetCommandString(int position) const {
  if (position < 0 || position >= Count()) {
    if (gLogLevel >= kLogWarning) LogMessage(kLogWarning, L"%s", L"Command-queue index out of bounds");
    return L"NA";
  }
  return At(position)->commandString;
}

bool TCommandQueue::Erase(int position) {
  if (position < 0 || position >= Count()) return false;
  TCommand* command = At(position);
  command->Discard();
  delete command;
  commands_.erase(commands_.begin() + position);
  if (currentIndex_ >= position) --currentIndex_;
  return true;
}

TCommand* TCommandQueue::FindOpenGroup() const {
  for (int i = Count() - 1; i >= 0; --i) {
    const int32_t marker = At(i)->groupMarker;
    if (marker == kCommandGroupStart) return At(i);
    if (marker != kCommandNotGrouped) return nullptr;
  }
  return nullptr;
}

void TCommandQueue::Clear() {
  while (!commands_.empty()) DropLast();
  currentIndex_ = -1;
}

TCommandQueue* GetCommandQueue() { return gQueue; }
void SetCommandQueue(TCommandQueue* queue) { gQueue = queue; }

bool RunCommandString(const TString& text, TCommandValue** result, int groupMarker, const TString& description) {
  lua_State* L = GetLuaState();
  TCommandQueue* queue = GetCommandQueue();
  if (!L || !queue) return false;
  const int32_t before = queue->CurrentIndex();
  const std::string chunk = ToUTF8(text);
  if (luaL_loadbuffer(L, chunk.data(), chunk.size(), chunk.c_str()) != LUA_OK ||
      LuaProtectedCall(L, 0, LUA_MULTRET, 0) != LUA_OK) {
    if (gLogLevel >= kLogError) {
      const char* message = lua_tostring(L, -1);
      LogWithUTF8(kLogError, L"%s", message ? message : "");
      LogMessage(kLogError, L"Command string: %s", text.c_str());
    }
    lua_pop(L, 1);
    return false;
  }
  if (result) *result = &queue->latestResult;
  if (queue->CurrentIndex() > before && queue->Count() > 0) {
    TCommand* newest = queue->At(queue->Count() - 1);
    newest->groupMarker = groupMarker;
    newest->commandString = text;
    newest->commandDescription = description;
  }
  return true;
}
