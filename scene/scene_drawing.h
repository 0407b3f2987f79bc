// What the entity draw pass asks of the running scene: light-map colours, the savegame slots of
// menu scenes and the direction characters are drawn with.
#pragma once

#include "ecs/draw_services.h"

class TSceneCharacters;

/// The player's services own one and install it in the registry's scene drawing slot.
class TSceneDrawer final : public TSceneDrawing {
public:
  /// Null characters are drawn facing direction 0.
  explicit TSceneDrawer(TSceneCharacters* characters) : characters_(characters) {}

  uint32_t GetLightmapColor(TGScene* scene, TQuenvalineObject* object, TPoint position) override;
  void DrawSavegamePictures(TGScene* scene) override;
  void DrawSavegameNames(TGScene* scene) override;
  int32_t GetDrawDirection(TGCharacter* character) override;

private:
  TSceneCharacters* characters_;
};
