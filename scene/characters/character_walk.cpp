// A running character's walk: the frame update, the start of a walk, the step of each frame,
// the arrival, following and walking to another character.
#include "scene/characters/character.h"

#include "base/planegeometry.h"
#include "data/game/game_fields.h"
#include "ecs/entity_registry.h"
#include "scene/action_starter.h"
#include "scene/characters/character_host.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Moves a character along its way system, frame by frame, and ends the walk. WalkTo plans the
// route and sets the state, Update calls UpdateMovement for each step, and ArriveAtDestination or
// one of the distance checks finishes it. A turn comes before walking: while the state is
// csTurning, UpdateMovement only continues the turn. The position lives in floatX_ and floatY_
// with fractions and in position_ as whole pixels, and both must agree whenever the character is
// placed anew.
const TPoint kNoPosition(-1, -1);

// One point shared by all characters, overwritten by each walk that finds no route.
TPoint gLastUnreachablePoint(-1, -1);

int32_t TruncateToInt(float value) { return static_cast<int32_t>(value); }

}  // namespace

TPoint GetLastUnreachablePoint() { return gLastUnreachablePoint; }
void SetLastUnreachablePoint(TPoint point) { gLastUnreachablePoint = point; }

TGCharacter* TGCharacter::RunningCharacter(const TQelObjRef& character) const {
  return context_.characters ? context_.characters->FindRunning(character) : nullptr;
}

void TGCharacter::EndWalk() {
  if (state_ == csWalking) {
    state_ = csStanding;
    SetInt(fCharacterState, csStanding, smChangedSilent);
  }
  // The destination falls back to the stored position, so the data no longer names a place to go.
  SetPoint(fCharacterDestination, GetPoint(fCharacterPosition), smChangedSilent);
  // While an arrival is pending the links stay, since they still tell what the character walked
  // to.
  if (arrivalPending_) return;
  ClearLink(fCharacterDestinationObject, false);
  ClearLink(fCharacterActionCharacter, false);
}

void TGCharacter::StopWalking() { EndWalk(); }

void TGCharacter::Update(int32_t frameMs) {
  UpdateWalkingSound();
  if (IsOnCurrentScene()) {
    // The timers stand still off the current scene, so a follower there does not renew its
    // destination in CheckFollow.
    followTimer_ += frameMs;
    walkTimer_ += frameMs;
    idleTimer_ += frameMs;
    turnTimer_ += frameMs;
    RefreshWalkingSound();
    if (GetInt(fCharacterAnimState) != eRandomAnim) CheckIdle();
    UpdateState();
    UpdateMovement();
  } else if (currentAnimation_) {
    ReleaseCurrent();
  }
  CheckActionCharacter();
  CheckFollow();
}

void TGCharacter::CheckActionCharacter() {
  const TQelObjRef target = GetLink(fCharacterActionCharacter);
  // A target with a fixed spot is left to ArriveAtDestination.
  if (target.IsNull() || target.GetPoint(fCharacterActionDestPosition) != kNoPosition) return;
  TCharacterGameControl* control = context_.control;
  TGCharacter* running = control ? RunningCharacter(target) : nullptr;
  // Nearness is asked of the target, so its picture width sets the reach.
  if (!running || !running->IsNear(*this, false)) return;
  control->RunDestinationInteraction(running->GetEntity());
  if (state_ != csTurning) EndWalk();
}

void TGCharacter::CheckFollow() {
  const TQelObjRef followed = GetLink(fCharacterFollowCharacter);
  if (followed.IsNull() || !(followed.GetLink(fCharacterScene) == GetLink(fCharacterScene))) return;
  if (IsNear(followed, true)) {
    EndWalk();
    const TQelObjRef action = GetLink(fCharacterFollowAction);
    if (!action.IsNull() && context_.actions) context_.actions->StartAction(action);
    followTimer_ = 0;
  } else if (followTimer_ >= 1000) {
    SetPoint(fCharacterDestination, followed.GetPoint(fCharacterPosition), smChanged);
    followTimer_ = 0;
  }
}

void TGCharacter::ReactToFollow() {
  const TQelObjRef followed = GetLink(fCharacterFollowCharacter);
  if (followed.IsNull()) {
    StopWalking();
    return;
  }
  // Following and walking to a character for an interaction exclude each other; WalkToCharacter
  // clears the follow link in turn.
  ClearLink(fCharacterActionCharacter, false);
  if (followed.GetLink(fCharacterScene) == GetLink(fCharacterScene))
    SetPoint(fCharacterDestination, followed.GetPoint(fCharacterPosition), smChanged);
  followTimer_ = 0;
}

void TGCharacter::WalkTo(const TPoint& requested, bool keepDestinationObject, bool noSearch, bool direct) {
  if (!keepDestinationObject) ClearLink(fCharacterDestinationObject, false);
  TPoint destination = requested;
  // Without a walkable area only way points can be reached, so the destination snaps to the
  // nearest one before it is compared with the position.
  if (!hasWalkableArea_) {
    const TQelObjRef nearest = waySystem_.NearestWayPoint(destination);
    if (!nearest.IsNull()) destination = nearest.GetPoint(fPointPosition);
    SetPoint(fCharacterDestination, destination, smChangedSilent);
  }
  if (destination == position_) {
    EndWalk();
    return;
  }
  if (direct) {
    if (waySystem_.FindDirectPath(position_, destination)) {
      // The route may end elsewhere than requested, so its own final point is stored.
      SetPoint(fCharacterDestination, waySystem_.GetFinalPoint(), smChangedSilent);
      TurnTo(waySystem_.GetDirectionToNextPoint(position_), false);
      // TurnTo may have begun a turn, and setting csWalking over it would cut the turn off.
      if (state_ != csTurning) state_ = csWalking;
      UpdateState();
      return;
    }
    // When the direct way fails, the character only faces the destination and stays where it is.
    const int32_t facing = GetVectorAngle(destination.x - position_.x, destination.y - position_.y);
    directionIndex_ = ChooseDirectionIndex(facing, 0);
    SetInt(fCharacterDirection, facing, smChangedSilent);
    SetPoint(fCharacterDestination, position_, smChangedSilent);
    EndWalk();
    return;
  }
  if (waySystem_.IsLineBlocked(position_, destination)) {
    const TQelObjRef target = waySystem_.NearestWayPoint(destination);
    // The search runs last, only if there is a way point to aim for and searching is allowed. On
    // failure the point is remembered and the walk ends on the spot.
    if (target.IsNull() || noSearch || !waySystem_.FindPath(target, position_, destination)) {
      gLastUnreachablePoint = destination;
      SetPoint(fCharacterDestination, position_, smChangedSilent);
      EndWalk();
      return;
    }
    SetPoint(fCharacterDestination, waySystem_.GetFinalPoint(), smChangedSilent);
  } else {
    waySystem_.SetDirectTarget(destination);
  }
  const int32_t direction = waySystem_.GetDirectionToNextPoint(position_);
  directionIndex_ = ChooseDirectionIndex(direction, 0);
  TurnTo(direction, false);
  if (state_ != csTurning) state_ = csWalking;
  UpdateState();
}

void TGCharacter::UpdateMovement() {
  if (state_ == csTurning) {
    ProgressTurn();
    return;
  }
  if (state_ != csWalking) return;
  // without an outfit there is no speed, rather than the handle's -1 walking it backwards
  float speed = outfit_.IsNull() ? 0.0f : static_cast<float>(outfit_.GetInt(fOutfitCharacterSpeed));
  bool timeBased = true;
  TCharacterAnimations* animations = context_.animations;
  if (currentAnimation_ && animations) {
    std::vector<float> steps;
    animations->GetAnimationData(currentAnimation_).GetFloatList(fAnimationWalkSteps, steps);
    const int32_t index = animations->GetCurrentIndex(currentAnimation_);
    auto within = [&](int32_t i) { return i >= 0 && i < static_cast<int32_t>(steps.size()); };
    // A sliding outfit moves on every update, with the current frame's value as speed. Otherwise
    // the character moves only when the animation frame changes, by the value of the frame it just
    // left.
    if (outfit_.GetBool(fOutfitSlideWalkAnimation)) {
      if (within(index)) speed = steps[index];
      walkFrameIndex_ = index;
    } else {
      if (walkFrameIndex_ == index) return;
      // Walk steps are distances per animation frame, so elapsed time counts only when the list is
      // empty.
      timeBased = steps.empty();
      if (within(walkFrameIndex_)) speed = steps[walkFrameIndex_];
      walkFrameIndex_ = index;
      if (speed == 0.0f) return;
    }
  }
  const float scale = GetFloat(fCharacterSize) * 0.01f;
  // With 20 ms, speed 150 and size 50 the step is 1.5; a walk step of 8 at the same size gives 4.
  const float step = timeBased ? static_cast<float>(walkTimer_) * 0.001f * speed * scale : speed * scale;
  // Reset only when a step is made, so the time of updates that returned early goes into the next
  // one.
  walkTimer_ = 0;
  int newDirection = -1;
  const bool arrived = waySystem_.Advance(floatX_, floatY_, newDirection, step);
  // The floats keep the fraction. Steps of 0.4 from 10 give 10, 10 and then 11; stepping from
  // whole pixels would never leave 10.
  SetPosition(TPoint(TruncateToInt(floatX_), TruncateToInt(floatY_)));
  StorePosition();
  if (!arrived) {
    if (newDirection != -1) TurnTo(newDirection, true);
  } else {
    ArriveAtDestination();
  }
  UpdateActionAreas();
}

void TGCharacter::ArriveAtDestination() {
  const TQelObjRef object = GetLink(fCharacterDestinationObject);
  TCharacterGameControl* control = context_.control;
  if (object.IsNull()) {
    const TQelObjRef target = GetLink(fCharacterActionCharacter);
    if (!target.IsNull() && target.GetPoint(fCharacterActionDestPosition) != kNoPosition && control) {
      TGCharacter* running = RunningCharacter(target);
      // Since the target has a fixed spot, IsNear holds only if this character stands exactly on
      // it.
      if (running && running->IsNear(*this, false)) control->RunDestinationInteraction(running->GetEntity());
    }
    EndWalk();
    return;
  }
  const int32_t direction = object.GetInt(fObjectDirection);
  if (direction != -1) TurnTo(direction, false);
  if (state_ == csWalking) {
    state_ = csStanding;
    SetInt(fCharacterState, csStanding, smChangedSilent);
  } else if (state_ == csTurning) {
    // Set before EndWalk, which would otherwise clear the object link while the character still
    // turns towards it.
    arrivalPending_ = true;
  }
  EndWalk();
  // During a turn the interaction is not run here.
  if (state_ != csStanding) return;
  if (control) control->OnCharacterReachedTarget(this, object);
  ClearLink(fCharacterDestinationObject, true);
}

// Distance is the sum of both axis differences, so 30 across and 40 down count as 70. Characters
// on different scenes are never near.
bool TGCharacter::IsNear(const TQelObjRef& other, bool forFollowing) const {
  if (other.IsNull() || !(GetLink(fCharacterScene) == other.GetLink(fCharacterScene))) return false;
  const TPoint theirs = other.GetPoint(fCharacterPosition);
  const int32_t distance = std::abs(position_.x - theirs.x) + std::abs(position_.y - theirs.y);
  // The reach is scaled by the average size of both: a reach of 80 with sizes 100 and 50 gives 60.
  if (forFollowing)
    return static_cast<int32_t>(static_cast<float>(GetInt(fCharacterFollowReachDistance)) * 0.005f *
                                (other.GetFloat(fCharacterSize) + GetFloat(fCharacterSize))) >= distance;
  const TPoint fixed = GetPoint(fCharacterActionDestPosition);
  if (fixed != kNoPosition) return fixed == theirs;
  TCharacterAnimations* animations = context_.animations;
  // Without a picture to measure, 50 is the limit; otherwise it is one and a half frame widths, 90
  // for a width of 60.
  if (!currentAnimation_ || !animations || !animations->HasValidFrame(currentAnimation_)) return distance <= 50;
  return distance <= static_cast<int32_t>(animations->GetFrameSize(currentAnimation_).GetWidth() * 1.5);
}

// Jumps to the end of the route instead of walking there. An object's direction is still taken on,
// but its interaction is not run here.
void TGCharacter::FinishWalk() {
  if (state_ != csWalking) return;
  SetPosition(waySystem_.GetFinalPoint());
  StorePosition();
  // Without this the next walk would start from the point where the old one was cut short.
  floatX_ = static_cast<float>(position_.x);
  floatY_ = static_cast<float>(position_.y);
  const TQelObjRef object = GetLink(fCharacterDestinationObject);
  if (!object.IsNull() && !arrivalPending_) {
    const int32_t direction = object.GetInt(fObjectDirection);
    if (direction != -1) TurnTo(direction, false);
    ClearLink(fCharacterDestinationObject, true);
  }
  EndWalk();
}
