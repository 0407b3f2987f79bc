// TSceneScroller: the view of the current scene follows its character or travels to a requested
// point each frame.
#pragma once

#include "base/geometry.h"
#include "data/qelobjref.h"

class TMasterControl;
class TQuenvalineGame;
class TSceneControl;
struct RSceneScroll;

/// The rectangle a running character shows, scaled; empty when it shows nothing.
class TCharacterFrames {
public:
  virtual TRect GetScaledFrameRect(const TQelObjRef& character) = 0;

protected:
  ~TCharacterFrames() = default;
};

struct TScrollMotion {
  float elapsed = 0.0f;  ///< seconds since the current movement began
  TFloatPoint direction;  ///< unit vector; (0, 0) while still
  TQelObjRef character;  ///< the character the view follows
};

class TSceneScroller {
public:
  /// The master control has the cursor and the screen, and tells whether a movie plays or the
  /// player quits.
  TSceneScroller(TQuenvalineGame& game, TSceneControl& sceneControl, TMasterControl& master)
      : game_(game), sceneControl_(sceneControl), master_(master) {}

  /// The current scene's scroll state; null while no scene runs.
  RSceneScroll* GetSceneScroll();
  /// Where the scroll step heads for.
  void SetScrollTarget(float x, float y) { target_ = TFloatPoint{x, y}; }
  TFloatPoint GetScrollTarget() const { return target_; }
  /// The view jumps to its target.
  void ApplyScrollTarget();
  TScrollMotion& GetScrollMotion() { return motion_; }
  /// The movement begins anew from standing still.
  void StopMotion() {
    motion_.elapsed = 0.0f;
    motion_.direction = TFloatPoint{};
  }
  /// Moves the view toward its target; always 0.
  int UpdateScroll(int frameMs);
  void CenterScrollOnCharacter();
  void JumpToScrollPoint();
  /// Unclamped.
  void SetScrollPosition(float x, float y);
  /// The view stops where it is, to aim anew at that character if it is the one followed.
  void RetargetScroll(const TQelObjRef& character);
  /// One step of scrolling the current scene while the cursor is in a margin (frame time ms).
  void ScrollAtCursorEdge(int frameMs);
  bool IsCursorInScrollMargin() const { return cursorInMargin_; }
  /// Pixels per millisecond, at the edges and toward the target.
  void SetScrollSpeed(float speed) { speed_ = speed; }
  float GetScrollSpeed() const { return speed_; }

private:
  TQuenvalineGame& game_;
  TSceneControl& sceneControl_;
  TMasterControl& master_;
  TScrollMotion motion_;
  TFloatPoint target_;
  float speed_ = 0.0f;
  bool cursorInMargin_ = true;
  // Edge-scroll velocities, -1..1 a step.
  float velocityX_ = 0.0f;
  float velocityY_ = 0.0f;
};
