// A game control that answers nothing and changes nothing: a test derives from it and overrides
// only what it checks.
#pragma once

#include "actions/action_game_control.h"
#include "actions/action_services.h"
#include "data/game/game_database.h"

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

/// A null control over a new game of its own, the running actions' control while it lives.
class TGameDbControl : public TNullGameControl {
public:
  TGameDbControl() {
    db.NewGame();
    RunningActionServices().control = this;
  }
  ~TGameDbControl() { RunningActionServices().control = nullptr; }
  TQuenvaline* GetGameDb() override { return &db; }

  TQuenvalineGame db;
};

}  // namespace actiontest
