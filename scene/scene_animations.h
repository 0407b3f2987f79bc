// What a running scene does with the running animations when it changes to or from a menu. The
// running animations implement it, and the scene control hands it to the scenes it makes.
#pragma once

class TSceneAnimations {
public:
  /// A scene that changes to a menu stops the animations that are not the menu's own; the next
  /// normal scene continues them.
  virtual void StopAnimationsForMenu() = 0;
  virtual void ContinueAnimationsAfterMenu() = 0;

protected:
  ~TSceneAnimations() = default;
};
