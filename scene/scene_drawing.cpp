/*
 * Passes the draw pass's requests on to the scene or the characters, and answers for a null one
 * itself: white light, nothing drawn, direction 0.
 */
#include "scene/scene_drawing.h"

#include "scene/scene.h"
#include "scene/scene_host.h"

uint32_t TSceneDrawer::GetLightmapColor(TGScene* scene, TQuenvalineObject* object, TPoint position) {
  return scene ? scene->GetLightColor(TQelObjRef(object), position) : 0xFFFFFFFFu;
}

void TSceneDrawer::DrawSavegamePictures(TGScene* scene) {
  if (!scene) return;
  // The light-map fade advances from this call.
  scene->AdvanceLightMapFade();
  scene->DrawSavegamePictures();
}

void TSceneDrawer::DrawSavegameNames(TGScene* scene) {
  if (scene) scene->DrawSavegameCaptions();
}

int32_t TSceneDrawer::GetDrawDirection(TGCharacter* character) {
  return characters_ && character ? characters_->GetDisplayDirection(character) : 0;
}
