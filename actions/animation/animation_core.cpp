// The animation core: building the kind, starting, stepping and the frame order.
#include "actions/animation/animation_core.h"

#include <cmath>
#include <cstdlib>

#include "actions/animation/animation_models.h"
#include "actions/animation/animation_services.h"
#include "actions/animation/frame_pictures.h"
#include "assets/pictures/pictureio.h"
#include "assets/pictures/preloadqueue.h"
#include "base/log.h"
#include "graphics/renderer.h"
#include "data/game/game_animations.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"

// Builds an animation from its data row and steps it through frames, loops and random waits. The
// constructor chooses one source: an outfit's model, a skeleton, or a list of sprite pictures.
// Start resets the active record; after that StepFrame compares the elapsed time, which callers
// add beforehand, with the current pause or the cycle's length. Sprites advance through
// SetFirstFrame and NextFrame, and all sources share ApplyLoopRule at the end of a cycle. Most
// run-time state lives in the active record, while the elapsed time and the current picture are
// members.
TPicturePreloadQueue* TAnimationServices::GetPreloadQueue() const {
  if (preloadQueue) return preloadQueue;
  return gRenderer ? gRenderer->GetPreloadQueue() : nullptr;
}

namespace {

constexpr double kSkeletonFrame = 0.03334;  // seconds of one skeleton frame, 30 a second

// Gives 5000 to 19999 milliseconds, both ends included.
int32_t RandomWait() { return rand() % 15000 + 5000; }

std::vector<TString> PathList(const TQelObjRef& object, int32_t field) {
  std::vector<TCharString> paths;
  object.GetPathList(field, paths);
  std::vector<TString> wide;
  for (const TCharString& path : paths) wide.push_back(path.ToWide());
  return wide;
}

}  // namespace

bool HasAnimationContent(const TQelObjRef& data) {
  return data.GetListCount(fAnimationSprites) > 0 || HasOutfitModel(data) || HasJsonModel(data);
}

TCAnimation::TCAnimation(const TAnimationServices& services, const TQelObjRef& active, const TQelObjRef& data)
    : TSAnimation(active), services_(services), data_(data) {
  // The order below sets the precedence. An outfit model returns at once, so if it cannot be
  // created the animation has neither model nor frames. A skeleton that fails to load falls back
  // to the sprite list instead.
  SetName(data_.GetName());
  const TQelObjRef parent = data_.GetParent();
  const bool outfit = parent.GetKey().tableId == eOutfits;
  if (HasOutfitModel(data_)) {
    BuildModel(parent);
    return;
  }
  if (HasJsonModel(data_)) BuildSkeleton(parent);
  if (!skeleton_) BuildFrames(outfit);
}

// The current picture points into the frame list, so it is cleared before the frames go. Models
// and skeletons belong to their services and are handed back, not deleted; the skeleton's
// animation is released first, while the skeleton is still held.
TCAnimation::~TCAnimation() {
  current_ = nullptr;
  frames_.clear();
  DeleteObject();
  if (model_)
    if (TAnimationModels* models = services_.models) models->Release(model_);
  if (skeleton_) {
    skeleton_->ReleaseAnimation(skeletonAnimationId_);
    if (TAnimationSkeletons* skeletons = services_.skeletons) skeletons->Release(skeleton_);
  }
}

void TCAnimation::BuildModel(const TQelObjRef& outfit) {
  modelPath_ = outfit.GetPath(fOutfitModel).GetFullPath();
  TAnimationModels* models = services_.models;
  if (!models) return;
  // The model is created once per path and found again by later animations of it. The second check
  // covers a creation that failed.
  if (!models->HasModel(modelPath_)) models->CreateForOutfit(modelPath_, outfit, PathList(outfit, fOutfitModelTextures));
  if (!models->HasModel(modelPath_)) return;
  SetModel(models->GetInstance(modelPath_, data_.GetInt(fAnimationModelAnimIndex)));
  if (!model_) return;
  modelFrame_ = 0;
  // The effective rate is written back to the data row, not to the active record, and not
  // silently. StepFrame later reads this value to get the cycle's duration.
  data_.SetInt(fAnimationModelAnimSpeed, model_->GetEffectiveRate(data_.GetInt(fAnimationModelAnimSpeed)), smChanged);
}

void TCAnimation::BuildSkeleton(const TQelObjRef& parent) {
  TAnimationSkeletons* skeletons = services_.skeletons;
  if (!skeletons) return;
  const TString name = data_.GetString(fAnimationModelName);
  // An object names one model file, so its skeleton is looked up by path. An outfit may have
  // several files, so its skeleton is looked up by the outfit's id and the animation's own file is
  // named when it is played.
  if (parent.GetKey().tableId == eObjects) {
    modelPath_ = parent.GetPath(fObjectModel).GetFullPath();
    skeleton_ = skeletons->LoadByPath(modelPath_);
    if (skeleton_) skeletonAnimationId_ = skeleton_->PlayByName(ToUTF8(name), true);
    return;
  }
  skeleton_ = skeletons->LoadById(parent.GetKey().objectId, PathList(parent, fOutfitModelFiles));
  if (skeleton_)
    skeletonAnimationId_ = skeleton_->Play(ToUTF8(data_.GetPath(fAnimationModelFile).GetFullPathInFormat(1)), ToUTF8(name), true);
}

void TCAnimation::BuildFrames(bool wantHitMask) {
  std::vector<TSprite> sprites;
  data_.GetSpriteList(fAnimationSprites, sprites);
  frames_.reserve(sprites.size());
  for (const TSprite& sprite : sprites) frames_.push_back(std::make_unique<TPictureIO>(sprite, wantHitMask));
}

void TCAnimation::SetModel(TAnimationModel* model) {
  model_ = model;
  if (model_) modelPicture_ = model_->GetPicture();
}

// The sprite index of -1 marks "not begun": the next step picks the first frame without waiting
// for a pause. No picture is current until then.
void TCAnimation::Start(bool reverse, float size) {
  int32_t loops = data_.GetInt(fAnimationNumberOfLoops);
  if (loops < 0) {
    if (gLogLevel >= kLogWarning)
      LogMessage(kLogWarning, L"Animation \"%s\" (data id: %d) has an invalid number of loops (%d).",
                 data_.GetName().ToWide().c_str(), data_.GetKey().objectId, loops);
    loops = 0;
  }
  SetInt(fAnimationLoops, loops, smChangedSilent);
  // The two reversals cancel out: a reverse start of an animation whose replay mode is already
  // reverse plays forward.
  SetBool(fPlayOppositeDirection, reverse != (data_.GetInt(fAnimationReplay) == eReplayReverse), smChangedSilent);
  SetPoint(fAnimationCurrentPosition, data_.GetPoint(fAnimationPosition), smChangedSilent);
  SetFloat(fAnimationSize, size, smChangedSilent);
  SetInt(fAnimationCurrentSpriteIndex, -1, smChangedSilent);
  current_ = nullptr;
  stopped_ = 0;
  SetBool(fAnimationActive, true, smChangedSilent);
  if (IsLoopRandom()) StartRandomWait();
  else SetBool(fAnimationWaiting, false, smChangedSilent);
  SetInt(fFrameCount, 0, smChangedSilent);
  // First and last frame count from 1 while the sprite index counts from 0. With 8 frames the
  // range is 1 to 8 and the indexes are 0 to 7.
  SetInt(fAnimationFirstFrame, 1, smChangedSilent);
  SetInt(fAnimationLastFrame, static_cast<int32_t>(frames_.size()), smChangedSilent);
  // A model whose animation is already selected keeps its elapsed time, so a second start does not
  // reset its time in the cycle.
  if (model_ && model_->IsAnimationSelected()) return;
  elapsed_ = 0;
  if (model_) model_->SelectAnimation();
}

void TCAnimation::StartRandomWait() {
  SetInt(fAnimationWaitingTime, RandomWait(), smChangedSilent);
  SetBool(fAnimationWaiting, true, smChangedSilent);
}

// On the last cycle in a fixed order a frame that has been shown is not needed again. Random order
// may return to it, and earlier cycles will. StepSprite dereferences the current picture when this
// returns true, so an override must also return false without one.
bool TCAnimation::ReleasesFrameOnAdvance() {
  return current_ && GetLoops() == 1 && GetCurrentSpriteIndex() != -1 && !IsRandomOrder();
}

int32_t TCAnimation::GetLoops() { return GetInt(fAnimationLoops); }

// A frame's own pause of -1 means "use the animation's". An index outside the frames, such as -1
// before the first step, gets the animation's pause as well.
int32_t TCAnimation::PauseOf(int32_t index) const {
  if (data_.GetBool(fAnimationUseIndividualPause) && index >= 0 && index < static_cast<int32_t>(frames_.size())) {
    const int32_t own = frames_[index]->GetPause();
    if (own != -1) return own;
  }
  return data_.GetInt(fAnimationPause);
}

void TCAnimation::StepFrame(bool force) {
  if (!GetBool(fAnimationActive)) return;
  // The wait shares the elapsed counter with the frames. It shows no picture until its time is
  // reached, then the counter restarts at 0 so that the wait does not count towards the first
  // frame.
  if (IsLoopRandom() && CanWaitRandomly() && IsWaiting()) {
    if (elapsed_ < GetInt(fAnimationWaitingTime)) {
      current_ = nullptr;
      return;
    }
    SetBool(fAnimationWaiting, false, smChangedSilent);
    elapsed_ = 0;
  }
  if (model_) {
    // The comparison is strict: a cycle whose elapsed time exactly equals its duration runs on
    // until a later step.
    if (model_->GetAnimationDuration(data_.GetInt(fAnimationModelAnimSpeed)) < elapsed_) EndModelCycle();
  } else if (skeleton_) {
    const float total = GetPausedDuration(skeleton_->GetPlayDuration(skeletonAnimationId_));
    if (total < GetBonesTimeForElapsed(elapsed_ * 0.001f)) EndModelCycle();
  } else {
    // Sprites return here because SetFirstFrame and NextFrame already call OnFrame. Models and
    // skeletons have no such change of picture, so they call it at each step below, including the
    // step that ends the animation.
    StepSprite(force);
    return;
  }
  OnFrame();
}

void TCAnimation::StepSprite(bool force) {
  const int32_t index = GetCurrentSpriteIndex();
  const int32_t pause = PauseOf(index);
  // A negative pause holds the frame until it is forced on or the range changes. The range tests
  // react at once: if the first frame is raised to 5 while index 2 shows in forward order, the
  // step goes to 3, which is still below 4, so the cycle ends and an endless animation restarts at
  // index 4.
  const bool due = index == -1 || (pause >= 0 && elapsed_ >= pause) || force ||
                   index < GetInt(fAnimationFirstFrame) - 1 || index >= GetInt(fAnimationLastFrame);
  if (!due) return;
  // Read before the frame changes, because OnFrame runs inside the change and an override could
  // write the record. The texture is also released before the index moves, while the current
  // picture is still the old frame.
  const int32_t loops = GetLoops();
  if (ReleasesFrameOnAdvance()) ReleaseFrameTexture(*current_);
  elapsed_ = 0;
  if (index == -1) SetFirstFrame();
  else NextFrame();
  // A range that selects no frame (or no frames at all) ends its cycle, so that the animation
  // still ends and its end action runs.
  if (IsAtEnd() || GetCurrentSpriteIndex() == -1) ApplyLoopRule(loops);
  // Read again because the loop rule may have moved the index. An animation that has just ended or
  // gone into a random wait has no current picture.
  const int32_t shown = GetCurrentSpriteIndex();
  current_ = GetBool(fAnimationActive) && shown >= 0 && shown < static_cast<int32_t>(frames_.size()) ? frames_[shown].get()
                                                                                                       : nullptr;
}

void TCAnimation::EndModelCycle() {
  const int32_t loops = GetLoops();
  elapsed_ = 0;
  ApplyLoopRule(loops);
}

// With 3 loops the count goes to 2, then 1, and the third end clears the active flag and leaves 0.
// A count of 0 on entry is endless and is not lowered. The restart comes before the count is
// written, so OnFrame still sees the old count there.
void TCAnimation::ApplyLoopRule(int32_t loops) {
  if (loops == 1) {
    SetBool(fAnimationActive, false, smChangedSilent);
  } else if (IsLoopRandom()) {
    SetInt(fAnimationCurrentSpriteIndex, -1, smChangedSilent);
    StartRandomWait();
  } else {
    SetFirstFrame();
  }
  if (loops != 0) SetInt(fAnimationLoops, loops - 1, smChangedSilent);
}

void TCAnimation::SetFirstFrame() {
  if (!model_) {
    const int32_t first = GetInt(fAnimationFirstFrame);
    const int32_t last = GetInt(fAnimationLastFrame);
    const int32_t lo = std::min(first, last);
    int32_t index;
    // A range of one frame or less is handled before the modulo, which would otherwise divide by
    // zero.
    if (IsRandomOrder()) {
      if (frames_.empty()) index = -1;
      else if (last <= first) index = lo - 1;
      else index = lo - 1 + rand() % (last - lo);
      SetInt(fFrameCount, 0, smChangedSilent);
    } else {
      // Both ends are turned from counting from 1 to counting from 0: for frames 1 to 8, forward
      // play begins at index 0 and opposite play at 7.
      index = GetBool(fPlayOppositeDirection) ? last - 1 : lo - 1;
    }
    SetInt(fAnimationCurrentSpriteIndex, index < 0 ? -1 : index, smChangedSilent);
  }
  OnFrame();
}

void TCAnimation::NextFrame() {
  if (!model_) {
    const int32_t current = GetCurrentSpriteIndex();
    int32_t index;
    if (IsRandomOrder()) {
      const int32_t first = GetInt(fAnimationFirstFrame);
      const int32_t last = GetInt(fAnimationLastFrame);
      const int32_t base = std::min(first, last) - 1;
      const int32_t span = last - std::min(first, last);
      index = base;
      // Draws again until the frame differs from the current one, so no frame follows itself. The
      // loop can end because a span of 1 or more gives at least two choices; a single-frame range
      // skips it and keeps that frame.
      if (span >= 1)
        do index = base + rand() % (span + 1);
        while (index == current);
      SetInt(fFrameCount, GetInt(fFrameCount) + 1, smChangedSilent);
    } else {
      // The index may step one past either end. It is stored like that on purpose of the end test,
      // which StepSprite makes right after this call.
      index = GetBool(fPlayOppositeDirection) ? current - 1 : current + 1;
    }
    SetInt(fAnimationCurrentSpriteIndex, index, smChangedSilent);
  }
  OnFrame();
}

// For frames 1 to 8, forward play ends at index 8 and opposite play at -1. Random order has no
// last index, so it counts advances: the first frame counts 0 and the eighth advance ends the
// cycle, after eight frames were shown.
bool TCAnimation::IsAtEnd() {
  const int32_t first = GetInt(fAnimationFirstFrame);
  const int32_t last = GetInt(fAnimationLastFrame);
  const int32_t lo = std::min(first, last);
  if (IsRandomOrder()) return GetInt(fFrameCount) == last - lo + 1;
  const int32_t index = GetCurrentSpriteIndex();
  return index >= last || index < lo - 1;
}

TPoint TCAnimation::GetCurrentFramePosition() {
  if (!current_) return TPoint(0, 0);
  // The frame is loaded before its position, mirroring and width are read.
  EnsureFrameLoaded(*current_);
  const TPoint centre = model_ ? model_->GetReferencePoint() : data_.GetPoint(fAnimationCenter);
  const TPoint& p = current_->GetPosition();
  // A mirrored frame is flipped about the centre. With centre 50, position 20 and width 40 the
  // plain offset is -30, covering -30 to 10, and the mirrored one is -10, covering -10 to 30.
  TPoint offset = current_->IsMirrored() ? TPoint(centre.x - p.x - current_->GetWidth(), p.y - centre.y)
                                       : TPoint(p.x - centre.x, p.y - centre.y);
  const float size = GetFloat(fAnimationSize);
  if (size != 100.0f) {
    const float factor = size * 0.01f;
    auto scale = [factor](int32_t v) {
      // Rounds halves away from zero, so that offsets on both sides of the centre scale alike: at
      // size 50, 5 becomes 3 and -5 becomes -3. Only the offset is scaled, not the position added
      // afterwards.
      const double scaled = static_cast<double>(static_cast<float>(v) * factor) + (v < 0 ? -0.5 : 0.5);
      return static_cast<int32_t>(std::trunc(scaled));
    };
    offset = TPoint(scale(offset.x), scale(offset.y));
  }
  return offset + GetPoint(fAnimationCurrentPosition);
}

// Adds up one pause for each whole skeleton frame in t. For t = 0.11 and pauses of 100 and -1,
// three frames fit: 0.1 + 0.03334 + 0.03334 = 0.16668 seconds. Entries of -1 and frames past the
// end of the list take the normal frame length. Zero length gives 0.01, and without a pause list t
// is returned unchanged.
float TCAnimation::GetPausedDuration(float t) {
  if (t == 0.0f) return 0.01f;
  std::vector<int32_t> pauses;
  data_.GetIntList(fAnimationPauses, pauses);
  if (pauses.empty()) return t;
  float remaining = static_cast<float>(t - kSkeletonFrame);
  float sum = 0.0f;
  for (size_t i = 0; remaining >= 0.0f; ++i) {
    sum = i < pauses.size() && pauses[i] != -1 ? sum + pauses[i] * 0.001f : static_cast<float>(sum + kSkeletonFrame);
    const float next = static_cast<float>(remaining - kSkeletonFrame);
    if (next == remaining) break;  // a length too large for a float to count down
    remaining = next;
  }
  return sum;
}

// Takes the pauses off the elapsed time one by one and adds one skeleton frame for each that has
// fully passed. With pauses of 100 and -1, 0.15 seconds leaves 0.05, then 0.01666, which is less
// than a frame, so the result is 0.06668.
float TCAnimation::GetBonesTimeForElapsed(float elapsedSeconds) {
  std::vector<int32_t> pauses;
  data_.GetIntList(fAnimationPauses, pauses);
  if (pauses.empty()) return elapsedSeconds;
  float remaining = elapsedSeconds;
  float result = 0.0f;
  for (size_t i = 0;; ++i) {
    const float next = i < pauses.size() && pauses[i] != -1 ? remaining - pauses[i] * 0.001f
                                                            : static_cast<float>(remaining - kSkeletonFrame);
    if (next < 0.0f) break;
    // Tested only past the list, because a listed pause of 0 also leaves the remaining time
    // unchanged and must still move on by a frame.
    if (i >= pauses.size() && next == remaining) break;  // too large for a float to count down
    remaining = next;
    result = static_cast<float>(result + kSkeletonFrame);
  }
  return result;
}

int32_t TCAnimation::GetFrameCount() {
  // Skeletons report their length in seconds, which is turned into frames at 30 a second and cut
  // to a whole number: 0.99 seconds gives 29.
  if (skeleton_) return static_cast<int32_t>(skeleton_->GetPlayDuration(skeletonAnimationId_) * 30);
  if (model_) return model_->GetFrameCount();
  return static_cast<int32_t>(frames_.size());
}

// An index outside the model's frames, or a call without a model, selects frame 0.
void TCAnimation::SetModelFrame(int32_t index) {
  modelFrame_ = model_ && index >= 0 && index < model_->GetFrameCount() ? index : 0;
}

int32_t TCAnimation::GetCurrentPause() { return PauseOf(GetCurrentSpriteIndex()); }

float TCAnimation::GetFrameProgress() {
  const int32_t pause = GetCurrentPause();
  // A pause of 0 would divide by zero. A negative pause, which holds the frame, gives 1 through
  // the next test, since the elapsed time is above it.
  if (pause == 0) return 0.0f;
  if (elapsed_ > pause) return 1.0f;
  return static_cast<float>(elapsed_) / pause;
}

void TCAnimation::PreloadFrames() {
  for (auto& frame : frames_) EnsureFrameLoaded(*frame);
}

void TCAnimation::ReleaseFrames() {
  for (auto& frame : frames_) ReleaseFrameTexture(*frame);
}

void TCAnimation::QueueFramesForPreload(bool lowPriority) {
  TPicturePreloadQueue* queue = services_.GetPreloadQueue();
  if (!queue) return;
  for (size_t i = 0; i < frames_.size(); ++i) {
    // The priority is set before the picture is queued. The queue gets plain pointers; the
    // pictures stay owned by the frame list.
    frames_[i]->SetPreloadPriority(lowPriority ? 999 : static_cast<int32_t>(i));
    queue->Enqueue(frames_[i].get());
  }
}

void TCAnimation::SetPositionAndScale(const TPoint& position, float scale) {
  SetPoint(fAnimationCurrentPosition, position, smChangedSilent);
  if (scale != -1.0f) SetFloat(fAnimationSize, scale, smChangedSilent);
}

// The stored index alone is not enough: it is -1 before the first step and can lie outside the
// frames. Models are refused because they keep their own frame number.
bool TCAnimation::HasValidFrame() const {
  const int32_t index = GetCurrentSpriteIndex();
  return !model_ && index >= 0 && index < static_cast<int32_t>(frames_.size());
}

int32_t TCAnimation::GetCurrentSpriteIndex() const { return GetInt(fAnimationCurrentSpriteIndex); }
int32_t TCAnimation::GetCurrentIndex() const { return model_ ? modelFrame_ : GetCurrentSpriteIndex(); }
bool TCAnimation::IsLoopRandom() const { return data_.GetBool(fAnimationLoopRandom); }
bool TCAnimation::IsRandomOrder() const { return data_.GetInt(fAnimationReplay) == eReplayRandom; }
bool TCAnimation::IsInactive() const { return !GetBool(fAnimationActive); }
bool TCAnimation::IsWaiting() const { return GetBool(fAnimationWaiting); }
// A finished animation also has 0 loops left, so this means endless only while the animation is
// active.
bool TCAnimation::IsEndless() const { return GetInt(fAnimationLoops) == 0; }
bool TCAnimation::IsMoving() const { return data_.GetBool(fAnimationMove); }
