// A running character's animation: the index for a direction, the state update that plays the
// animation of its state, character animations with skeletal layers, turning and idle animations.
#include "scene/characters/character.h"

#include "base/easing.h"
#include "data/game/game_animations.h"
#include "data/game/game_fields.h"
#include "ecs/entity_registry.h"
#include "ecs/render_components.h"
#include "ecs/logic_components.h"
#include "scene/characters/character_host.h"
#include "scene/scene_host.h"
#include "sound/soundinterface.h"

#include <algorithm>
#include <cstdlib>

namespace {

/// The index for direction a among ascending directions, with k choosing within a run of equal
/// directions; -1 for an empty list.
int32_t IndexForDirection(const std::vector<int32_t>& d, int32_t a, int32_t k) {
  const int32_t n = static_cast<int32_t>(d.size());
  if (n == 0) return -1;
  // Steps back to the first entry of a run of equal directions. Only the entry before i needs
  // this, because i stops on the first direction greater than a and so already starts its own run.
  auto runStart = [&](int32_t i) { while (i > 0 && d[i - 1] == d[i]) --i; return i; };
  int32_t i = 0;
  while (i < n && d[i] <= a) ++i;
  int32_t chosen;
  // The nearer neighbour wins and the circle closes at 360. With 0, 90, 180, 270 and a = 330 the
  // loop ends at n, 60 degrees past 270 but 30 short of 360, so index 0 is chosen. A tie between
  // two inner neighbours goes to the lower one: 45 gives index 0.
  if (i == n) chosen = a - d[n - 1] >= d[0] - a + 360 ? 0 : runStart(n - 1);
  else if (i == 0) chosen = d[0] - a >= a - d[n - 1] + 360 ? runStart(n - 1) : 0;
  else chosen = d[i] - a >= a - d[i - 1] ? runStart(i - 1) : i;
  int32_t length = 1;
  while (chosen + length < n && d[chosen + length] == d[chosen]) ++length;
  // A k past the end of the run falls back to its first entry: with 0, 90, 90, 180 and a = 90, k =
  // 1 gives index 2 and k = 2 gives index 1.
  return k < length ? chosen + k : chosen;
}

// Callers need this before reading a list: the index can be -1 for an empty list, and an index
// from the direction hook is not checked against the list's length.
bool IsValidIndex(const TQelObjList& list, int32_t index) { return index >= 0 && index < list.Count(); }

}  // namespace

// A direction hook, when one is set, decides first; if the call fails or leaves -1, the nearest
// direction in the list for the type is used.
int32_t TGCharacter::ChooseDirectionIndex(int32_t direction, int32_t type) {
  if (type == eNoAnim) type = GetInt(fCharacterAnimState);
  const TString& hook = GetCharacterDirectionHook();
  if (!hook.empty()) {
    TCharacterGameControl* control = context_.control;
    int32_t result = -1;
    if (control && control->CallDirectionHook(hook, *this, type, direction, result) && result != -1) return result;
  }
  // Types other than talking and standing are looked up in the walk directions.
  const std::vector<int32_t>& list = type == eTalkAnim ? talkDirections_ : type == eStandingAnim ? standingDirections_ : walkDirections_;
  return IndexForDirection(list, direction, std::max(0, GetInt(fCharacterAnimIndex)));
}

// True also means that the current animation and the context's animations are not null;
// PlayAnimation and StopAnimation rely on that.
bool TGCharacter::IsCurrentSkeletal() const {
  TCharacterAnimations* animations = context_.animations;
  return currentAnimation_ && animations && animations->HasBones(currentAnimation_);
}

void TGCharacter::SetAnimationComponent(TGAnimation* animation) {
  if (!animation) {
    registry_.Remove<RAnimation>(entity_);
    return;
  }
  if (RAnimation* shown = registry_.Get<RAnimation>(entity_)) shown->animation = animation;
  else registry_.Emplace<RAnimation>(entity_, RAnimation{animation});
}

void TGCharacter::ReleaseCurrent() {
  if (TCharacterAnimations* animations = context_.animations; animations && currentAnimation_)
    animations->RemoveOwner(currentAnimation_, entity_);
  currentAnimation_ = nullptr;
  registry_.Remove<RAnimation>(entity_);
}

// Does nothing until the current animation has a valid frame, a 3D model or bones.
void TGCharacter::ApplyPositionAndScale() {
  TCharacterAnimations* animations = context_.animations;
  if (!IsOnCurrentScene() || !currentAnimation_ || !animations) return;
  if (animations->HasValidFrame(currentAnimation_) || animations->Is3D(currentAnimation_) ||
      animations->HasBones(currentAnimation_))
    animations->SetPositionAndScale(currentAnimation_, position_, GetFloat(fCharacterSize));
}

// TurnTo writes the target direction into the field as the turn begins, so while a model turns
// only turnAngle_ tells which way it faces.
int32_t TGCharacter::GetDisplayDirection() const { return IsTurningModel() ? turnAngle_ : GetInt(fCharacterDirection); }

// Completes an arrival that waited for the turn. UpdateState calls this before it picks the
// animation, so a change to csStanding made here still decides what is played.
void TGCharacter::HandOverArrivalAfterTurn() {
  TCharacterGameControl* control = context_.control;
  const TQelObjRef object = GetLink(fCharacterDestinationObject);
  if (!object.IsNull()) {
    // The link is cleared before the control is told; the local copy keeps the object for the
    // call.
    ClearLink(fCharacterDestinationObject, true);
    if (control) control->OnCharacterReachedTarget(this, object);
  }
  const TQelObjRef target = GetLink(fCharacterActionCharacter);
  if (!target.IsNull()) {
    ClearLink(fCharacterActionCharacter, true);
    TGCharacter* running = control ? RunningCharacter(target) : nullptr;
    if (running && running->IsNear(*this, false)) {
      control->RunDestinationInteraction(running->GetEntity());
      // UpdateState has already written the walking state to the data object, so the field must be
      // corrected together with state_.
      if (state_ == csWalking) state_ = csStanding, SetInt(fCharacterState, csStanding, smChangedSilent);
      // A destination equal to the position means there is no walk left; the end of a turn
      // compares the two to choose between standing and walking.
      SetPoint(fCharacterDestination, position_, smChangedSilent);
    }
  }
  arrivalPending_ = false;
}

// Brings the animation in line with state_ and direction. handledState_ and lastDirection_
// remember what was last applied, so repeated calls restart nothing; speech and position are still
// followed on each call that reaches the end.
void TGCharacter::UpdateState() {
  if (IsOnCurrentScene()) {
    // A new direction does not interrupt a character animation. A directly steered walk is
    // evaluated on each call, because its index history must advance.
    const bool keep = state_ == handledState_ && currentAnimation_ &&
                      !(GetInt(fCharacterDirection) != lastDirection_ && animationModes_[0] != eCharacterAnim) &&
                      !(state_ == csWalking && directSteering_);
    if (!keep) {
      SetInt(fCharacterState, state_, smChangedSilent);
      // Once talking was handled, the next evaluation drops the mouth frames, and FollowSpeech
      // then returns at once.
      if (handledState_ == csTalking) {
        lipSyncFrames_.clear();
        speechSoundId_ = -1;
      }
      if (handledState_ == csTurning && arrivalPending_ && state_ != csTurning) HandOverArrivalAfterTurn();
      const int32_t direction = GetInt(fCharacterDirection);
      switch (state_) {
        case csStanding:
          directionIndex_ = ChooseDirectionIndex(direction, eStandingAnim);
          if (IsValidIndex(standingAnimations_, directionIndex_))
            PlayAnimation(standingAnimations_.Get(directionIndex_), eStandingAnim, false, -1);
          else if (currentAnimation_ && animationModes_[0] != eCharacterAnim)
            StopAnimation(0);  // a walk or talk animation must not go on while the character stands
          break;
        case csWalking: {
          if (handledState_ != csWalking) walkTimer_ = 0;
          const int32_t index = ChooseDirectionIndex(direction, eWalkAnim);
          // Under direct steering an index must come up three times in a row before the animation
          // changes, which filters short flicker. For 2, 2, 3, 3, 3 the change happens at the last
          // 3. Without a current animation there is no wait.
          const bool change = directSteering_ ? index >= 0 && ((index == lastWalkIndex_ && index == previousWalkIndex_) ||
                                                                !currentAnimation_)
                                              : index >= 0;
          if (change && IsValidIndex(walkAnimations_, index)) {
            const TQelObjRef walk(walkAnimations_.Get(index));
            if (!(GetCurrentAnimation() == walk)) {
              // A skeletal animation is left running so that PlayAnimation can layer the walk over
              // a talk.
              if (!IsCurrentSkeletal()) StopAnimation(0);
              PlayAnimation(walk, eWalkAnim, false, -1);
              // Reset only after PlayAnimation, which may read the old value to start the new walk
              // at the same frame.
              walkFrameIndex_ = 0;
            }
          }
          previousWalkIndex_ = lastWalkIndex_;
          lastWalkIndex_ = index;
          break;
        }
        case csTalking: {
          walkTimer_ = 0;
          const int32_t index = ChooseDirectionIndex(direction, eTalkAnim);
          if (IsValidIndex(talkAnimations_, index)) {
            PlayAnimation(talkAnimations_.Get(index), eTalkAnim, false, -1);
          } else {
            // Without a talk animation the character stands. handledState_ differs from state_ on
            // purpose, so the next call plays the standing animation and drops the mouth frames.
            state_ = csStanding;
            handledState_ = csTalking;
            return;
          }
          break;
        }
        case csTurning:
          // A turn whose animation has ended goes on to the walk or to standing. If the turn was
          // already handled, the nested call also hands over a pending arrival.
          if (!currentAnimation_) {
            state_ = GetPoint(fCharacterDestination) == GetPoint(fCharacterPosition) ? csStanding : csWalking;
            UpdateState();
            return;
          }
          break;
        default:
          break;
      }
      handledState_ = state_;
      lastDirection_ = GetInt(fCharacterDirection);
    }
  }
  FollowSpeech();
  TCharacterAnimations* animations = context_.animations;
  // Unlike ApplyPositionAndScale, this does not depend on the character being on the current
  // scene.
  if (currentAnimation_ && animations &&
      (animations->HasValidFrame(currentAnimation_) || animations->Is3D(currentAnimation_) ||
       animations->HasBones(currentAnimation_)))
    animations->SetPositionAndScale(currentAnimation_, position_, GetFloat(fCharacterSize));
}

// Starts an animation either as a layer over a skeletal one or in place of the current one. Only a
// character animation may start off the current scene. Null means that nothing was started or that
// another animation took its place.
TGAnimation* TGCharacter::PlayAnimation(const TQelObjRef& animation, int32_t mode, bool reverse, int32_t startFrame) {
  if (mode != eCharacterAnim && !IsOnCurrentScene()) return nullptr;
  TCharacterAnimations* animations = context_.animations;
  if (!animations) return nullptr;
  bool layered = false;
  if (IsCurrentSkeletal()) {
    const int32_t current = animationModes_[0];
    if (mode == eTalkAnim && current == eCharacterAnim) SetInt(fCharacterAnimState, eTalkAnim, smChangedSilent);
    // Talking and walking combine with each other, talking goes over a character animation, and a
    // character animation goes over anything but a walk, a standing or another character
    // animation. Every other pair replaces the current animation.
    layered = (mode == eTalkAnim && current == eWalkAnim) || (mode == eWalkAnim && current == eTalkAnim) ||
              (mode == eTalkAnim && current == eCharacterAnim) ||
              (mode == eCharacterAnim && current != eWalkAnim && current != eStandingAnim && current != eCharacterAnim);
  }
  const int32_t currentMode = animationModes_[0];
  if (!layered) {
    // Replacing the animation with anything but a walk or a turn ends the walk, or the character
    // would glide on without walking.
    if (state_ == csWalking && mode != eWalkAnim && mode != eTurnAnim) {
      state_ = csStanding;
      SetInt(fCharacterState, csStanding, smChangedSilent);
      EndWalk();
    }
    if (currentAnimation_) {
      TGAnimation* old = currentAnimation_;
      // Cleared before the release, so that a pointer found set afterwards belongs to an animation
      // started during the call; that one is kept and the requested one is not played.
      currentAnimation_ = nullptr;
      animations->RemoveOwner(old, entity_);
      if (currentAnimation_) return currentAnimation_;
    }
    registry_.Remove<RAnimation>(entity_);
    // Marking standing as already handled keeps UpdateState from replacing the character animation
    // with the standing one.
    if (mode == eCharacterAnim) {
      state_ = csStanding;
      handledState_ = csStanding;
      lastDirection_ = GetInt(fCharacterDirection);
    }
  }
  TQelObjRef(animation).SetPoint(fAnimationPosition, position_, smChanged);
  int32_t frame = -1;
  // A walk that follows a walk can go on at the same frame, so the steps do not jump when the
  // direction changes. startFrame counts for turns only.
  if (mode == eWalkAnim && currentMode == eWalkAnim && GetBool(fCharacterHarmonizeWalkAnimations)) frame = walkFrameIndex_;
  else if (mode == eTurnAnim && startFrame != -1) frame = startFrame;
  TGAnimation* started = animations->AddAnimation(animation, entity_, reverse, frame, GetFloat(fCharacterSize));
  // If another animation became current while this one was being added, the new one is given up
  // again.
  if (!layered && currentAnimation_ && currentAnimation_ != started) {
    if (started) animations->RemoveOwner(started, entity_);
    return nullptr;
  }
  if (!layered) currentAnimation_ = started;
  ApplyPositionAndScale();
  // In other states, such as talking, the old walk target is dropped. The linked object and
  // character stay while an arrival is pending, since the handover after the turn needs them.
  if (state_ != csStanding && state_ != csWalking && state_ != csTurning) {
    SetPoint(fCharacterDestination, position_, smChangedSilent);
    if (!arrivalPending_) {
      ClearLink(fCharacterDestinationObject, false);
      ClearLink(fCharacterActionCharacter, false);
    }
  }
  if (!layered) {
    if (started) SetInt(fCharacterAnimState, mode, smChangedSilent);
    animationModes_[0] = mode;
    SetAnimationComponent(started);
  } else if (started) {
    // animationModes_[0] belongs to the current animation and animationModes_[i + 1] to
    // layeredAnimations_[i]. Both lists must grow and shrink together.
    layeredAnimations_.push_back(started);
    animationModes_.push_back(mode);
  }
  if (mode == eCharacterAnim) handledState_ = state_;
  return started;
}

// For a skeletal animation the mode selects one layer or the current animation. For other
// animations the mode is not looked at and the current one is stopped.
void TGCharacter::StopAnimation(int32_t mode) {
  idleTimer_ = 0;
  TCharacterAnimations* animations = context_.animations;
  if (IsCurrentSkeletal()) {
    const int32_t current = animationModes_[0];
    if (mode != 0 && mode != current) {
      for (size_t i = 0; i < layeredAnimations_.size(); ++i) {
        if (animationModes_[i + 1] != mode) continue;
        animations->RemoveOwner(layeredAnimations_[i], entity_);
        layeredAnimations_.erase(layeredAnimations_.begin() + static_cast<std::ptrdiff_t>(i));
        animationModes_.erase(animationModes_.begin() + static_cast<std::ptrdiff_t>(i + 1));
        break;
      }
      return;
    }
    if (mode == current) {
      animations->RemoveOwner(currentAnimation_, entity_);
      currentAnimation_ = nullptr;
      // The first layer moves up to be the current animation. Erasing the first mode shifts the
      // layer's own mode to index 0: walk, talk becomes talk.
      if (!layeredAnimations_.empty()) {
        currentAnimation_ = layeredAnimations_.front();
        layeredAnimations_.erase(layeredAnimations_.begin());
        animationModes_.erase(animationModes_.begin());
        SetAnimationComponent(currentAnimation_);
        return;
      }
      registry_.Remove<RAnimation>(entity_);
    } else {
      for (TGAnimation* layered : layeredAnimations_) animations->RemoveOwner(layered, entity_);
      layeredAnimations_.clear();
      animationModes_.resize(1);
    }
  }
  if (currentAnimation_ && animations && !animations->GetAnimationData(currentAnimation_).IsNull()) ReleaseCurrent();
  if (!currentAnimation_) SetInt(fCharacterAnimState, eNoAnim, smChangedSilent);
}

// Makes the given animation the current one and releases the one it replaces; state and modes stay
// as they are.
void TGCharacter::OnAnimationStarted(TGAnimation* animation) {
  if (!animation) return;
  TCharacterAnimations* animations = context_.animations;
  if (currentAnimation_ && currentAnimation_ != animation && animations)
    animations->RemoveOwner(currentAnimation_, entity_);
  currentAnimation_ = animation;
  SetAnimationComponent(animation);
  if (!registry_.Has<ERenderable>(entity_)) registry_.Emplace<ERenderable>(entity_);
}

// Only forgets the pointers and releases nothing. With the current animation gone, UpdateState no
// longer keeps its result and chooses again.
void TGCharacter::OnAnimationRemoved(TGAnimation* animation) {
  if (animation == currentAnimation_) {
    currentAnimation_ = nullptr;
    idleTimer_ = 0;
    SetInt(fCharacterAnimState, eNoAnim, smChangedSilent);
    registry_.Remove<RAnimation>(entity_);
  }
  // Backwards, so that erasing does not shift entries still to be visited.
  for (size_t i = layeredAnimations_.size(); i-- > 0;) {
    if (layeredAnimations_[i] != animation) continue;
    layeredAnimations_.erase(layeredAnimations_.begin() + static_cast<std::ptrdiff_t>(i));
    animationModes_.erase(animationModes_.begin() + static_cast<std::ptrdiff_t>(i + 1));
  }
}

// The direction field changes at once; the turn animation only catches up. A turn animation made
// for the two directions comes first, then the rotation animation as a model or as sprites. If
// none fits, the character simply faces the new way.
void TGCharacter::TurnTo(int32_t direction, bool whileWalking) {
  const int32_t old = GetInt(fCharacterDirection);
  SetInt(fCharacterDirection, direction, smChangedSilent);
  if (direction == old || !IsOnCurrentScene()) return;
  if (whileWalking && AngleDistance(direction, old) < 60) return;
  int32_t chosen = -1;
  // Both ends must be less than 30 degrees off. The first pass wants the end to fit better than
  // the start, such as 10 off at the start and 5 at the end; the second takes the first entry
  // within the limits.
  for (int32_t pass = 0; pass < 2 && chosen < 0; ++pass) {
    for (size_t i = 0; i < turnDirections_.size(); ++i) {
      const int32_t dFrom = AngleDistance(turnDirections_[i].first, old);
      const int32_t dTo = AngleDistance(turnDirections_[i].second, direction);
      if (dFrom < 30 && dTo < 30 && (pass == 1 || dTo < dFrom)) {
        chosen = static_cast<int32_t>(i);
        break;
      }
    }
  }
  if (chosen >= 0 && chosen < turnAnimations_.Count()) {
    state_ = csTurning;
    // With -1 ProgressTurn does not wait for a frame; the turn ends when UpdateState finds the
    // animation gone.
    turnTargetFrame_ = -1;
    PlayAnimation(turnAnimations_.Get(chosen), eTurnAnim, false, -1);
    return;
  }
  if (rotationAnimation_.IsNull() || AngleDistance(old, direction) <= 30) return;
  if (HasOutfitModel(rotationAnimation_)) {
    rotationAnimation_.SetInt(fAnimationNumberOfLoops, 0, smChanged);
    PlayAnimation(rotationAnimation_, eTurnAnim, false, -1);
    state_ = csTurning;
    turnTimer_ = 0;
    turnStartAngle_ = turnAngle_ = old;
    return;
  }
  const int32_t frames = rotationAnimation_.GetListCount(fAnimationSprites);
  if (frames <= 0) return;
  const double share = 360.0 / frames;
  const int32_t base = rotationAnimation_.GetInt(fAnimationDirection);
  // Maps an angle to a frame, counted from the direction of the first frame. With 36 frames and
  // base 90, angle 45 gives offset 315 and frame 31.
  auto view = [&](int32_t angle) {
    int32_t offset = angle - base;
    if (offset < 0) offset += 360;
    return static_cast<int32_t>(offset / share);
  };
  const int32_t from = view(old), to = view(direction);
  if (from == to) return;
  // Plays backwards when that is shorter. With 36 frames, 2 to 34 is 32 steps forward, more than
  // 18, so it runs 4 steps back; 34 to 2 is 4 steps forward.
  const bool reverse = (to - from + (to < from ? frames : 0)) > frames / 2;
  turnTargetFrame_ = to;
  state_ = csTurning;
  PlayAnimation(rotationAnimation_, eTurnAnim, reverse, from);
}

bool TGCharacter::IsTurningModel() const {
  TCharacterAnimations* animations = context_.animations;
  return state_ == csTurning && currentAnimation_ && animations && animations->Is3D(currentAnimation_);
}

// Ends a turn when the model is close to its angle or the sprites reach the target frame, then
// lets UpdateState start the walk or the standing animation.
void TGCharacter::ProgressTurn() {
  TCharacterAnimations* animations = context_.animations;
  if (IsTurningModel()) {
    const int32_t target = GetInt(fCharacterDirection);
    int32_t z = turnStartAngle_;
    // Shifts the start by a full circle when that shortens the way: from 350 to 10 the start
    // becomes -10 and the turn covers 20 degrees, not 340. turnAngle_ can therefore be negative or
    // exceed 360.
    if (std::abs(target - (z + 360)) < std::abs(target - z)) z += 360;
    else if (std::abs(target - (z - 360)) < std::abs(target - z)) z -= 360;
    const int32_t distance = AngleDistance(target, turnStartAngle_);
    const double speed = 0.01 * outfit_.GetInt(fOutfitModelTurnSpeed);
    // past its end the curve swings back, and a long frame must not keep the turn from ending
    const double t = distance > 0 ? std::min(1.0, turnTimer_ * speed / (5.0 * distance)) : 1.0;
    static const TEaseFunction ease = GetEaseFunction(FindEaseIndex("SineInOut"));
    turnAngle_ = static_cast<int32_t>(z + (target - z) * (ease ? ease(t) : t));
    // Within 4 degrees the turn counts as done.
    if (std::abs(target - turnAngle_) > 4) return;
  } else {
    if (turnTargetFrame_ == -1) return;
    if (currentAnimation_ && animations && animations->GetCurrentIndex(currentAnimation_) != turnTargetFrame_) return;
  }
  state_ = GetPoint(fCharacterDestination) == GetPoint(fCharacterPosition) ? csStanding : csWalking;
  turnTargetFrame_ = -1;
  UpdateState();
}

void TGCharacter::SetDirection(int32_t direction) {
  // Puts back the direction last applied, so that TurnTo turns from there even if the field
  // already holds the new value.
  SetInt(fCharacterDirection, lastDirection_, smChangedSilent);
  TurnTo(direction, false);
  UpdateState();
}

void TGCharacter::ChooseRandomIdleTime() {
  const TQelObjRef outfit = GetLink(fCharacterCurrentOutfit);
  int32_t max = outfit.GetInt(fOutfitRandomMaxTime);
  int32_t min = outfit.GetInt(fOutfitRandomMinTime);
  if (max <= 0) max = 30000;
  if (min <= 0) min = 10000;
  // The range must not be 0, as it is used as a modulus; equal limits give exactly min. The
  // defaults give 10000 to 29999.
  const int32_t range = max == min ? 1 : max - min;
  randomDelay_ = min + std::rand() % std::abs(range);
  idleTimer_ = 0;
}

// Idle time only adds up while no text, walk or animation other than standing is going on.
void TGCharacter::CheckIdle() {
  const int32_t mode = GetInt(fCharacterAnimState);
  TCharacterGameControl* control = context_.control;
  if (state_ == csWalking || (control && !control->IsTextIdle()) || (mode != eNoAnim && mode != eStandingAnim))
    idleTimer_ = 0;
  if (randomDelay_ < idleTimer_) {
    PlayRandomAnimation();
    ChooseRandomIdleTime();
  }
}

void TGCharacter::PlayRandomAnimation() {
  TQelObjList list;
  GetLink(fCharacterCurrentOutfit).GetLinkList(fOutfitRandomAnimations, kStoredOrder, list);
  const int32_t direction = GetStandingDirection();
  std::vector<TQuenvalineObject*> candidates;
  for (TQuenvalineObject* animation : list) {
    if (!animation) continue;
    // An animation with direction -1 fits every direction; others must match the standing
    // direction exactly.
    const int32_t own = animation->GetInt(fAnimationDirection);
    if (own == direction || own == -1) candidates.push_back(animation);
  }
  if (candidates.empty()) return;
  PlayAnimation(TQelObjRef(candidates[static_cast<size_t>(std::rand()) % candidates.size()]), eRandomAnim, false, -1);
}

void TGCharacter::FollowSpeech() {
  if (lipSyncFrames_.empty() || speechSoundId_ == -1) return;
  // Moves on by at most one key per call and holds the last one. A sound position of 1500 becomes
  // 1.5 and passes a key at 1.4. Without a sound interface the position is -1, so a key at time 0
  // or later is not reached.
  if (lipSyncIndex_ + 1 < lipSyncFrames_.size()) {
    TSceneGameControl* control = context_.scene;
    TSoundInterface* sound = control ? control->GetSoundInterface() : nullptr;
    const int position = sound ? sound->GetPositionOf(speechSoundId_) : -1;
    if (lipSyncFrames_[lipSyncIndex_ + 1].time <= static_cast<float>(position) * 0.001f) ++lipSyncIndex_;
  }
  TCharacterAnimations* animations = context_.animations;
  if (currentAnimation_ && animations)
    animations->ShowTalkingFrame(currentAnimation_, lipSyncFrames_[lipSyncIndex_].shape + 1);
}

bool TGCharacter::IsPlayingCharacterAnimation() const { return GetInt(fCharacterAnimState) == eCharacterAnim; }

TSize TGCharacter::GetCurrentFrameSize() const {
  TCharacterAnimations* animations = context_.animations;
  if (!currentAnimation_ || !animations || !animations->HasValidFrame(currentAnimation_)) return TSize();
  return animations->GetFrameSize(currentAnimation_);
}

void TGCharacter::StartTalking(const std::vector<TLipSyncKey>& frames, int32_t speechSoundId) {
  if (&frames != &lipSyncFrames_) lipSyncFrames_ = frames;
  speechSoundId_ = speechSoundId;
  // Must be reset before UpdateState, which already shows a mouth frame through FollowSpeech.
  lipSyncIndex_ = 0;
  state_ = csTalking;
  UpdateState();
}

void TGCharacter::StopTalking() {
  // A walk ordered while the text showed goes on when it ends.
  if (state_ == csTalking) state_ = csStanding;
  // On the current scene this also clears the mouth frames and the sound id, since handledState_
  // is still csTalking after a handled talk.
  UpdateState();
}
