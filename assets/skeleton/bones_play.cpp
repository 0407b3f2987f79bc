// Handing out animation ids, setting and mixing their times, and what the skeleton shows.
#include "assets/skeleton/bones_system_spine.h"

#include <algorithm>

#include "base/log.h"
#include "platform/spine/animation.h"
#include "platform/spine/animationstate.h"
#include "platform/spine/skeleton.h"
#include "platform/spine/skeletondata.h"

namespace {

constexpr float kEndMargin = 0.002f;  // seconds kept off the end, so a last frame is not the first
constexpr float kShortest = 0.001f;

void LogMissing(const wchar_t* format, const std::string& name) {
  if (gLogLevel >= kLogError) LogMessage(kLogError, format, FromUTF8(name).c_str());
}

// -1 when the data has no animation of that name.
int32_t AnimationIndex(const spine::SkeletonData& data, const std::string& name) {
  const auto& animations = data.getAnimations();
  for (size_t i = 0; i < animations.size(); ++i)
    if (animations[i]->getName() == name) return static_cast<int32_t>(i);
  return -1;
}

}  // namespace

spine::Skeleton* BonesSystem_Spine::SkeletonOf(int32_t id) const {
  if (!IsId(id)) return nullptr;
  const int32_t file = idFile[static_cast<size_t>(id)];
  return file >= 0 && static_cast<size_t>(file) < files.size() ? files[static_cast<size_t>(file)].skeleton.get()
                                                                : nullptr;
}

int32_t BonesSystem_Spine::Play(const std::string& file, const std::string& name, bool loop) {
  const TString wanted = FromUTF8(file).BeforeFirst(L'#');
  const auto found = std::find(fileNames.begin(), fileNames.end(), wanted);
  const size_t index = static_cast<size_t>(found - fileNames.begin());
  if (found == fileNames.end() || index >= files.size() || !files[index].skeleton) {
    LogMissing(L"File %s is not in container", file);
    return -1;
  }
  const int32_t animation = AnimationIndex(*files[index].data, name);
  if (animation < 0) {
    LogMissing(L"Animation %s is not in spine file", name);
    return -1;
  }
  return PlayFile(static_cast<int32_t>(index), animation, loop);
}

int32_t BonesSystem_Spine::PlayByName(const std::string& name, bool loop) {
  if (!currentSkeleton) return -1;
  const int32_t animation = AnimationIndex(currentSkeleton->getData(), name);
  if (animation < 0) return -1;
  // The current skeleton's file: the first that was read, unless another played since.
  for (size_t i = 0; i < files.size(); ++i)
    if (files[i].skeleton.get() == currentSkeleton) return PlayFile(static_cast<int32_t>(i), animation, loop);
  return -1;
}

int32_t BonesSystem_Spine::PlayFile(int32_t file, int32_t animationIndex, bool loop) {
  if (file < 0 || static_cast<size_t>(file) >= files.size() || !files[static_cast<size_t>(file)].skeleton) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"Id %d is not in container", file);
    return -1;
  }
  spine::Skeleton& skeleton = *files[static_cast<size_t>(file)].skeleton;
  currentSkeleton = &skeleton;
  const auto& animations = skeleton.getData().getAnimations();
  if (animationIndex < 0 || static_cast<size_t>(animationIndex) >= animations.size()) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"Animation %d is not in spine file", animationIndex);
    return -1;
  }
  spine::Animation* animation = animations[static_cast<size_t>(animationIndex)].get();
  int32_t id = FindFreeId();
  if (id < 0) {
    id = static_cast<int32_t>(states.size());
    stateData.push_back(std::make_unique<spine::AnimationStateData>(currentData));
    states.push_back(std::make_unique<spine::AnimationState>(stateData.back().get()));
    times.push_back(0.0f);
    freeIds.push_back(false);
    idFile.push_back(file);
  }
  const size_t at = static_cast<size_t>(id);
  skeleton.setToSetupPose();
  states[at]->setAnimation(0, animation, loop);
  times[at] = 0.0f;
  idFile[at] = file;
  freeIds[at] = false;
  return id;
}

void BonesSystem_Spine::Step(int32_t id, float delta) {
  spine::AnimationState& state = *states[static_cast<size_t>(id)];
  state.update(timeScale * delta);
  state.apply(*currentSkeleton);
}

void BonesSystem_Spine::SetTime(int32_t id, bool resetPose, float seconds) {
  spine::Skeleton* skeleton = SkeletonOf(id);
  if (!skeleton) return;
  currentSkeleton = skeleton;
  if (id != lastId || resetPose) {
    skeleton->setToSetupPose();
    lastId = id;
  }
  const size_t at = static_cast<size_t>(id);
  const float delta = seconds - times[at];
  times[at] = seconds;
  skeleton->setTime(seconds);
  Step(id, delta);
}

void BonesSystem_Spine::MixTime(int32_t id, float seconds) {
  spine::Skeleton* skeleton = SkeletonOf(id);
  if (!skeleton) return;
  if (skeleton != currentSkeleton) {
    if (gLogLevel >= kLogError)
      LogMessage(kLogError, L"Cannot mix in spine animation because it's not the same skeleton");
    return;
  }
  const size_t at = static_cast<size_t>(id);
  const float delta = seconds - times[at];
  times[at] = seconds;
  Step(id, delta);
}

void BonesSystem_Spine::AdvanceTime(int32_t id, float seconds) {
  spine::Skeleton* skeleton = SkeletonOf(id);
  if (!skeleton) return;
  currentSkeleton = skeleton;
  const size_t at = static_cast<size_t>(id);
  float delta = seconds;
  if (id == lastId) {
    skeleton->setTime(times[at]);
    delta = seconds - times[at];
  } else {
    skeleton->setToSetupPose();
    lastId = id;
    skeleton->setTime(0);
  }
  times[at] = seconds;
  Step(id, delta);
}

float BonesSystem_Spine::GetPlayDuration(int32_t id) {
  if (!IsId(id)) return kShortest;
  const spine::TrackEntry* entry = states[static_cast<size_t>(id)]->getCurrent(0);
  if (!entry) return kShortest;
  return std::max(entry->getAnimation()->getDuration() - kEndMargin, kShortest);
}

float BonesSystem_Spine::GetAnimationDuration(int32_t index) {
  if (!currentSkeleton) return 0.0f;
  const auto& animations = currentSkeleton->getData().getAnimations();
  if (index < 0 || static_cast<size_t>(index) >= animations.size()) return 0.0f;
  return animations[static_cast<size_t>(index)]->getDuration();
}

std::vector<std::string> BonesSystem_Spine::GetAnimationNames(int32_t file) {
  std::vector<std::string> names;
  if (file < 0 || static_cast<size_t>(file) >= files.size() || !files[static_cast<size_t>(file)].data) return names;
  for (const auto& animation : files[static_cast<size_t>(file)].data->getAnimations())
    names.push_back(animation->getName());
  return names;
}

std::vector<std::pair<int32_t, std::string>> BonesSystem_Spine::GetAllAnimations() {
  std::vector<std::pair<int32_t, std::string>> all;
  if (!currentSkeleton) return all;
  for (size_t f = 0; f < files.size(); ++f) {
    const std::vector<std::string> names = GetAnimationNames(static_cast<int32_t>(f));
    for (size_t i = 0; i < names.size(); ++i) all.emplace_back(static_cast<int32_t>(f * 1000 + i), names[i]);
  }
  return all;
}

void BonesSystem_Spine::SetSkin(const std::string& name) {
  if (currentSkeleton) currentSkeleton->setSkin(name);
}

void BonesSystem_Spine::SetAttachment(const std::string& slotName, const std::string& attachmentName) {
  if (!currentSkeleton) return;
  spine::Slot* slot = currentSkeleton->findSlot(slotName);
  if (!slot) return;
  slot->setAttachment(attachmentName.empty() ? nullptr
                                             : currentSkeleton->getAttachment(slot->getData().index, attachmentName));
}

void BonesSystem_Spine::SetPosition(int32_t id, float x, float y) {
  if (spine::Skeleton* skeleton = SkeletonOf(id)) skeleton->setPosition(x, y);
}

void BonesSystem_Spine::SetScale(int32_t id, float scaleX, float scaleY) {
  spine::Skeleton* skeleton = SkeletonOf(id);
  if (!skeleton || !skeleton->getRootBone()) return;
  skeleton->getRootBone()->scaleX = scaleX;
  skeleton->getRootBone()->scaleY = scaleY;
}
