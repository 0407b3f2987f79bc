// A running character: its entity, the animation lists of its outfit, its walk on the scene's
// way system, the animation that fits its state and direction, and the action areas it stands in.
#pragma once

#include "base/filename.h"
#include "base/geometry.h"
#include "data/eventhandler.h"
#include "data/lipsync.h"
#include "data/qelobjlist.h"
#include "data/qelobjref.h"
#include "scene/characters/waysystem.h"
#include "scene/entity_owner.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class TComponentBehaviour;
class TGAnimation;
class TGInterface;
class TSceneActionArea;
struct TCharacterContext;

/// Character states.
enum TCharacterState : int32_t { csStanding = 2, csWalking = 3, csTalking = 4, csTurning = 5 };
/// Animation modes, also kept in CharacterAnimState.
enum TCharacterAnimMode : int32_t {
#define QV_VALUE(name, value) name = value,
#include "scene/characters/animation_modes.def"
#undef QV_VALUE
  eTurnAnim = 6,  // scripts have no constant for it
};

class TGCharacter : public TEntityOwner, public TQelObjRef {
public:
  TGCharacter(const TCharacterContext& context, const TQelObjRef& character, const TQelObjRef& scene);
  ~TGCharacter() override;

  /// Outfit, comment set and walking sound as the game starts.
  void ReloadSettings();
  /// Reads everything again after a savegame was loaded.
  void LoadFromData();
  void PlaceOnScene(const TQelObjRef& scene, const TPoint& position, int32_t direction);
  /// Loads the way system; rebuild also rebuilds its scale table. A walk in progress ends.
  void SetWaySystem(const TQelObjRef& waySystem, bool rebuild);
  void RebuildScaleTable() { waySystem_.RebuildScaleTable(); }
  void SetOutfit(const TQelObjRef& outfit);
  void PreloadOutfitAnimations();
  void UnloadOutfitAnimations();
  void ApplyActive(bool active);
  void ApplyPositionAndScale();
  void StopAllAnimations();
  void UpdateActionAreas();
  /// The running interfaces that CharacterInterfaces names, in its order.
  void RebuildInterfaces();
  std::vector<TGInterface*> GetInterfaces() const { return interfaces_; }
  void SetCommentSet(const TQelObjRef& commentSet);
  /// A random text of the comment set for the command (or its command group), else of the
  /// entries without command.
  void SayRandomComment(const TQelObjRef& command);
  /// 1 when the item went to the target, 0 when either is missing.
  int GiveItem(TGCharacter* target, const TQelObjRef& item);
  void GiveAllItems(TGCharacter* target);
  /// Walks to the other character for an interaction of that kind.
  void WalkToCharacter(TGCharacter* target, int32_t kind);

  void SetWalkingSound(const wxFileName& path);
  /// Plays the walking sound while the character walks on the shown scene, else stops it.
  void UpdateWalkingSound();
  void StopWalkingSound();
  bool IsWalkingSoundPlaying() const { return walkingSoundPlaying_; }
  /// -100 at the screen's left edge to 100 at its right.
  int GetWalkingSoundPan() const;
  /// Decibels: 0 at size 100, lower when drawn smaller.
  int GetWalkingSoundVolume() const;

  /// The per-frame work.
  void Update(int32_t frameMs);
  void WalkTo(const TPoint& destination, bool keepDestinationObject, bool noSearch, bool direct);
  void UpdateMovement();
  void StopWalking();
  /// Jumps to the end of the walk; a destination object is cleared without its interaction.
  void FinishWalk();
  /// Whether the other character stands close enough to this one; forFollowing uses the
  /// follow reach distance.
  bool IsNear(const TQelObjRef& other, bool forFollowing) const;
  /// Type 0 means CharacterAnimState; -1 when the list for the type is empty.
  int32_t ChooseDirectionIndex(int32_t direction, int32_t type);
  void UpdateState();
  TGAnimation* PlayAnimation(const TQelObjRef& animation, int32_t mode, bool reverse, int32_t startFrame);
  /// Mode 0 stops every animation.
  void StopAnimation(int32_t mode);
  void OnAnimationStarted(TGAnimation* animation);
  void OnAnimationRemoved(TGAnimation* animation);
  void TurnTo(int32_t direction, bool whileWalking);
  void SetDirection(int32_t direction);
  void ChooseRandomIdleTime();
  void PlayRandomAnimation();
  /// Talks with the mouth frames that follow the speech sound (none: -1).
  void StartTalking(const std::vector<TLipSyncKey>& frames, int32_t speechSoundId);
  void StopTalking();
  size_t GetCommentRecordCount() const { return commentEntries_.size(); }
  /// Set by the frame callback while the game controller steers the character.
  void SetDirectSteering(bool on) { directSteering_ = on; }
  /// The walk ends without forgetting its destination object and action character: the
  /// interaction runs once the character has turned.
  void SetArrivalPending() { arrivalPending_ = true; }
  void SetUnloadAnimationsOnOutfitChange(bool unload) { unloadOnOutfitChange_ = unload; }
  /// (0, 0) without a valid frame.
  TSize GetCurrentFrameSize() const;
  bool IsPlayingCharacterAnimation() const;
  bool IsCurrentAnimationSkeletal() const { return IsCurrentSkeletal(); }
  void SetState(int32_t state) { state_ = state, handledState_ = 0; }
  void FaceObjectDirection(const TQelObjRef& object);
  void MakeFaceMe(const TQelObjRef& other);
  void StorePosition();

  TPoint GetPosition() const { return position_; }
  int32_t GetState() const { return state_; }
  bool IsBusy() const { return state_ != 0 && state_ != csStanding; }
  TGAnimation* GetCurrentAnimationPointer() const { return currentAnimation_; }
  TQelObjRef GetCurrentAnimation() const;
  int32_t GetDisplayDirection() const;
  int32_t GetStandingDirection() const;
  bool IsAtPosition(const TPoint& point) const;
  bool IsFinalPointOnPath() const { return waySystem_.IsFinalPointOnPath(); }
  bool IsOnCurrentScene() const;
  bool IsCurrentCharacter() const;
  /// The game scrolls the scene to this character.
  bool IsScrollCharacter() const;
  TQelObjRef NearestWayPoint(const TPoint& point) const { return waySystem_.NearestWayPoint(point); }
  TGWaySystem& GetWaySystem() { return waySystem_; }
  int32_t GetRandomDelay() const { return randomDelay_; }
  /// The script behaviours attached to the running character, in order.
  std::vector<std::unique_ptr<TComponentBehaviour>>& GetBehaviours() { return behaviours_; }
  /// OnStateChange of the behaviours when the state is not the one they heard last.
  void NotifyStateChange();

protected:
  void ReactToPosition();
  void ReactToFollow();
  /// The shader of CharacterShaderSet on the entity.
  void ApplyShader();
  void ReactToInterfaces();
  void ReactToScene(TQuenvalineObject* previous);
  /// The character's items in every interface of its own.
  void ApplyItems();
  void SnapPositionToGround();

  const TCharacterContext& context_;  // the game control's

private:
  /// The running character of the data object; null when none runs or no roster is handed.
  TGCharacter* RunningCharacter(const TQelObjRef& character) const;
  void SetPosition(const TPoint& position);
  void EndWalk();
  void ArriveAtDestination();
  void HandOverArrivalAfterTurn();
  void ProgressTurn();
  bool IsTurningModel() const;
  void CheckIdle();
  void RefreshWalkingSound();
  void FollowSpeech();
  void CheckActionCharacter();
  void CheckFollow();
  void ReleaseCurrent();
  bool IsCurrentSkeletal() const;
  void SetAnimationComponent(TGAnimation* animation);
  void LoadOutfitList(int32_t listField, TQelObjList& animations, std::vector<int32_t>& directions);

  bool directSteering_ = false;
  TPoint position_;
  TGAnimation* currentAnimation_ = nullptr;
  std::vector<TGAnimation*> layeredAnimations_;
  std::vector<TGInterface*> interfaces_;
  int32_t lastDirection_ = -1;
  float floatX_ = 0.0f, floatY_ = 0.0f;
  int32_t state_ = csStanding;
  int32_t handledState_ = 0;
  int32_t heardState_ = csStanding;  ///< the state the behaviours last heard of
  int32_t directionIndex_ = -1;
  std::vector<std::pair<int32_t, int32_t>> turnDirections_;
  TQelObjRef rotationAnimation_;
  int32_t turnTargetFrame_ = -1;
  int32_t turnAngle_ = 0, turnStartAngle_ = 0;
  std::vector<int32_t> walkDirections_;
  wxFileName walkingSound_;
  bool hasWalkingSound_ = false;
  bool walkingSoundPlaying_ = false;
  TGWaySystem waySystem_;
  TQelObjRef outfit_;
  int32_t walkFrameIndex_ = 0;
  bool unloadOnOutfitChange_ = true;
  TQelObjList walkAnimations_, talkAnimations_, standingAnimations_, turnAnimations_;
  std::vector<int32_t> talkDirections_, standingDirections_;
  int32_t randomDelay_ = 0;
  int32_t followTimer_ = 0, walkTimer_ = 0, idleTimer_ = 0, turnTimer_ = 0;
  std::vector<int32_t> animationModes_{0};
  bool hasWalkableArea_ = false;
  std::vector<TSceneActionArea*> currentAreas_;
  int32_t lastWalkIndex_ = 0, previousWalkIndex_ = 0;
  bool arrivalPending_ = false;
  std::vector<TLipSyncKey> lipSyncFrames_;
  int32_t speechSoundId_ = -1;
  size_t lipSyncIndex_ = 0;
  struct CommentEntry {
    TQelObjRef command;
    TQelObjList texts;
  };
  std::vector<CommentEntry> commentEntries_;
  std::vector<std::unique_ptr<TComponentBehaviour>> behaviours_;
};

/// A running character that applies every changed field of its data object and outfit.
class THCharacter : public TGCharacter, public TEventHandlerInterface {
public:
  THCharacter(const TCharacterContext& context, const TQelObjRef& character, const TQelObjRef& scene);
  ~THCharacter() override;
  void OnFieldChanged(int fieldId, TQuenvalineObject* object) override;

private:
  TQelObjRef observedOutfit_;
};

/// Where the last walk found no path, for the developer console's overlay; (-1, -1) for none.
TPoint GetLastUnreachablePoint();
/// (-1, -1) forgets it.
void SetLastUnreachablePoint(TPoint point);

int32_t OppositeDirection(int32_t direction);
int32_t MirrorDirection(int32_t direction);
int32_t AngleDistance(int32_t a, int32_t b);
