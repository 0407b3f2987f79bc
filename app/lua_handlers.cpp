// The Lua event-handler lists: each name once, in the order it came.
#include "app/lua_handlers.h"

#include <algorithm>

namespace {

// A linear search keeps each value once, so a repeated add leaves the first entry at its old place
// in the order.
template <class T>
void AddOnce(std::vector<T>& list, const T& name) {
  if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
}

// Erases one match and closes the gap, which keeps the order of the rest. One is enough for names
// that came through AddOnce.
template <class T>
bool EraseFirst(std::vector<T>& list, const T& name) {
  auto found = std::find(list.begin(), list.end(), name);
  if (found == list.end()) return false;
  list.erase(found);
  return true;
}

}  // namespace

void TLuaHandlers::AddMouseEventHandler(const TString& name, const std::vector<int>& kinds) {
  // The name alone decides: adding a present name with other kinds keeps the old kinds, so a
  // handler has to be removed before it can be added with new ones.
  for (const TMouseEventHandler& handler : mouse_)
    if (handler.name == name) return;
  mouse_.push_back({name, kinds});
}

bool TLuaHandlers::RemoveMouseEventHandler(const TString& name) {
  auto found = std::find_if(mouse_.begin(), mouse_.end(),
                            [&](const TMouseEventHandler& handler) { return handler.name == name; });
  if (found == mouse_.end()) return false;
  mouse_.erase(found);
  return true;
}

void TLuaHandlers::AddKeyEventHandler(const TString& name) { AddOnce(key_, name); }
bool TLuaHandlers::RemoveKeyEventHandler(const TString& name) { return EraseFirst(key_, name); }
// Stored as UTF-8, so the removal below has to convert its name the same way for the two to
// compare equal.
void TLuaHandlers::AddEngineEventHandler(const TString& name) { AddOnce(engine_, ToUTF8(name)); }
bool TLuaHandlers::RemoveEngineEventHandler(const TString& name) { return EraseFirst(engine_, ToUTF8(name)); }
void TLuaHandlers::AddMainLoopHandler(const std::string& name) { AddOnce(mainLoop_, name); }
bool TLuaHandlers::RemoveMainLoopHandler(const std::string& name) { return EraseFirst(mainLoop_, name); }
void TLuaHandlers::AddActionAreaHandler(const std::string& name) { AddOnce(actionArea_, name); }
bool TLuaHandlers::RemoveActionAreaHandler(const std::string& name) { return EraseFirst(actionArea_, name); }
