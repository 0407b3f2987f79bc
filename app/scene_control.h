// What the game control keeps of the running scene until scene changes have a control of their
// own: the scene's data object and entity, and the stored point of the actions.
#pragma once

#include "base/geometry.h"
#include "data/qelobjref.h"
#include "ecs/entity_id.h"

class TSceneControl {
public:
  void SetCurrentScene(const TQelObjRef& scene, EntityId entity) {
    scene_ = scene;
    entity_ = entity;
  }
  const TQelObjRef& GetCurrentSceneData() const { return scene_; }
  /// kNoEntity while no scene runs.
  EntityId GetSceneEntity() const { return entity_; }
  void SetStoredPoint(TPoint point) { storedPoint_ = point; }
  TPoint GetStoredPoint() const { return storedPoint_; }

private:
  TQelObjRef scene_;
  EntityId entity_ = kNoEntity;
  TPoint storedPoint_;
};
