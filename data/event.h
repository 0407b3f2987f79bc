// The GUI's event record, which the database's progress messages also are, and the hook to
// the GUI's cross-thread queue.
#pragma once

#include <cstdint>
#include <memory>

#include "base/service.h"

/// The receiver of queued events; the GUI toolkit defines it.
class EventHandler;
/// The GUI's widget; events name the one that sent them.
class Component;

/// Event type codes.
enum GuiEventType : int32_t {
  kEventChange = 0,
  kEventFocusLost = 1,
  kEventKeyDown = 2,
  kEventKeyUp = 4,
  kEventLeftDown = 5,
  kEventLeftUp = 6,
  kEventMiddleDown = 7,
  kEventMiddleUp = 8,
  kEventRightDown = 9,
  kEventRightUp = 10,
  kEventDoubleClick = 12,
  kEventMouseMove = 13,
  kEventMouseEnter = 14,
  kEventMouseLeave = 15,
  kEventWheelUp = 16,
  kEventWheelDown = 17,
  kEventLayoutDone = 18,
  kEventTextInput = 22,
  kEventCaptureMouse = 23,
  kEventReleaseMouse = 24,
  kEventDropFile = 28,
  kEventBuildProgress = 29,
  kEventSelectionToggled = 30,
  kEventLoadSaveProgress = 38,
};

/// Copied by value; subclasses append fields and override Clone.
class Event {
public:
  Event() = default;
  Event(int32_t type, Component* source) : type(type), source(source) {}
  virtual ~Event() = default;
  virtual std::unique_ptr<Event> Clone() const { return std::make_unique<Event>(*this); }

  bool IsKeyDown() const { return type == kEventKeyDown; }
  bool IsKeyEvent() const { return (type >= 2 && type <= 4) || type == kEventTextInput; }
  bool IsMouseEvent() const { return type >= 5 && type <= 17; }
  bool IsButtonEvent() const { return type >= 5 && type <= 12; }
  bool IsButtonDown() const { return type == 5 || type == 7 || type == 9; }
  bool IsButtonUp() const { return type == 6 || type == 8 || type == 10; }
  bool IsLeftDown() const { return type == kEventLeftDown; }
  bool IsLeftUp() const { return type == kEventLeftUp; }
  bool IsRightDown() const { return type == kEventRightDown; }
  bool IsDoubleClick() const { return type == kEventDoubleClick; }
  bool IsLeftDoubleClick() const { return IsDoubleClick(); }
  /// Type 11, which nothing sends.
  bool IsType11() const { return type == 11; }
  bool IsMouseMove() const { return type == kEventMouseMove; }
  bool IsDrag() const { return type == kEventMouseMove && (left || right || middle); }
  bool IsMouseEnter() const { return type == kEventMouseEnter; }
  bool IsMouseLeave() const { return type == kEventMouseLeave; }
  void GetPosition(float& outX, float& outY) const {
    outX = static_cast<float>(x);
    outY = static_cast<float>(y);
  }
  int32_t GetWheel() const { return wheel; }

  int32_t type = 0;
  bool control = false;  ///< the command (GUI) key
  bool shift = false;
  bool alt = false;
  bool system = false;
  /// In the coordinates of the component that receives the event.
  int32_t x = 0;
  int32_t y = 0;
  int32_t wheel = 0;  ///< positive: away from the user
  bool left = false;
  bool middle = false;
  bool right = false;
  bool reserved1 = false;
  bool reserved2 = false;
  /// Key code of a key event; code point of a text event.
  int32_t code = 0;
  Component* source = nullptr;
  /// Type 28: the dropped file's name as wide text, valid during the call.
  const void* data = nullptr;
};

/// The GUI's global queue; callable from any thread when the GUI's is.
class TEventQueue {
public:
  virtual void Queue(EventHandler* target, const Event& event) = 0;

protected:
  ~TEventQueue() = default;
};
/// The GUI installs its queue.
extern TServiceSlot<TEventQueue> gEventQueue;

/// Hands a copy of the event to the installed queue; nothing without a target.
void QueueEvent(EventHandler* target, const Event& event);
