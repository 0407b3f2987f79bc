// TLuaHandlers: the names of the Lua functions a game registered to hear of its events.
#pragma once

#include "base/tstring.h"

#include <string>
#include <vector>

struct TMouseEventHandler {
  TString name;
  std::vector<int> kinds;
};

/// Names compare whole and case-sensitive; adding a present name changes nothing, removing an
/// absent one returns false. Each list keeps the order the names came in.
class TLuaHandlers {
public:
  void AddMouseEventHandler(const TString& name, const std::vector<int>& kinds);
  bool RemoveMouseEventHandler(const TString& name);
  void AddKeyEventHandler(const TString& name);
  bool RemoveKeyEventHandler(const TString& name);
  void AddEngineEventHandler(const TString& name);
  bool RemoveEngineEventHandler(const TString& name);
  void AddMainLoopHandler(const std::string& name);
  bool RemoveMainLoopHandler(const std::string& name);
  void AddActionAreaHandler(const std::string& name);
  bool RemoveActionAreaHandler(const std::string& name);

  /// A savegame replaces the lists whole.
  std::vector<TMouseEventHandler>& GetMouseEventHandlers() { return mouse_; }
  std::vector<TString>& GetKeyEventHandlers() { return key_; }
  std::vector<std::string>& GetEngineEventHandlers() { return engine_; }
  std::vector<std::string>& GetMainLoopHandlers() { return mainLoop_; }
  std::vector<std::string>& GetActionAreaHandlers() { return actionArea_; }
  const std::vector<TMouseEventHandler>& GetMouseEventHandlers() const { return mouse_; }
  const std::vector<TString>& GetKeyEventHandlers() const { return key_; }
  const std::vector<std::string>& GetEngineEventHandlers() const { return engine_; }
  const std::vector<std::string>& GetMainLoopHandlers() const { return mainLoop_; }
  const std::vector<std::string>& GetActionAreaHandlers() const { return actionArea_; }

private:
  std::vector<TMouseEventHandler> mouse_;
  std::vector<TString> key_;
  std::vector<std::string> engine_;  // UTF-8, as the rest below
  std::vector<std::string> mainLoop_;
  std::vector<std::string> actionArea_;
};
