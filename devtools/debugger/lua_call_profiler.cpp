/*
 * Builds a tree of Lua calls from hook events and measures the time between them. A record stands
 * for a key of source, calling line and function name under one parent record, so repeated calls
 * from the same place add to the same record. A shadow stack pairs Lua's call frames with records
 * and is rebuilt from Lua's own stack when the two disagree. TakePayload stops the timer, sums and
 * sorts the tree and writes it as text. Times are start minus end, so they are not positive.
 */
#include "devtools/debugger/lua_call_profiler.h"

#include <lua.hpp>

#include "devtools/debugger/profile_fields.h"

#include <algorithm>
#include <cstring>

void TLuaCallProfiler::StopTimer() {
  if (running_ < 0) return;
  records_[static_cast<size_t>(running_)].ownTime += runningStart_ - ProfileTimeNs();
  running_ = -1;
}

// Gives equal keys the same index, so records compare and store a number instead of a string.
int TLuaCallProfiler::NameIndex(const std::string& key) {
  const auto found = nameIndex_.find(key);
  if (found != nameIndex_.end()) return found->second;
  const int index = static_cast<int>(names_.size());
  names_.push_back(key);
  nameIndex_.emplace(key, index);
  return index;
}

// Tests that the key begins with the whole source and a colon. For "@a.lua:12:f" the source
// "@a.lua" fits, while "@a.lu" fails because an "a" follows it.
bool TLuaCallProfiler::KeyHasSource(int record, const char* source) const {
  const std::string& key = names_[static_cast<size_t>(records_[static_cast<size_t>(record)].nameIndex)];
  const size_t length = std::strlen(source);
  return key.size() > length && key[length] == ':' && key.compare(0, length, source) == 0;
}

// Finds or adds the record of a name under a parent; a parent below 0 means the roots. Records are
// addressed by index because push_back may move them, which would break a held reference.
int TLuaCallProfiler::ChildOf(int parent, int nameIndex) {
  if (parent < 0) {
    const auto [root, added] = roots_.emplace(nameIndex, static_cast<int>(records_.size()));
    if (added) records_.push_back(LuaCallRecord{nameIndex, 0, 0, {}});
    return root->second;
  }
  for (int child : records_[static_cast<size_t>(parent)].children)
    if (records_[static_cast<size_t>(child)].nameIndex == nameIndex) return child;
  const int child = static_cast<int>(records_.size());
  records_.push_back(LuaCallRecord{nameIndex, 0, 0, {}});
  records_[static_cast<size_t>(parent)].children.push_back(child);
  return child;
}

// callLine is the line in the caller, not in this function, so two calls of one function from
// different lines get separate records. The key is built in a member string to reuse its memory.
int TLuaCallProfiler::RecordOfLevel(lua_State* L, lua_Debug& level, int callLine, int parent) {
  lua_getinfo(L, "nS", &level);
  key_.assign(level.source ? level.source : "");
  key_ += ':';
  key_ += std::to_string(callLine);
  if (level.name) {
    key_ += ':';
    key_ += level.name;
  }
  return ChildOf(parent, NameIndex(key_));
}

// The whole walk from the outermost level in to level innermost.
void TLuaCallProfiler::RebuildFrom(lua_State* L, int innermost) {
  stack_.clear();
  int count = innermost;
  lua_Debug level;
  while (lua_getstack(L, count, &level)) ++count;
  int callLine = 0, parent = -1;
  for (int i = count - 1; i >= innermost; --i) {
    lua_getstack(L, i, &level);
    const int record = RecordOfLevel(L, level, callLine, parent);
    lua_getinfo(L, "l", &level);
    // The line where this level stands now is the line from which the next inner one was called.
    callLine = level.currentline;
    stack_.push_back(Level{level.i_ci, record});
    parent = record;
  }
}

void TLuaCallProfiler::OnEvent(lua_State* L, lua_Debug* record) {
  // One reading ends the last interval and begins the next.
  const double now = ProfileTimeNs();
  if (running_ >= 0) records_[static_cast<size_t>(running_)].ownTime += runningStart_ - now;
  running_ = -1;
  lua_Debug level;
  if (record->event == LUA_HOOKRET) {
    // The returning function is level 0 and should lie on top of the shadow stack. If its frame
    // differs, events were missed and the stack is made anew.
    if (stack_.empty() || stack_.back().frame != record->i_ci) RebuildFrom(L, 0);
    if (stack_.empty()) return;
    running_ = stack_.back().record;
    stack_.pop_back();
  } else {
    int callLine = 0, parent = -1;
    if (lua_getstack(L, 1, &level)) {
      while (!stack_.empty() && stack_.back().frame != level.i_ci) stack_.pop_back();
      if (stack_.empty()) RebuildFrom(L, 1);
      lua_getinfo(L, "l", &level);
      callLine = level.currentline;
      parent = stack_.empty() ? -1 : stack_.back().record;
    } else {
      // Without a caller this is an outermost call and becomes a root.
      stack_.clear();
    }
    // A Lua function called again from the same place keeps its key, which spares making it
    // (the function's name is the costly part).
    lua_getinfo(L, "S", record);
    const bool native = std::strcmp(record->what, "C") == 0;
    const CallSite site{parent, callLine, record->source, record->linedefined};
    // C functions are not cached: Lua reports the same source and defined line for all of them, so
    // different ones called from one line would share a site.
    auto known = native ? callSites_.end() : callSites_.find(site);
    // The source's address may have been freed and taken by another source since.
    if (known != callSites_.end() && !KeyHasSource(known->second, record->source)) {
      callSites_.erase(known);
      known = callSites_.end();
    }
    if (known != callSites_.end()) {
      running_ = known->second;
    } else {
      if (!lua_getstack(L, 0, &level)) return;
      running_ = RecordOfLevel(L, level, callLine, parent);
      if (!native) callSites_.emplace(site, running_);
    }
    stack_.push_back(Level{record->i_ci, running_});
  }
  // Uses the reading from the start of the event, so the hook's own work falls into the new
  // interval.
  runningStart_ = now;
}

// Changes ownTime from the record's own time to its total with children, after saving the former
// in selfTime. With -5 of its own and a child's total of -3, a record ends with selfTime -5 and
// ownTime -8. A second run on the same tree would count the children twice.
void TLuaCallProfiler::ComputeTotals(int record) {
  LuaCallRecord& node = records_[static_cast<size_t>(record)];
  node.selfTime = node.ownTime;
  for (int child : node.children) {
    ComputeTotals(child);
    records_[static_cast<size_t>(record)].ownTime += records_[static_cast<size_t>(child)].ownTime;
  }
}

// Compares the totals, so ComputeTotals has to come first.
void TLuaCallProfiler::SortChildren(int record) {
  std::vector<int>& children = records_[static_cast<size_t>(record)].children;
  std::sort(children.begin(), children.end(), [this](int a, int b) {
    return records_[static_cast<size_t>(a)].ownTime > records_[static_cast<size_t>(b)].ownTime;
  });
  for (int child : children) SortChildren(child);
}

// Total, self time, name and child count, then the children in the same form.
void TLuaCallProfiler::AppendNode(std::string& out, int record) const {
  const LuaCallRecord& node = records_[static_cast<size_t>(record)];
  AppendTimeField(out, node.ownTime);
  AppendTimeField(out, node.selfTime);
  AppendNameField(out, names_[static_cast<size_t>(node.nameIndex)]);
  AppendIntField(out, static_cast<long long>(node.children.size()));
  for (int child : node.children) AppendNode(out, child);
}

// Returns an empty string when no call was recorded. The timer is stopped first so that the
// interval still running is counted in the totals.
std::string TLuaCallProfiler::TakePayload(
    const std::function<bool(const std::string& ref, std::string& name)>& nameOf) {
  StopTimer();
  std::vector<int> roots;
  roots.reserve(roots_.size());
  for (const auto& [nameIndex, record] : roots_) roots.push_back(record);
  if (roots.empty()) return {};
  for (int root : roots) {
    ComputeTotals(root);
    SortChildren(root);
  }
  std::sort(roots.begin(), roots.end(), [this](int a, int b) {
    return records_[static_cast<size_t>(a)].ownTime > records_[static_cast<size_t>(b)].ownTime;
  });
  // Keys of the database's scripts begin with the object's reference text.
  for (std::string& key : names_) {
    if (key.empty() || key[0] != '(') continue;
    const size_t colon = key.find(':');
    std::string name;
    // Replaces just the part before the first colon, keeping line and function: "(x):12:f" with
    // the name "Door" becomes "Door:12:f". A reference that nameOf does not resolve stays as it
    // is.
    if (nameOf(key.substr(0, colon), name)) key = name + (colon == std::string::npos ? "" : key.substr(colon));
  }
  std::string payload;
  AppendIntField(payload, static_cast<long long>(roots.size()));
  for (int root : roots) AppendNode(payload, root);
  return payload;
}
