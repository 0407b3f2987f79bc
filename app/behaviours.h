// Script behaviours attached to the game and its running objects, and the lists that hold them.
#pragma once

#include "base/script_guard.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// The script's EventType members.
enum TScriptEventType : int32_t {
  kScriptMouseOver, kScriptMouseOut, kScriptMouseMove, kScriptMouseDown, kScriptMouseUp, kScriptMouseDouble,
  kScriptWheelUp, kScriptWheelDown, kScriptKeyChar, kScriptKeyDown, kScriptKeyUp, kScriptControllerDown,
  kScriptControllerUp, kScriptControllerAxis, kScriptTouchDown, kScriptTouchUp, kScriptTouchMove,
  kScriptMultiGesture, kScriptDollarGesture,
};

/// What a behaviour's MouseEvent hook receives: a member of the script's EventType, the
/// cursor, and the button (0 left, 1 right, 2 middle).
struct TScriptMouseEvent {
  int32_t type = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t button = 0;
};

/// What a behaviour's KeyboardEvent hook receives: a member of EventType (KeyDown, KeyUp,
/// KeyChar), the key code, the typed character of a KeyChar, and the KeyMod bits.
struct TScriptKeyEvent {
  int32_t type = 0;
  int32_t keyCode = 0;
  int32_t character = 0;
  int32_t modifiers = 0;
};

/// What a behaviour's ControllerEvent hook receives: a member of EventType (ControllerDown,
/// ControllerUp, ControllerAxis), the axis position from -1 to 1 (1 for a pressed button, 0
/// for a released one), and the axis or button number.
struct TScriptControllerEvent {
  int32_t type = 0;
  float x = 0;
  int32_t axis = 0;
  int32_t unused = 0;
};

/// A behaviour object that a script attaches, counted by the script runtime; a hook that fails
/// raises through RaiseScriptError.
class TCountedBehaviour {
public:
  virtual void Incref() = 0;
  virtual void Deref() = 0;
  virtual void Awake() = 0;
  virtual void OnDestroy() = 0;
  /// Once a frame; a behaviour without one does nothing.
  virtual void Update(int32_t frameMs) { (void)frameMs; }
  /// Once a drawn frame, after the scene.
  virtual void Render() {}
  virtual void MouseEvent(const TScriptMouseEvent& event) { (void)event; }
  virtual void KeyboardEvent(const TScriptKeyEvent& event) { (void)event; }
  virtual void ControllerEvent(const TScriptControllerEvent& event) { (void)event; }
  /// After a scene change has ended.
  virtual void SceneChanged() {}

protected:
  ~TCountedBehaviour() = default;
};

/// The most behaviours one list holds.
constexpr size_t kMaxBehaviours = 1000;

/// Holds one strong reference per entry; the same behaviour may be in it more than once.
class TBehaviourList {
public:
  TBehaviourList() = default;
  ~TBehaviourList();
  TBehaviourList(const TBehaviourList&) = delete;
  TBehaviourList& operator=(const TBehaviourList&) = delete;

  /// Runs Awake under the guard when asked, then keeps the behaviour even if Awake failed.
  /// Past kMaxBehaviours the behaviour is refused with a script error, which fails the
  /// script call attaching it.
  void Attach(TCountedBehaviour& behaviour, bool awake);
  /// Every occurrence: OnDestroy under the guard when asked, then released and erased.
  void Remove(TCountedBehaviour& behaviour, bool onDestroy);
  /// Releases every entry, no hook called: the engine ends before the scripts' code goes.
  void Clear();
  /// Calls hook(behaviour) for each entry, each under a guard of its own, so one failing
  /// behaviour does not keep the others from their turn.
  template <class THook>
  void ForEach(THook&& hook);

  size_t Size() const { return items_.size(); }
  TCountedBehaviour* At(size_t index) const { return items_[index]; }

private:
  std::vector<TCountedBehaviour*> items_;
};

template <class THook>
void TBehaviourList::ForEach(THook&& hook) {
  // A hook may attach or remove: the length is read again each step, and the behaviours it
  // attaches wait for the next turn, so that one attaching more of itself ends the turn.
  const size_t count = items_.size();
  for (size_t i = 0; i < items_.size() && i < count; ++i) {
    TCountedBehaviour* behaviour = items_[i];
    GuardedCall([&] { hook(*behaviour); });
  }
}
