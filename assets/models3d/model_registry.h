// The game's loaded 3D models by path, and the counted handles through which animations show
// one scene animation of a model.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "base/geometry.h"
#include "base/tstring.h"

class TFramebuffer;
class TModel3D;
class TPictureIO;
class TQelObjRef;

class TModel3DAnimation {
public:
  explicit TModel3DAnimation(TModel3D* model);

  void Update(int32_t direction);
  /// Draws the model at the time (0 for an invalid index); the frame fields follow.
  void Draw(int32_t timeMs, uint32_t* frame, double rate);
  void DrawKeepFrame(int32_t timeMs, double rate);
  void Select();
  bool IsCurrent() const;
  /// Milliseconds at speed (above 0), else at the stored rate, 15 when that is 0.
  int64_t GetAnimationDuration(double speed) const;
  double GetTicksPerSecond(double speed) const;
  /// The length in ticks.
  int64_t GetDuration() const { return static_cast<int64_t>(duration_); }
  TRect ProjectToRect(const TRect& rect);
  std::pair<int, int> ProjectOrigin() const;
  bool IsTransparentAt(const TPoint& point, const TRect& rect) const;
  int AddRef() { return ++references_; }
  int Release() { return --references_; }

  TPictureIO* GetPicture() const { return picture_; }
  TFramebuffer* GetFramebuffer() const { return framebuffer_; }
  int32_t GetIndex() const { return index_; }
  int32_t GetFrame() const { return frame_; }
  int32_t GetPreviousFrame() const { return previousFrame_; }
  double GetStoredTicksPerSecond() const { return ticksPerSecond_; }
  double GetStoredDuration() const { return duration_; }
  int GetReferences() const { return references_; }
  const TString& GetName() const { return name_; }
  TString GetModelPath() const { return modelPath_; }
  TModel3D* GetModel() const { return model_; }

  void SetPicture(TPictureIO* picture) { picture_ = picture; }
  void SetFramebuffer(TFramebuffer* framebuffer) { framebuffer_ = framebuffer; }
  void SetIndex(int32_t index) { index_ = index; }
  void SetDuration(double ticks) { duration_ = ticks; }
  void SetTicksPerSecond(double rate) { ticksPerSecond_ = rate; }
  void SetName(const TString& name) { name_ = name; }
  void SetModelPath(const TString& path) { modelPath_ = path; }

private:
  TPictureIO* picture_ = nullptr;
  TFramebuffer* framebuffer_ = nullptr;
  int32_t index_ = -1;
  double duration_ = 0;
  int references_ = 0;
  int32_t frame_ = 0;
  int32_t previousFrame_ = 0;
  double ticksPerSecond_ = 15.0;
  TString name_;
  TString modelPath_;
  TModel3D* model_;
};

/// One per game; a model whose handles are still held when it is removed lives on, out of the
/// map, until the last one is released.
class TModel3DRegistry {
public:
  static TModel3DRegistry& GetInstance();
  /// Deletes every model without held handles and starts afresh.
  static void DestroyAll();

  /// The registered model, else a newly loaded one; null when loading fails.
  TModel3D* Load(const TString& path, const TQelObjRef& outfit, bool reload);
  void Remove(const TString& path);
  /// False for an unknown or ready model; a model that fails is removed.
  bool Prepare(const TString& path);
  TModel3DAnimation* GetAnimation(const TString& path, int32_t index);
  void ReleaseAnimation(TModel3DAnimation* handle);
  bool Contains(const TString& path) const { return models_.contains(path); }
  void AddRef(const TString& path);
  void Release(const TString& path);
  void ReleaseAll();

private:
  std::map<TString, std::unique_ptr<TModel3D>> models_;
};
