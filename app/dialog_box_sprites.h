// The dialog choice box's pictures: two scroll arrows in two forms each, and the background.
#pragma once

#include "base/geometry.h"

#include <memory>

class TQelObjRef;

class TDialogBoxSprites {
public:
  TDialogBoxSprites();
  ~TDialogBoxSprites();
  TDialogBoxSprites(const TDialogBoxSprites&) = delete;
  TDialogBoxSprites& operator=(const TDialogBoxSprites&) = delete;

  /// The character's dialog pictures; the arrows load now, the background when first drawn.
  void Read(const TQelObjRef& character);
  /// Where the active arrows lie: what the pointer hovers.
  TRect GetUpRect() const;
  TRect GetDownRect() const;
  void DrawBackground();
  void DrawUp(bool active);
  void DrawDown(bool active);

private:
  struct TPictures;
  std::unique_ptr<TPictures> pictures_;
};
