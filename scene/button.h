// TButton: one button of a running interface. Its entity is drawn (active or inactive picture,
// or its animation), hit-tested (its polygon), faded and transformed; it follows its data
// object and the objects that it links to.
#pragma once

#include "data/eventhandler.h"
#include "data/qelobjlist.h"
#include "data/qelobjref.h"
#include "scene/entity_owner.h"

#include <memory>
#include <vector>

class TGAnimation;
class TGInterface;
class TPictureIO;
class TSprite;
class TComponentBehaviour;
struct TComponentContext;
class TShader;

class TButton : public TEntityOwner, public TQelObjRef, public TEventHandlerInterface {
public:
  /// The entity is created below the registry's current parent (the interface's entity).
  /// owner may be null: the button then skips the refresh its condition changes ask for.
  TButton(const TComponentContext& components, const TQelObjRef& button, TGInterface* owner);
  ~TButton() override;

  /// Applies the button's components: transform, text, particles, shader and behaviours.
  void LoadComponents(const TComponentContext& context);
  /// Active buttons are drawn, hit-tested and animated.
  void SetActive(bool active);
  bool IsActive() const;
  bool EvaluateCondition() const;
  /// Shows the active (true) or the inactive picture.
  void SetSpriteActive(bool active);
  void RestartAnimationIfStopped();
  /// Takes the entity off every animation it runs.
  void StopAnimations();

  TGInterface* GetOwner() const { return owner_; }
  const std::vector<std::unique_ptr<TComponentBehaviour>>& GetBehaviours() const { return behaviours_; }
  /// Scripts attach and remove behaviours here.
  std::vector<std::unique_ptr<TComponentBehaviour>>& GetBehaviours() { return behaviours_; }
  TGAnimation* GetCurrentAnimation() const { return currentAnimation_; }
  const std::vector<TGAnimation*>& GetOtherAnimations() const { return otherAnimations_; }
  const TSprite& GetActivePicture() const;
  const TSprite& GetInactivePicture() const;

  void OnFieldChanged(int fieldId, TQuenvalineObject* object) override;
  static void OnAnimationStarted(TButton& button, void* animation);
  static void OnAnimationRemoved(TButton& button, void* animation);
  static void OnFixedUpdate(TButton& button, void*);
  static void OnUpdate(TButton& button, void* value);

private:
  void AssignPictures();
  void ObserveSprites();
  void ApplyRenderProperties();
  void ApplyPolygon();
  void StopCurrentAnimation();

  std::vector<std::unique_ptr<TComponentBehaviour>> behaviours_;
  TQelObjList conditionLinks_;
  const TComponentContext& components_;  // its interface's
  TGInterface* owner_;
  std::unique_ptr<TPictureIO> activePicture_;
  std::unique_ptr<TPictureIO> inactivePicture_;
  TGAnimation* currentAnimation_ = nullptr;
  std::vector<TGAnimation*> otherAnimations_;
  /// From the button's first shader component; the entity's shader while no game shader is set.
  std::unique_ptr<TShader> ownShader_;
};
