// A skeletal animation file (or an outfit's list of them) that plays animations by id: the
// interface the running animations use, and the bookkeeping of ids and times all share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/geometry.h"
#include "base/tstring.h"

struct TMatrix3;

class BonesSystem {
public:
  virtual ~BonesSystem() = default;

  virtual void Load(const std::vector<TString>& names) = 0;
  /// One file given in memory; without atlas bytes a packed game's file may carry its atlas.
  virtual void LoadFromMemory(const TString& name, const TString& directory, const char* skeleton,
                              size_t skeletonSize, const char* atlas, size_t atlasSize) = 0;
  virtual std::vector<std::string> GetAnimationNames(int32_t file) = 0;
  /// (file x 1000 + animation index, name) over every file.
  virtual std::vector<std::pair<int32_t, std::string>> GetAllAnimations() = 0;
  virtual TRect GetBounds(int32_t id) = 0;
  /// Seconds of an animation of the current skeleton's data by index.
  virtual float GetAnimationDuration(int32_t index) = 0;
  virtual float GetPlayDuration(int32_t id) = 0;
  /// -1 when the file or the animation is not there.
  virtual int32_t Play(const std::string& file, const std::string& name, bool loop) = 0;
  virtual int32_t PlayByName(const std::string& name, bool loop) = 0;
  virtual void SetTime(int32_t id, bool resetPose, float seconds) = 0;
  /// Poses the current skeleton on top of what the last SetTime applied.
  virtual void MixTime(int32_t id, float seconds) = 0;
  virtual void AdvanceTime(int32_t id, float seconds) = 0;
  /// Colour channels and alpha 0..1.
  virtual void Draw(int32_t id, const TMatrix3& transform, float red, float green, float blue, float alpha) = 0;
  virtual void SetSkin(const std::string&) {}
  virtual void SetAttachment(const std::string&, const std::string&) {}
  virtual void SetPosition(int32_t id, float x, float y) = 0;
  virtual void SetScale(int32_t id, float scaleX, float scaleY) = 0;
  /// Reads one file's pair of texts; false when the skeleton cannot be read.
  virtual bool LoadSkeleton(const char* skeleton, size_t skeletonSize, const char* atlas, size_t atlasSize) = 0;

  /// 0 for an id not handed out.
  float GetTime(int32_t id) const;
  /// The next Play may hand the id out again.
  void ReleaseAnimation(int32_t id);
  const std::vector<TString>& GetFileNames() const { return fileNames; }

  /// Without "#" suffixes once loaded, '/' separators.
  std::vector<TString> fileNames;
  /// Users of the store entry beyond the first.
  int32_t userCount = 0;
  /// Bit i set: id i is free.
  std::vector<bool> freeIds;
  /// Seconds, per id.
  std::vector<float> times;
  float timeScale = 1.0f;
  /// The id whose time was last set; another id resets the pose first.
  int32_t lastId = 0;
  /// Index into fileNames, per id.
  std::vector<int32_t> idFile;

protected:
  bool IsId(int32_t id) const { return id >= 0 && static_cast<size_t>(id) < times.size(); }
  /// The first free id, or -1.
  int32_t FindFreeId() const;
};
