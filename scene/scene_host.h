// What the running scene asks of the layers above it: the game control with its scene control,
// cursor, dialogs and characters; the running actions, animations and texts; Lua and scripts.
// The game control and the characters come handed in the scene's TSceneContext, the runtime in
// its TComponentContext; the player's services fill them (tests fill them with fakes).
#pragma once

#include "base/geometry.h"
#include "base/service.h"
#include "data/qelobjref.h"
#include "ecs/entity_id.h"

#include <vector>

class TGCharacter;
class TGScene;
class TParticles;
class TSoundInterface;

/// The scene control's state across scene switches. A position of (-1, -1) is none.
struct TSceneSwitchState {
  bool previousWasMenu = false;
  TFloatPoint currentScroll;
  TFloatPoint restoreAfterMenu{-1.0f, -1.0f};
  TFloatPoint positionToApply{-1.0f, -1.0f};
  TQelObjRef lastNormalScene;
};

class TSceneGameControl {
public:
  virtual TQuenvalineObject* GetGameObject() = 0;
  virtual TSize GetScreenSize() = 0;
  virtual TSceneSwitchState& GetSwitchState() = 0;
  /// The game's default scroll for a scene that starts without a position to apply.
  virtual void ApplyDefaultScroll(TGScene& scene) = 0;
  virtual void UpdateInterfaces() = 0;
  /// The cursor control shows the cursor (or command) object.
  virtual void ShowCursor(const TQelObjRef& cursor) = 0;
  virtual void CancelInteraction() = 0;
  virtual void ResetUsedItem() = 0;
  /// Re-attaches a running text owned by a scene object to that object's entity.
  virtual void AttachObjectTexts(TGScene& scene) = 0;
  /// The open dialog, null when none.
  virtual TQelObjRef GetOpenDialog() = 0;
  virtual void CloseDialog() = 0;
  virtual void StartDialog(const TQelObjRef& dialog) = 0;
  virtual void ReleaseKeptScreenshot() = 0;
  /// Null when there is no sound.
  virtual TSoundInterface* GetSoundInterface() = 0;
  /// The running characters, in the game control's order.
  virtual const std::vector<TGCharacter*>& GetCharacters() = 0;

protected:
  ~TSceneGameControl() = default;
};

class TSceneRuntime {
public:
  virtual void SuspendAllTexts() = 0;
  virtual void ResumeAllTexts() = 0;
  /// Idle speakers standing on the scene talk again.
  virtual void ResumeSpeakersInScene(const TQelObjRef& scene) = 0;
  virtual void BindRunningAnimationsToEntity(const TQelObjRef& owner, EntityId entity) = 0;
  virtual void UpdateAnimations(int32_t frameMs) = 0;
  /// Runs "return particleSystem:new(settings)" and takes over the particle system it
  /// leaves; null when the text fails or leaves none.
  virtual TParticles* CreateParticleSystem(const TString& settings) = 0;
  /// The registered light-map hook with the object and three channels 0..1; false when none is
  /// registered or the call fails.
  virtual bool CallLightmapHook(const TQelObjRef& object, const float in[3], float out[3]) = 0;

protected:
  ~TSceneRuntime() = default;
};

/// What the scene does with a running character.
class TSceneCharacters {
public:
  virtual TQelObjRef GetData(TGCharacter* character) = 0;
  virtual EntityId GetEntity(TGCharacter* character) = 0;
  virtual void UpdateWalkingSound(TGCharacter* character) = 0;
  virtual void StopWalkingSound(TGCharacter* character) = 0;
  virtual void ChooseRandomIdleTime(TGCharacter* character) = 0;
  virtual void RebuildScaleTable(TGCharacter* character) = 0;
  virtual void StopAllAnimations(TGCharacter* character) = 0;
  virtual void UnloadOutfitAnimations(TGCharacter* character) = 0;
  /// Writes the scene, position, direction, destination and way system of the character.
  virtual void PlaceOnScene(TGCharacter* character, const TQelObjRef& scene, const TPoint& position,
                            int32_t direction) = 0;
  /// The direction the character is drawn with; it differs from its field while it turns.
  virtual int32_t GetDisplayDirection(TGCharacter* character) = 0;
  /// Loads the way system with its scale table rebuilt.
  virtual void SetWaySystem(TGCharacter* character, const TQelObjRef& waySystem) = 0;

protected:
  ~TSceneCharacters() = default;
};
