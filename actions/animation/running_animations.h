// The running animations: TGAnimation with its owners and frame properties, the observing
// THAnimation, and the one game's ordered list that owns them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "actions/animation/animation_core.h"
#include "actions/animation/animation_services.h"
#include "base/tstring.h"
#include "data/eventhandler.h"
#include "data/qelobjlist.h"
#include "ecs/entity_id.h"

class TAnimationHitSource;
class TCharacterAnimations;
class TObjectAnimations;
class TRunningAnimations;
class TSceneAnimations;
class TShader;
struct TEcsServices;
struct TMatrix3;

class TGAnimation : public TCAnimation {
public:
  TGAnimation(TRunningAnimations& running, const TQelObjRef& active, const TQelObjRef& data);
  /// Detaches the frames from the preload queue and tells every owner that it goes.
  ~TGAnimation() override;

  /// Also calls the animation-started handler.
  void Start(bool reverse, float size) override;
  bool ReleasesFrameOnAdvance() override;
  /// Frame sounds and frame actions.
  void OnFrame() override;

  /// Puts the animation just before the frame (a 3D model at it), then steps with force.
  void GotoFrame(int32_t index);
  /// GotoFrame without the step.
  void ApplyStartFrame(int32_t index);
  void SetStartedByUser(bool on);
  bool IsPreloaded() const;
  /// Removes the owner; the animation goes with its last owner.
  void RemoveOwner(EntityId entity);
  /// Forgets the owner without anything else.
  void RemoveOwnerId(EntityId entity);
  /// Appends the owner unless it is none or already there.
  void AddOwner(EntityId entity);
  void DetachAllOwners();
  const std::vector<EntityId>& GetOwners() const { return owners_; }
  /// The data object's parent, or an outfit's character.
  const TQelObjRef& GetOwnerObject() const { return ownerObject_; }
  /// Removed while the update walks the list: it goes at the walk's end.
  bool IsDiscarded() const { return discarded_; }
  void Discard() { discarded_ = true; }
  void Stop() { stopped_ = 1; }
  void Continue() { stopped_ = 0; }
  void PrepareForSave();
  void RestoreAfterLoad();

  /// A skeleton, a model or a current picture exists.
  bool HasDrawable() const;
  /// colour: three bytes, 0xffffff white; modelDirection in degrees (-1 from Lua).
  void Draw(const TMatrix3& transform, int32_t colour, int32_t modelDirection, TShader* shader, float alpha);
  void EnsureCurrentFrameLoaded();
  /// The skeleton's rectangle; false without a skeleton.
  bool GetSkeletonRect(TRect& rect) const;

private:
  bool IsOwnerVisible() const;
  void DrawSkeleton(const TMatrix3& transform, int32_t colour, float alpha);
  void PrepareModelPicture(int32_t modelDirection);

  TRunningAnimations& running_;
  std::vector<EntityId> owners_;
  TQelObjList frameProperties_;
  TQelObjRef ownerObject_;
  bool discarded_ = false;
};

/// A running animation that also observes its active record.
class THAnimation : public TGAnimation, public TEventHandlerInterface {
public:
  THAnimation(TRunningAnimations& running, const TQelObjRef& active, const TQelObjRef& data);
  ~THAnimation() override;
  void OnFieldChanged(int fieldId, TQuenvalineObject* object) override;
};

/// What one running game's animations are: the list in start order, which owns its elements,
/// the hook names, the services the animations use, and the views through which the entities,
/// the draw pass, the scenes, their objects and the characters reach them.
class TRunningAnimations {
public:
  TRunningAnimations();
  ~TRunningAnimations();
  TRunningAnimations(const TRunningAnimations&) = delete;
  TRunningAnimations& operator=(const TRunningAnimations&) = delete;

  /// Their makers fill them and take them back.
  TAnimationServices& GetServices() { return services_; }
  std::vector<TGAnimation*>& GetActiveAnimations() { return list_; }
  int32_t GetRunningAnimationCount() const { return static_cast<int32_t>(list_.size()); }

  /// Starts the data object's animation for owner (kNoEntity: none), or shows or joins the
  /// running one; startFrame -1 for none, size in percent. Null when refused.
  TGAnimation* AddAnimation(const TQelObjRef& data, EntityId owner, bool reverse, int32_t startFrame, float size);
  /// Always a new instance, without owner.
  TGAnimation* InstantiateAnimation(const TQelObjRef& data, bool reverse, float size);
  void HideAnimation(const TQelObjRef& data);
  /// Ends the animation at that position of the running list (no end action).
  void RemoveActiveAnimation(size_t position, const TQelObjRef& data);
  void PreloadAnimation(const TQelObjRef& data);
  void UnloadAnimation(const TQelObjRef& data);
  bool IsAnimationRunning(const TQelObjRef& data);
  TGAnimation* FindRunningAnimationByData(const TQelObjRef& data);
  TGAnimation* FindRunningAnimationByActive(const TQelObjRef& active);
  TQelObjRef FindActiveAnimationByName(const TString& name);
  TQelObjRef FindActiveAnimationByDataId(int32_t id);
  void ListActiveAnimationRecords(TQelObjList& out);
  /// Makes the entity an owner of every active animation of its object that lacks it.
  void BindRunningAnimationsToEntity(EntityId entity);
  /// The same with the entity's object given.
  void BindRunningAnimationsToEntity(const TQelObjRef& owner, EntityId entity);
  /// One frame: steps every running animation and removes the ones that ended.
  void UpdateAnimations(int32_t ms);
  void StopAnimationsForMenu();
  void ContinueAnimationsAfterMenu();
  void DeleteAllAnimations();
  void PrepareAnimationsForSave();
  /// Rebuilds the running animations from the loaded active records.
  void LoadAnimationsFromSavegame();

  void SetAnimationStartedHandlerName(const TString& name) { startedHandler_ = name; }
  void SetAnimationStoppedHandlerName(const TString& name) { stoppedHandler_ = name; }
  const TString& GetAnimationStartedHandlerName() const { return startedHandler_; }
  const TString& GetAnimationStoppedHandlerName() const { return stoppedHandler_; }

  /// The frame pictures, which the hit tests are handed.
  TAnimationHitSource& GetPictures();
  /// As the characters are handed them.
  TCharacterAnimations& GetCharacterAnimations();
  /// As scene objects, items, buttons and the cursor are handed them.
  TObjectAnimations& GetObjectAnimations();
  /// As the running scenes are handed them for their menu changes.
  TSceneAnimations& GetSceneAnimations();
  /// The draw pass's animations, the frame rectangle's source, and the animations of the
  /// entities that snoop, in the entity registry's slots.
  void InstallInRegistry(TEcsServices& services);
  static void UninstallFromRegistry(TEcsServices& services);

private:
  struct TViews;

  /// Deletes now, or, inside the update's walk, leaves it ended for the walk's sweep.
  void Discard(size_t position);
  size_t PositionOf(const TGAnimation* animation) const;
  TGAnimation* Append(TGAnimation* animation);

  std::vector<TGAnimation*> list_;  // owned
  TString startedHandler_;
  TString stoppedHandler_;
  int32_t walking_ = 0;  // inside UpdateAnimations: removals wait for its sweep
  TAnimationServices services_;
  std::unique_ptr<TViews> views_;
};

std::vector<TGAnimation*>::iterator FindAnimationInListByData(std::vector<TGAnimation*>& list, const TQelObjRef& data);
std::vector<TGAnimation*>::iterator FindAnimationInListByActive(std::vector<TGAnimation*>& list, const TQelObjRef& active);
/// Sends the started (attached) or removed (detached) event with the animation to the entity.
void RaiseEntityAnimationAttached(EntityId entity, TGAnimation* animation);
void RaiseEntityAnimationDetached(EntityId entity, TGAnimation* animation);

/// The developer console's animation trace, a switch of the process: the informational lines
/// of running animations.
void SetAnimationTrace(bool on);
bool IsAnimationTraceOn();
/// Logs at the level when the trace is on and the level allows it.
void TraceAnimation(int level, const wchar_t* format, const TQelObjRef& named, const TGAnimation& animation);
