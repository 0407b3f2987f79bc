// The running game as the player's script commands see it: the game control's Lua handler
// lists, action-text hook, variable tweens, controller sticks and the graphics module's timed
// callbacks, fonts, scroll, running animations, characters and scene objects.
#pragma once

#include "commands/player/player_host.h"
#include "lua/graphics_host.h"

// Presents one game control through two interfaces at once, the player commands' host and the Lua
// graphics module's host, so both kinds of caller act on the same running game. The object keeps
// no lists or timers of its own, just a reference to the control. Handlers are known by name: the
// string given to an Add call is what the matching Remove call takes. Queries that can come up
// empty return a bool and fill an out parameter.
class TGameControl;

class TGameCommandHost final : public TPlayerCommandHost, public TLuaGraphicsHost {
public:
  // Binds the control without copying it, so the control must outlive this object.
  explicit TGameCommandHost(TGameControl& control) : control_(control) {}

  void AddMainLoopHandler(const std::string& name) override;
  void RemoveMainLoopHandler(const std::string& name) override;
  void AddActionAreaHandler(const std::string& name) override;
  void RemoveActionAreaHandler(const std::string& name) override;
  void AddMouseEventHandler(const TString& name, const std::vector<int>& kinds) override;
  void RemoveMouseEventHandler(const TString& name) override;
  void AddKeyEventHandler(const TString& name) override;
  void RemoveKeyEventHandler(const TString& name) override;
  void AddEngineEventHandler(const TString& name) override;
  void RemoveEngineEventHandler(const TString& name) override;
  void SetActionTextHookName(const TString& name) override;
  bool AddLuaVariableTween(const TTween& tween, const std::string& target) override;
  void SetAxisMouseMove(const TPoint& position, int threshold, int acceleration) override;
  void SetAxisCharacterMove(const TPoint& position, int threshold) override;
  // The callback comes as an integer reference, not by name as the main-loop handlers do. The
  // duration is in milliseconds, so half a second is 500.
  void AddCallbackTween(int32_t ease, bool loop, bool pingPong, double durationMs, int reference) override;
  bool AddDelayedString(const std::string& code, double delayMs) override;
  bool AddDelayedFunction(int reference, double delayMs) override;
  bool GetScrollPosition(TFloatPoint& position) override;
  void SetScrollPosition(const TFloatPoint& position) override;
  TQelObjRef InstantiateAnimation(const TQelObjRef& animation, bool reverse, float size) override;
  bool DrawAnimation(const TQelObjRef& active, float alpha, int32_t colour) override;
  TPictureIO* GetCurrentFramePicture(const TQelObjRef& object, bool load) override;
  bool GetCharacterAnimation(const TQelObjRef& character, TQelObjRef& animation) override;
  bool GetCharacterFrameRect(const TQelObjRef& character, TRect& rect) override;
  // Time is in seconds here, while the tween and the delayed calls above count milliseconds: 1.5
  // here is the span they write as 1500.
  void SetSkeletonTime(const TQelObjRef& active, float seconds) override;
  void SetSkeletonAttachment(const TQelObjRef& active, const std::string& slot, const std::string& attachment) override;
  EntityId FindSceneObjectEntity(const TQelObjRef& object) override;

private:
  TGameControl& control_;
};
