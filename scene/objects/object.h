// TObject: one scene object of the database while its scene runs, kept on its own entity.
#pragma once

#include "data/eventhandler.h"
#include "data/qelobjlist.h"
#include "data/qelobjref.h"
#include "scene/behaviour_components.h"
#include "scene/entity_owner.h"

#include <memory>
#include <vector>

class TGAnimation;
class TPictureIO;
class TShader;
struct TComponentContext;

class TObject : public TEntityOwner, public TQelObjRef, public TEventHandlerInterface {
public:
  /// Creates the entity below the registry's current parent and fills it from the fields, its
  /// components made with the context.
  TObject(const TComponentContext& components, const TQelObjRef& object);
  ~TObject() override;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;

  /// The entity is active while it has EActive; activating starts the object's own animation.
  void SetActive(bool active);
  void SetLightmapAffected(bool affected);
  /// For a link field, object is the object linked before the change.
  void OnFieldChanged(int fieldId, TQuenvalineObject* object) override;

  void OnAnimationStarted(TGAnimation* animation);
  void OnAnimationRemoved(TGAnimation* animation);

  /// The hooks of the object's script behaviours, in list order.
  static void OnFixedUpdate(TObject& object, void* argument);
  static void OnUpdate(TObject& object, void* value);
  static void OnContact(TObject& object, void* contact);
  static void OnContactEnd(TObject& object, void* contact);

  /// Scripts attach and remove behaviours here.
  std::vector<std::unique_ptr<TComponentBehaviour>>& GetBehaviours() { return behaviours_; }

  TPictureIO& GetPicture() { return *picture_; }
  TGAnimation* GetCurrentAnimation() const { return currentAnimation_; }
  const std::vector<TGAnimation*>& GetOtherAnimations() const { return otherAnimations_; }

private:
  void AssignSprite();
  void UpdateWalkPosition();
  void UpdateScrollFactor();
  void UpdateRenderProperties();
  void Reevaluate();
  bool IsActive() const;

  const TComponentContext& components_;  // the scene's
  TQelObjList conditionLinks_;
  std::unique_ptr<TPictureIO> picture_;
  TGAnimation* currentAnimation_ = nullptr;
  std::vector<TGAnimation*> otherAnimations_;
  std::vector<std::unique_ptr<TComponentBehaviour>> behaviours_;
  /// From the object's first shader component; the entity's shader while no game shader is set.
  std::unique_ptr<TShader> ownShader_;
};
