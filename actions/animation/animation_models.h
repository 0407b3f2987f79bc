// What animations need of 3D models and skeletons; the visual assets hand the two stores to the
// running animations (TAnimationServices).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "base/tstring.h"

struct TMatrix3;
class TPictureIO;
class TQelObjRef;

/// One instance of a 3D model playing one of its animations.
class TAnimationModel {
public:
  /// Its animator already plays the instance's selected animation.
  virtual bool IsAnimationSelected() = 0;
  virtual void SelectAnimation() = 0;
  virtual void Update(int32_t directionDegrees) = 0;
  /// The frame index the model shows at the time.
  virtual int32_t Evaluate(int32_t timeMs, int32_t rate) = 0;
  virtual int32_t GetFrameCount() = 0;
  virtual int32_t GetCurrentFrame() = 0;
  virtual int32_t GetPreviousFrame() = 0;
  /// Milliseconds of the animation at a rate (above 0), else at its own rate.
  virtual int32_t GetAnimationDuration(int32_t rate) = 0;
  /// The rate playing at the requested one means: it when above 0, else the animation's own
  /// ticks per second, 15 when that is 0.
  virtual int32_t GetEffectiveRate(int32_t requested) = 0;
  virtual TPoint GetReferencePoint() = 0;
  /// The picture the model renders into; not owned.
  virtual TPictureIO* GetPicture() = 0;
  /// The screen rectangle of the model drawn at the frame's position and size.
  virtual TRect ProjectToRect(const TRect& frame) = 0;

protected:
  ~TAnimationModel() = default;
};

/// The one model cache, keyed by the model's full path.
class TAnimationModels {
public:
  virtual bool HasModel(const TString& path) = 0;
  /// Loads the outfit's model under the path with its texture paths.
  virtual void CreateForOutfit(const TString& path, const TQelObjRef& outfit,
                               const std::vector<TString>& texturePaths) = 0;
  /// Null when the model has no such animation.
  virtual TAnimationModel* GetInstance(const TString& path, int32_t animationIndex) = 0;
  /// Drops a cached model whose textures do not match its file.
  virtual void Validate(const TString& path) = 0;
  virtual void Release(TAnimationModel* instance) = 0;

protected:
  ~TAnimationModels() = default;
};

/// A skeleton that plays animations by id.
class TAnimationSkeleton {
public:
  /// An animation of a file inside an outfit's skeleton; -1 when there is none.
  virtual int32_t Play(const std::string& file, const std::string& name, bool loop) = 0;
  virtual int32_t PlayByName(const std::string& name, bool loop) = 0;
  /// Seconds.
  virtual float GetPlayDuration(int32_t animationId) = 0;
  virtual float GetTime(int32_t animationId) = 0;
  virtual void SetTime(int32_t animationId, bool resetPose, float seconds) = 0;
  virtual void SetPosition(int32_t animationId, float x, float y) = 0;
  virtual void SetScale(int32_t animationId, float x, float y) = 0;
  virtual void Draw(int32_t animationId, const TMatrix3& transform, float red, float green, float blue,
                    float alpha) = 0;
  virtual TRect GetRect(int32_t animationId) = 0;
  virtual void ReleaseAnimation(int32_t animationId) = 0;
  /// Hangs the named attachment in the named slot.
  virtual void SetAttachment(const std::string& slot, const std::string& attachment) = 0;

protected:
  ~TAnimationSkeleton() = default;
};

/// Shared skeletons with counted users.
class TAnimationSkeletons {
public:
  /// Null when the file cannot be loaded.
  virtual TAnimationSkeleton* LoadByPath(const TString& path) = 0;
  virtual TAnimationSkeleton* LoadById(int32_t outfitId, const std::vector<TString>& files) = 0;
  virtual void Release(TAnimationSkeleton* skeleton) = 0;

protected:
  ~TAnimationSkeletons() = default;
};
