// What the player's script commands ask of the running game beyond the actions' game control:
// the Lua handler lists, the action-text hook, the Lua variable tweens and the controller
// sticks. The game hands it to its state (TPlayerCommandHosts); tests hand fakes.
#pragma once

#include <string>
#include <vector>

#include "base/geometry.h"
#include "base/tstring.h"

class TTween;

class TPlayerCommandHost {
public:
  // Each list adds a name once (a present name changes nothing) and removes its first entry.
  virtual void AddMainLoopHandler(const std::string& name) = 0;
  virtual void RemoveMainLoopHandler(const std::string& name) = 0;
  virtual void AddActionAreaHandler(const std::string& name) = 0;
  virtual void RemoveActionAreaHandler(const std::string& name) = 0;
  /// A present name keeps its old list of mouse event kinds.
  virtual void AddMouseEventHandler(const TString& name, const std::vector<int>& kinds) = 0;
  virtual void RemoveMouseEventHandler(const TString& name) = 0;
  virtual void AddKeyEventHandler(const TString& name) = 0;
  virtual void RemoveKeyEventHandler(const TString& name) = 0;
  virtual void AddEngineEventHandler(const TString& name) = 0;
  virtual void RemoveEngineEventHandler(const TString& name) = 0;
  /// "GetActionTextHook"; empty switches it off.
  virtual void SetActionTextHookName(const TString& name) = 0;
  /// Replaces the tween of the same target; false, with the Lua message logged, for a dotted
  /// target that does not compile as an assignment.
  virtual bool AddLuaVariableTween(const TTween& tween, const std::string& target) = 0;
  /// The stick state that moves the cursor (speed = position / (threshold - acceleration)).
  virtual void SetAxisMouseMove(const TPoint& position, int threshold, int acceleration) = 0;
  /// The stick state that walks the current character.
  virtual void SetAxisCharacterMove(const TPoint& position, int threshold) = 0;

protected:
  ~TPlayerCommandHost() = default;
};
