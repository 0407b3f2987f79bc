// What the game control keeps of the running scene until scene changes have a control of their
// own: the scene that is shown and the stored point of the actions.
#pragma once

#include "base/geometry.h"
#include "data/qelobjref.h"
#include "ecs/entity_id.h"

class TGScene;

class TSceneControl {
public:
  /// Not owned; null while no scene runs.
  void SetCurrentScene(TGScene* scene) { scene_ = scene; }
  TGScene* GetCurrentScene() const { return scene_; }
  /// A null handle while no scene runs.
  TQelObjRef GetCurrentSceneData() const;
  /// kNoEntity while no scene runs.
  EntityId GetSceneEntity() const;
  void SetStoredPoint(TPoint point) { storedPoint_ = point; }
  TPoint GetStoredPoint() const { return storedPoint_; }

private:
  TGScene* scene_ = nullptr;
  TPoint storedPoint_;
};
