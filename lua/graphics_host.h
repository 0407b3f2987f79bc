// What the graphics module asks of the running game: its timed Lua callbacks, its fonts, the
// scene's scroll, its running animations and characters. The game hands its command host to
// its state (TLuaHosts); without it the calls start nothing and find nothing.
#pragma once

#include <cstdint>
#include <string>

#include "base/geometry.h"
#include "data/qelobjref.h"
#include "ecs/entity_id.h"

class TPictureIO;

class TLuaGraphicsHost {
public:
  /// A tween from 0 to 1 over durationMs that calls the function under reference (owned from
  /// now on) each frame with its value.
  virtual void AddCallbackTween(int32_t ease, bool loop, bool pingPong, double durationMs, int reference) = 0;
  /// Both false, nothing kept, when the list of delayed calls is full.
  virtual bool AddDelayedString(const std::string& code, double delayMs) = 0;
  /// The reference is owned from now on; a refused one stays the caller's.
  virtual bool AddDelayedFunction(int reference, double delayMs) = 0;

  /// False while no scene runs.
  virtual bool GetScrollPosition(TFloatPoint& position) = 0;
  /// The current scene's scroll and the game control's copy of it.
  virtual void SetScrollPosition(const TFloatPoint& position) = 0;
  /// The active object of a new running instance of the animation; null when refused.
  virtual TQelObjRef InstantiateAnimation(const TQelObjRef& animation, bool reverse, float size) = 0;
  /// False when no running animation has that active object.
  virtual bool DrawAnimation(const TQelObjRef& active, float alpha, int32_t colour) = 0;
  /// The current frame's picture of the running animation of an active or data animation
  /// object, or of a character's current animation; null without one. load first loads it.
  virtual TPictureIO* GetCurrentFramePicture(const TQelObjRef& object, bool load) = 0;
  /// False for anything but a running character; its current animation's data object, null
  /// when it has none.
  virtual bool GetCharacterAnimation(const TQelObjRef& character, TQelObjRef& animation) = 0;
  /// False for anything but a running character.
  virtual bool GetCharacterFrameRect(const TQelObjRef& character, TRect& rect) = 0;
  /// Nothing when no running animation has that active object (or no skeleton, for the slot).
  virtual void SetSkeletonTime(const TQelObjRef& active, float seconds) = 0;
  virtual void SetSkeletonAttachment(const TQelObjRef& active, const std::string& slot,
                                     const std::string& attachment) = 0;
  /// The object's entity in the current scene; kNoEntity without one.
  virtual EntityId FindSceneObjectEntity(const TQelObjRef& object) = 0;

protected:
  ~TLuaGraphicsHost() = default;
};
