// TCAnimation: the shared core of every shown animation (sprite frames, a 3D model or a
// skeleton) and the state machine that picks its current frame, loops and ends it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/geometry.h"
#include "base/tstring.h"
#include "data/game/game_animations.h"

class TAnimationModel;
class TAnimationSkeleton;
struct TAnimationServices;
class TPictureIO;

/// The base handle is the animation's active record (table 26); `data` is its row in table 9.
/// Writes to the active record are silent unless said otherwise. Times are whole milliseconds
/// of game time; random choices use the C library's rand. The services outlive it.
class TCAnimation : public TSAnimation {
public:
  TCAnimation(const TAnimationServices& services, const TQelObjRef& active, const TQelObjRef& data);
  virtual ~TCAnimation();
  TCAnimation(const TCAnimation&) = delete;
  TCAnimation& operator=(const TCAnimation&) = delete;

  /// Resets the run-time state and makes it run.
  virtual void Start(bool reverse, float size);
  /// Drop each frame's texture as the next one replaces it.
  virtual bool ReleasesFrameOnAdvance();
  /// Called at each frame change (each step for 3D models and skeletons).
  virtual void OnFrame() {}
  /// Loops still to play, 0 = endless.
  virtual int32_t GetLoops();
  virtual bool CanWaitRandomly() { return true; }

  /// One step of the state machine; force advances a sprite animation whatever its pause.
  void StepFrame(bool force);
  void SetFirstFrame();
  void NextFrame();
  bool IsAtEnd();

  /// Where the current frame is drawn; (0, 0) without a current picture.
  TPoint GetCurrentFramePosition();
  /// Seconds the skeleton animation of length t is shown, with its frames' own pauses.
  float GetPausedDuration(float t);
  /// The skeleton time, in whole 1/30 s frames, that a display time has reached.
  float GetBonesTimeForElapsed(float elapsedSeconds);
  int32_t GetFrameCount();
  void SetModelFrame(int32_t index);
  int32_t GetCurrentPause();
  /// 0..1 through the current frame's pause.
  float GetFrameProgress();

  void PreloadFrames();
  void ReleaseFrames();
  /// Priorities 0, 1, 2 ... in frame order, or 999 for every frame when low.
  void QueueFramesForPreload(bool lowPriority);

  TPictureIO* GetCurrentSprite() const { return current_; }
  TQelObjRef GetDataObject() const { return data_; }
  TAnimationModel* GetModel3D() const { return model_; }
  bool Is3D() const { return model_ != nullptr; }
  bool HasBones() const { return skeleton_ != nullptr; }
  /// Null without bones.
  TAnimationSkeleton* GetSkeleton() const { return skeleton_; }
  bool IsSpriteAnimation() const { return !model_ && !skeleton_; }
  bool HasValidFrame() const;
  int32_t GetCurrentSpriteIndex() const;
  int32_t GetCurrentIndex() const;
  int32_t GetModelFrame() const { return modelFrame_; }
  bool IsLoopRandom() const;
  bool IsRandomOrder() const;
  bool IsInactive() const;
  bool IsWaiting() const;
  bool IsEndless() const;
  bool IsMoving() const;
  bool IsPaused() const { return paused_ != 0; }
  bool IsStopped() const { return stopped_ != 0; }
  void SetPaused(bool on) { paused_ = on ? 1 : 0; }
  void SetElapsedSeconds(float seconds) { elapsed_ = static_cast<int32_t>(seconds * 1000); }
  void AddElapsed(float ms) { elapsed_ = static_cast<int32_t>(elapsed_ + ms); }
  int32_t GetElapsed() const { return elapsed_; }
  /// Takes the model's picture too when the model is not null.
  void SetModel(TAnimationModel* model);
  /// Unless scale is -1, also the size.
  void SetPositionAndScale(const TPoint& position, float scale);
  const std::vector<std::unique_ptr<TPictureIO>>& GetFrames() const { return frames_; }

protected:
  /// Applies the end of a cycle with the loops read before it.
  void ApplyLoopRule(int32_t loops);
  void StartRandomWait();
  /// The loaded frame's pause, or the animation's.
  int32_t PauseOf(int32_t index) const;

  const TAnimationServices& services_;
  TQelObjRef data_;
  std::vector<std::unique_ptr<TPictureIO>> frames_;
  TPictureIO* current_ = nullptr;       // not owned
  TPictureIO* modelPicture_ = nullptr;  // not owned
  TAnimationModel* model_ = nullptr;
  TAnimationSkeleton* skeleton_ = nullptr;
  int32_t skeletonAnimationId_ = -1;
  TString modelPath_;
  int32_t modelFrame_ = 0;
  int32_t elapsed_ = 0;
  uint8_t paused_ = 0;
  uint8_t stopped_ = 1;

private:
  void BuildModel(const TQelObjRef& outfit);
  void BuildSkeleton(const TQelObjRef& parent);
  void BuildFrames(bool wantHitMask);
  void StepSprite(bool force);
  void EndModelCycle();
};

/// The data object has sprites, an outfit's 3D model or a skeletal model.
bool HasAnimationContent(const TQelObjRef& data);
