// The running game as the running scene sees it: the game control with its scene control,
// cursor, dialogs and characters, and the running actions and animations.
#pragma once

#include "app/scene_scroll.h"
#include "scene/scene_host.h"

class TGameControl;

class TGameSceneServices final : public TSceneGameControl, public TSceneRuntime, public TCharacterFrames {
public:
  explicit TGameSceneServices(TGameControl& control) : control_(control) {}

  TQuenvalineObject* GetGameObject() override;
  TSize GetScreenSize() override;
  TSceneSwitchState& GetSwitchState() override;
  void ApplyDefaultScroll(TGScene& scene) override;
  void UpdateInterfaces() override;
  void ShowCursor(const TQelObjRef& cursor) override;
  void CancelInteraction() override;
  void ResetUsedItem() override;
  void AttachObjectTexts(TGScene& scene) override;
  TQelObjRef GetOpenDialog() override;
  void CloseDialog() override;
  void StartDialog(const TQelObjRef& dialog) override;
  void ReleaseKeptScreenshot() override;
  TSoundInterface* GetSoundInterface() override;
  const std::vector<TGCharacter*>& GetCharacters() override;

  void SuspendAllTexts() override;
  void ResumeAllTexts() override;
  void ResumeSpeakersInScene(const TQelObjRef& scene) override;
  void BindRunningAnimationsToEntity(const TQelObjRef& owner, EntityId entity) override;
  void UpdateAnimations(int32_t frameMs) override;
  TParticles* CreateParticleSystem(const TString& settings) override;
  bool CallLightmapHook(const TQelObjRef& object, const float in[3], float out[3]) override;

  TRect GetScaledFrameRect(const TQelObjRef& character) override;

private:
  TGameControl& control_;
  std::vector<TGCharacter*> characters_;  // the control's, as the scene reads them
};
