// TGScene: the scene that is shown, with its root entity, its running objects and the state of
// its light map, object hints and savegame slots. THScene also follows the scene's fields.
#pragma once

#include "base/geometry.h"
#include "data/eventhandler.h"
#include "data/game/game_scenes.h"
#include "scene/entity_owner.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

class TGCharacter;
class TPictureIO;
class TObject;
class TSavegameSlot;
struct TSceneContext;
class TComponentBehaviour;

class TGScene : public TEntityOwner, public TTScene {
public:
  /// Creates the root entity with its components; the scene data is assigned afterwards.
  explicit TGScene(const TSceneContext& context);
  ~TGScene() override;
  TGScene(const TGScene&) = delete;
  TGScene& operator=(const TGScene&) = delete;
  /// What the scene control handed it.
  const TSceneContext& GetContext() const { return context_; }

  /// Prepares the view and the objects, then runs the scene's start actions.
  void Start();
  /// Runs the end actions and lets go of the pictures and the particle system.
  void End();
  bool IsMenu() const;
  /// The entity of the scene object with that data object, as the scene's start mapped it.
  EntityId FindObjectEntity(const TQelObjRef& object) const;
  const std::vector<std::unique_ptr<TObject>>& GetObjects() const { return objects_; }
  TPictureIO& GetPicture() { return *picture_; }
  EntityId GetParticleEntity() const { return particleEntity_; }
  const std::vector<std::unique_ptr<TComponentBehaviour>>& GetBehaviours() const { return behaviours_; }
  /// Scripts attach and remove behaviours here.
  std::vector<std::unique_ptr<TComponentBehaviour>>& GetBehaviours() { return behaviours_; }

  // Characters on the scene.
  void UpdateCharacters();
  /// The characters' entities leave the scene's, and the scene forgets them: before they go.
  void DetachCharacters();
  const std::vector<TGCharacter*>& GetSceneCharacters() const { return characters_; }
  void PlaceCharacterAtObject(TGCharacter* character, const TQelObjRef& object, int32_t direction);
  /// A null scene is the character's own.
  void SetCharacterPosition(TGCharacter* character, const TQelObjRef& scene, const TPoint& position,
                            int32_t direction);
  void MoveCharacterToScene(TGCharacter* character, const TPoint& position, int32_t direction,
                            const TQelObjRef& scene);

  // Light map.
  void LoadLightMap();
  void SetLightMapFade(int32_t durationMs);
  /// One step of the cross-fade, once per drawn frame; steps over 50 ms count as 50 ms.
  void AdvanceLightMapFade();
  /// Red in bits 0-7; the brightness grey with alpha 255 without a light map, else alpha 0.
  uint32_t GetLightColor(const TQelObjRef& object, const TPoint& position);
  int32_t GetLightMapFadeElapsed() const { return lightMapFadeElapsed_; }
  bool HasPreviousLightMap() const { return previousLightMap_ != nullptr; }

  // Object hints: 0 hidden, 1 fading in, 2 shown, 3 fading out.
  void ShowObjectHints(bool show, int32_t durationMs);
  void UpdateHintFade(int32_t frameMs);
  int32_t GetHintState() const { return hintState_; }
  float GetHintValue() const { return hintValue_; }
  float GetHintStart() const { return hintStart_; }
  int32_t GetHintDuration() const { return hintDuration_; }

  // Savegame slots of a menu scene.
  void CreateSavegameSlots();
  void SelectSavegameAt(const TPoint& point);
  TSavegameSlot* SavegameAt(const TPoint& point) const;
  /// With create, a selection past the end appends a new slot numbered after the last.
  TSavegameSlot* GetSelectedSavegame(bool create);
  void DeleteSelectedSavegame();
  void ScrollSavegames(bool up);
  void SetSelectedSavegame(int32_t index) { selectedSavegame_ = index; }
  int32_t GetSelectedSavegameIndex() const { return selectedSavegame_; }
  int32_t GetSavegameScroll() const { return savegameScroll_; }
  const std::vector<std::unique_ptr<TSavegameSlot>>& GetSavegameSlots() const { return savegames_; }
  void DrawSavegamePictures();
  void DrawSavegameCaptions();

protected:
  /// Deletes running objects whose data left SceneObjects and adds the new ones.
  void SyncObjects();
  void SetBrightness(float factor);

private:
  void PrepareView();
  void ApplyMenuTransition();
  void ApplyScrollPosition();
  void PrepareObjects();
  void CreateBehaviours();
  void CreateParticleSystem();
  void RunActionsOfType(int32_t executionType);
  void ClearObjects();
  void ClearSavegames();
  void ApplySavegameLoading();
  uint32_t LookUpLight(const TPictureIO& map, const std::pair<float, float>& scale, const TPoint& position,
                       float brightness) const;
  float GetBrightness() const;

  const TSceneContext& context_;  // the scene control's
  std::vector<std::unique_ptr<TComponentBehaviour>> behaviours_;
  std::unique_ptr<TPictureIO> picture_;  // the background, shown by the root entity
  std::unique_ptr<TPictureIO> lightMap_;
  std::unique_ptr<TPictureIO> previousLightMap_;
  std::pair<float, float> lightMapScale_;
  std::pair<float, float> previousLightMapScale_;
  std::vector<std::unique_ptr<TObject>> objects_;
  std::vector<TGCharacter*> characters_;
  std::map<std::pair<int32_t, int32_t>, EntityId> objectMap_;  // (table id, object id)
  std::vector<std::unique_ptr<TSavegameSlot>> savegames_;
  std::vector<TRect> savegameAreas_;
  TSize savegameAreaSize_;
  int32_t selectedSavegame_ = -1;
  int32_t savegameScroll_ = 0;
  int32_t hintState_ = 0;
  int32_t hintDuration_ = 0;
  float hintValue_ = 0.0f;
  float hintStart_ = 0.0f;
  float hintTarget_ = 0.0f;
  int32_t lightMapFadeDuration_ = 0;
  int32_t lightMapFadeElapsed_ = 0;
  int64_t lightMapFadeTick_ = -1;
  int32_t hintElapsed_ = 0;
  EntityId particleEntity_ = kNoEntity;
};

class THScene : public TGScene, public TEventHandlerInterface {
public:
  explicit THScene(const TSceneContext& context) : TGScene(context) {}
  ~THScene() override;
  /// Moves the observer onto the scene data object; nothing for a null one.
  void Observe(const TQelObjRef& scene);
  void StopObserving();
  void OnFieldChanged(int fieldId, TQuenvalineObject* object) override;
};
