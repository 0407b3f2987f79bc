// What a scene change does in the running game: the game control's sound, cursor, characters
// and scroll.
#pragma once

#include "app/scene_control.h"

class TGameControl;

class TGameSceneHost final : public TSceneChangeHost {
public:
  explicit TGameSceneHost(TGameControl& control) : control_(control) {}

  TQelObjRef GetGameObject() override;
  void FadeOutSounds(int32_t ms) override;
  void StopMusic(bool fade) override;
  void PlayMusic(const TQelObjRef& scene, int32_t fadeMs) override;
  void SetSceneBuses(const TQelObjRef& scene) override;
  void SetCursorShown(bool shown) override;
  void PlaceCharacter(TGScene& scene, const TQelObjRef& character, TPoint position, int32_t direction) override;
  void SceneChangeEnded() override;

private:
  TGameControl& control_;
};
