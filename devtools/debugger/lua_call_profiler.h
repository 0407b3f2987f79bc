// The Lua call profiler: one calling-context tree for the whole run, keyed by source, calling
// line and function name, fed by the debug hook's call and return events.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

struct lua_Debug;
struct lua_State;

struct LuaCallRecord {
  int nameIndex = 0;
  double ownTime = 0;  // start minus end summed; the subtree's total once totals are made
  double selfTime = 0;
  std::vector<int> children;  // positions in the record list: the list moves as it grows
};

class TLuaCallProfiler {
public:
  /// A call or return event of L as the hook got it. The stack is followed from event to event
  /// and walked whole only when it no longer matches (a Lua error unwound levels without
  /// returns, or a call came from the engine).
  void OnEvent(lua_State* L, lua_Debug* record);
  /// Charges the time since the last event to the record it named.
  void StopTimer();
  /// The tree as "PFLU" sends it, empty when no call was recorded. nameOf gives the object's
  /// name for a reference text such as "(12,34)", false when it names none.
  std::string TakePayload(const std::function<bool(const std::string& ref, std::string& name)>& nameOf);

  const std::vector<std::string>& GetNames() const { return names_; }

private:
  struct Level {
    const void* frame;  // the level's call record in L, which tells a stale level
    int record;
  };
  int NameIndex(const std::string& key);
  int ChildOf(int parent, int nameIndex);
  bool KeyHasSource(int record, const char* source) const;
  int RecordOfLevel(lua_State* L, lua_Debug& level, int callLine, int parent);
  void RebuildFrom(lua_State* L, int innermost);
  void ComputeTotals(int record);
  void SortChildren(int record);
  void AppendNode(std::string& out, int record) const;

  // A call site seen before: the caller's record, the calling line and the Lua function (by
  // its source text's address and first line).
  struct CallSite {
    int parent;
    int callLine;
    const char* source;
    int lineDefined;
    bool operator==(const CallSite& other) const {
      return parent == other.parent && callLine == other.callLine && source == other.source &&
             lineDefined == other.lineDefined;
    }
  };
  struct CallSiteHash {
    size_t operator()(const CallSite& site) const {
      return std::hash<const void*>()(site.source) ^ (static_cast<size_t>(site.parent) * 0x9E3779B97F4A7C15ULL) ^
             (static_cast<size_t>(site.callLine) << 20) ^ static_cast<size_t>(site.lineDefined);
    }
  };

  std::unordered_map<CallSite, int, CallSiteHash> callSites_;
  std::vector<std::string> names_;
  std::unordered_map<std::string, int> nameIndex_;
  std::vector<LuaCallRecord> records_;
  std::unordered_map<int, int> roots_;  // name index to record
  std::vector<Level> stack_;            // outermost first
  int running_ = -1;
  double runningStart_ = 0;
  std::string key_;  // kept to spare an allocation per event
};
