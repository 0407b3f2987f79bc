// TSceneControl: the running scene and every change of scene, queued one after another, with
// the fades of screen and sound that the game's fade effect asks for.
#pragma once

#include "base/geometry.h"
#include "data/qelobjref.h"
#include "ecs/entity_id.h"
#include "scene/scene_context.h"
#include "scene/scene_host.h"

#include <cstdint>
#include <memory>
#include <vector>

class TGScene;
class THScene;

/// One requested change of scene.
struct TPendingSceneChange {
  bool fade = false;
  TQelObjRef scene;
  TQelObjRef character;  ///< placed into the new scene; null for none
  TPoint position;
  int32_t direction = -1;  ///< -1 keeps the character's
  bool ignoreContinueMusic = false;
};

/// What a scene change does beyond the scene and the renderer: sound, cursor, characters and
/// the game control's bookkeeping once a change ends.
class TSceneChangeHost {
public:
  virtual TQelObjRef GetGameObject() = 0;
  virtual void FadeOutSounds(int32_t ms) = 0;
  virtual void StopMusic(bool fade) = 0;
  virtual void PlayMusic(const TQelObjRef& scene, int32_t fadeMs) = 0;
  virtual void SetSceneBuses(const TQelObjRef& scene) = 0;
  virtual void SetCursorShown(bool shown) = 0;
  virtual void PlaceCharacter(TGScene& scene, const TQelObjRef& character, TPoint position, int32_t direction) = 0;
  /// The change is over: the next click is dropped and the scroll aims anew.
  virtual void SceneChangeEnded() = 0;

protected:
  ~TSceneChangeHost() = default;
};

class TSceneControl {
public:
  /// The host is not owned; it and the components' context must outlive the control.
  TSceneControl(TSceneChangeHost& host, const TComponentContext& components);
  virtual ~TSceneControl();
  TSceneControl(const TSceneControl&) = delete;
  TSceneControl& operator=(const TSceneControl&) = delete;

  /// What each running scene is handed when it is made.
  TSceneContext& GetSceneContext() { return context_; }
  /// Never null.
  TGScene* GetCurrentScene() const;
  /// The scene left while it is drawn, else the current one.
  TGScene* GetDrawnScene() const;
  TQelObjRef GetCurrentSceneData() const;
  EntityId GetSceneEntity() const;
  void SetCurrentSceneData(const TQelObjRef& scene);
  /// (-1, -1): the next scene centres on the current character.
  void SetPendingScroll(TPoint scroll) {
    switchState_.positionToApply = {static_cast<float>(scroll.x), static_cast<float>(scroll.y)};
  }
  bool WasPreviousSceneMenu() const { return switchState_.previousWasMenu; }
  bool IsInTransition() const { return changing_; }
  /// What the scene preparation reads and writes across scene switches.
  TSceneSwitchState& GetSwitchState() { return switchState_; }
  TPoint GetLastScroll() const { return lastScroll_; }
  size_t GetQueuedChanges() const { return queue_.size(); }

  void QueueSceneChange(bool fade, const TQelObjRef& scene, const TQelObjRef& character, TPoint position,
                        int32_t direction, bool ignoreContinueMusic);
  void ChangeScene(const TQelObjRef& scene, bool fade, bool ignoreContinueMusic);
  /// A null character is the game's current one.
  void ChangeSceneWithCharacter(const TQelObjRef& character, const TQelObjRef& scene, bool fade, TPoint position,
                                int32_t direction);
  /// Direction -1 faces away from the object's own direction.
  void BeamCharacterToObject(const TQelObjRef& character, const TQelObjRef& object, bool fade, int32_t direction);
  /// Ends a change under way at once, switching first when it has not yet.
  void FinishTransition();
  /// The running scenes let go of the characters, which are about to go.
  void DetachCharacters();

  void Draw();
  /// Each drawn frame while a change is under way.
  void DrawTransition();
  /// The scene to restore and its scroll; true when the scene drawn is a menu.
  bool GetSaveState(TQelObjRef& scene, TPoint& scroll) const;

  void SetStoredPoint(TPoint point) { storedPoint_ = point; }
  TPoint GetStoredPoint() const { return storedPoint_; }

private:
  void StartNextChange();
  void SwitchScene();
  void EndSceneChange();
  void StartPhase(int32_t phase, int32_t duration);
  /// Keeps what a scene that goes leaves behind: its menu flag and its scroll.
  void RememberLeftScene(const TGScene& scene);
  int32_t Effect() const;
  int32_t Delay() const;

  TSceneChangeHost& host_;
  TSceneSwitchState switchState_;
  TPoint lastScroll_;
  bool changing_ = false;
  bool crossfade_ = false;
  bool drawingPrevious_ = false;
  TSceneContext context_;  // handed to each scene it makes
  std::unique_ptr<THScene> currentScene_;
  std::unique_ptr<THScene> previousScene_;
  int32_t fadePhase_ = 0;
  uint32_t fadeStart_ = 0;
  int32_t fadeDuration_ = 0;
  bool restartClock_ = false;
  std::vector<TPendingSceneChange> queue_;
  TPoint storedPoint_;
};
