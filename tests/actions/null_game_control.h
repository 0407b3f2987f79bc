// A game control that answers nothing and changes nothing: a test derives from it and overrides
// only what it checks. The running actions over it get a scene without characters, no movies
// and fonts of their own.
#pragma once

#include <vector>

#include "actions/action_game_control.h"
#include "actions/action_services.h"
#include "actions/animation/running_animations.h"
#include "actions/running_actions.h"
#include "assets/fonts/fontmanager.h"
#include "data/game/game_database.h"
#include "scene/component_movie.h"
#include "scene/scene_host.h"

namespace actiontest {

class TNullGameControl : public TActionGameControl {
public:
  TQuenvaline* GetGameDb() override { return nullptr; }
  void AddObjectTween(const TObjectTween& /*tween*/) override {}
  TQelObjRef GetCurrentCharacterData() override { return TQelObjRef(); }
  TQelObjRef GetCurrentSceneData() override { return TQelObjRef(); }
  void FinishCharacterWalks() override {}
  void ApplyScrollTarget() override {}
  void CancelInteraction() override {}
  void ChangeCharacter(const TQelObjRef& /*character*/, const TQelObjRef& /*scene*/) override {}
  void SetStoredPoint(const TPoint& /*point*/) override {}
};

class TNullSceneControl final : public TSceneGameControl {
public:
  TQuenvalineObject* GetGameObject() override { return nullptr; }
  TSize GetScreenSize() override { return TSize(); }
  TSceneSwitchState& GetSwitchState() override { return switchState; }
  void ApplyDefaultScroll(TGScene& /*scene*/) override {}
  void UpdateInterfaces() override {}
  void ShowCursor(const TQelObjRef& /*cursor*/) override {}
  void CancelInteraction() override {}
  void ResetUsedItem() override {}
  void AttachObjectTexts(TGScene& /*scene*/) override {}
  TQelObjRef GetOpenDialog() override { return TQelObjRef(); }
  void CloseDialog() override {}
  void StartDialog(const TQelObjRef& /*dialog*/) override {}
  void ReleaseKeptScreenshot() override {}
  TSoundInterface* GetSoundInterface() override { return nullptr; }
  const std::vector<TGCharacter*>& GetCharacters() override { return characters; }

  TSceneSwitchState switchState;
  std::vector<TGCharacter*> characters;
};

class TNullMovieHost final : public TObjectMovieHost {
public:
  TQelObjRef GetGameObject() override { return TQelObjRef(); }
  TFontManager* GetFontManager() override { return nullptr; }
  EntityId GetObjectEntity(const TQelObjRef& /*object*/) override { return kNoEntity; }
};

/// What running actions over a game control are handed besides it in a test.
struct TNullActionServices {
  TNullSceneControl scene;
  TNullMovieHost movies;
  TFontManager fonts;
  TRunningAnimations animations;
};

/// Running actions over the control: a member after the database their records live in.
class TRunningActionsOver : private TNullActionServices, public TRunningActions {
public:
  explicit TRunningActionsOver(TActionGameControl& control) : TRunningActions({control, scene, movies, fonts, animations}) {}
  using TNullActionServices::scene;
};

/// A null control over a new game of its own, with running actions over it.
class TGameDbControl : public TNullGameControl {
public:
  TGameDbControl() { db.NewGame(); }
  TQuenvalineGame db;
  TRunningActionsOver actions{*this};

  TQuenvaline* GetGameDb() override { return &db; }
};

}  // namespace actiontest
