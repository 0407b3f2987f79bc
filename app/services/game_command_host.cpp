// The script commands' view of the game control.
#include "app/services/game_command_host.h"

#include "app/game_control.h"
#include "app/game_controllers.h"
#include "base/easing.h"

void TGameCommandHost::AddMainLoopHandler(const std::string& name) { control_.GetLuaHandlers().AddMainLoopHandler(name); }
void TGameCommandHost::RemoveMainLoopHandler(const std::string& name) { control_.GetLuaHandlers().RemoveMainLoopHandler(name); }
void TGameCommandHost::AddActionAreaHandler(const std::string& name) { control_.GetLuaHandlers().AddActionAreaHandler(name); }
void TGameCommandHost::RemoveActionAreaHandler(const std::string& name) { control_.GetLuaHandlers().RemoveActionAreaHandler(name); }

void TGameCommandHost::AddMouseEventHandler(const TString& name, const std::vector<int>& kinds) {
  control_.GetLuaHandlers().AddMouseEventHandler(name, kinds);
}
void TGameCommandHost::RemoveMouseEventHandler(const TString& name) { control_.GetLuaHandlers().RemoveMouseEventHandler(name); }
void TGameCommandHost::AddKeyEventHandler(const TString& name) { control_.GetLuaHandlers().AddKeyEventHandler(name); }
void TGameCommandHost::RemoveKeyEventHandler(const TString& name) { control_.GetLuaHandlers().RemoveKeyEventHandler(name); }
void TGameCommandHost::AddEngineEventHandler(const TString& name) { control_.GetLuaHandlers().AddEngineEventHandler(name); }
void TGameCommandHost::RemoveEngineEventHandler(const TString& name) { control_.GetLuaHandlers().RemoveEngineEventHandler(name); }

void TGameCommandHost::SetActionTextHookName(const TString& name) { control_.GetInteraction().SetActionTextHook(name); }

bool TGameCommandHost::AddLuaVariableTween(const TTween& tween, const std::string& target) {
  return control_.GetMainLoop().AddLuaTween(tween, target);
}

void TGameCommandHost::SetAxisMouseMove(const TPoint& position, int threshold, int acceleration) {
  control_.GetGameController().SetCursorVelocityFromAxes(position.x, position.y, threshold, acceleration);
}

void TGameCommandHost::SetAxisCharacterMove(const TPoint& position, int threshold) {
  control_.GetGameController().SetWalkVectorFromAxes(position.x, position.y, threshold);
}

void TGameCommandHost::AddCallbackTween(int32_t ease, bool loop, bool pingPong, double durationMs, int reference) {
  control_.GetMainLoop().AddLuaCallbackTween(TTween(GetEaseFunction(ease), loop, pingPong, 0.0, 1.0, durationMs),
                                             reference);
}

bool TGameCommandHost::AddDelayedString(const std::string& code, double delayMs) {
  return control_.GetMainLoop().AddDelayedLuaString(code, delayMs);
}

bool TGameCommandHost::AddDelayedFunction(int reference, double delayMs) {
  return control_.GetMainLoop().AddDelayedLuaFunction(reference, delayMs);
}
