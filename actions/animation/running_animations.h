// The running animations: TGAnimation with its owners and frame properties, the observing
// THAnimation, and the one ordered list that owns them.
#pragma once

#include <cstdint>
#include <vector>

#include "actions/animation/animation_core.h"
#include "base/tstring.h"
#include "data/eventhandler.h"
#include "data/qelobjlist.h"
#include "ecs/entity_id.h"

class TShader;
struct TMatrix3;

class TGAnimation : public TCAnimation {
public:
  TGAnimation(const TQelObjRef& active, const TQelObjRef& data);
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

  std::vector<EntityId> owners_;
  TQelObjList frameProperties_;
  TQelObjRef ownerObject_;
  bool discarded_ = false;
};

/// A running animation that also observes its active record.
class THAnimation : public TGAnimation, public TEventHandlerInterface {
public:
  THAnimation(const TQelObjRef& active, const TQelObjRef& data);
  ~THAnimation() override;
  void OnFieldChanged(int fieldId, TQuenvalineObject* object) override;
};

/// The running list in start order; it owns its elements.
std::vector<TGAnimation*>& GetActiveAnimations();
int32_t GetRunningAnimationCount();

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
std::vector<TGAnimation*>::iterator FindAnimationInListByData(std::vector<TGAnimation*>& list, const TQelObjRef& data);
std::vector<TGAnimation*>::iterator FindAnimationInListByActive(std::vector<TGAnimation*>& list, const TQelObjRef& active);
TQelObjRef FindActiveAnimationByName(const TString& name);
TQelObjRef FindActiveAnimationByDataId(int32_t id);
void ListActiveAnimationRecords(TQelObjList& out);
/// Makes the entity an owner of every active animation of its object that lacks it.
void BindRunningAnimationsToEntity(EntityId entity);
/// The same with the entity's object given.
void BindRunningAnimationsToEntity(const TQelObjRef& owner, EntityId entity);
/// Sends the started (attached) or removed (detached) event with the animation to the entity.
void RaiseEntityAnimationAttached(EntityId entity, TGAnimation* animation);
void RaiseEntityAnimationDetached(EntityId entity, TGAnimation* animation);
/// One frame: steps every running animation and removes the ones that ended.
void UpdateAnimations(int32_t ms);
void StopAnimationsForMenu();
void ContinueAnimationsAfterMenu();
void DeleteAllAnimations();
void PrepareAnimationsForSave();
/// Rebuilds the running animations from the loaded active records.
void LoadAnimationsFromSavegame();

void SetAnimationStartedHandlerName(const TString& name);
void SetAnimationStoppedHandlerName(const TString& name);
const TString& GetAnimationStartedHandlerName();
const TString& GetAnimationStoppedHandlerName();

/// The developer console's animation trace: the informational lines of running animations.
void SetAnimationTrace(bool on);
bool IsAnimationTraceOn();
/// Logs at the level when the trace is on and the level allows it.
void TraceAnimation(int level, const wchar_t* format, const TQelObjRef& named, const TGAnimation& animation);
