// The running scene as the game control reaches it.
#include "app/scene_control.h"

#include "scene/scene.h"

TQelObjRef TSceneControl::GetCurrentSceneData() const { return scene_ ? TQelObjRef(*scene_) : TQelObjRef(); }

EntityId TSceneControl::GetSceneEntity() const { return scene_ ? scene_->GetEntity() : kNoEntity; }
