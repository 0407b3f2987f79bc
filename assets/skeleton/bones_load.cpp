// Reading skeleton files, with their atlas beside them or, in a packed game, inside them.
#include "assets/skeleton/bones_system_spine.h"

#include <cstring>

#include "base/filename.h"
#include "base/log.h"
#include "base/membuffer.h"
#include "files/gamefiles.h"
#include "platform/spine/animationstate.h"
#include "platform/spine/atlas.h"
#include "platform/spine/skeleton.h"
#include "platform/spine/skeletondata.h"
#include "platform/spine/skeletonjson.h"

namespace {

constexpr char kAtlasSeparator = '\x01';

TString WithoutMemberSuffix(const TString& name) { return name.BeforeFirst(L'#'); }

void LogError(const std::string& text) {
  if (gLogLevel >= kLogError) LogMessage(kLogError, L"Error: %s", FromUTF8(text).c_str());
}

}  // namespace

bool ReadAtlasBeside(const TString& skeletonPath, TMemoryFile& atlas) {
  // A packed game's atlas is inside its skeleton's member, after a 0x01.
  if (IsPackedGame()) return false;
  wxFileName path(WithoutMemberSuffix(skeletonPath));
  path.SetExt(L"atlas");
  return wxFileName::FileExistsAt(path.GetFullPath()) && OpenFileData(atlas, path.GetFullPath()) &&
         atlas.GetSize() > 0;
}

BonesSystem_Spine::TFile::TFile() = default;
BonesSystem_Spine::TFile::~TFile() = default;
BonesSystem_Spine::TFile::TFile(TFile&&) noexcept = default;
BonesSystem_Spine::TFile& BonesSystem_Spine::TFile::operator=(TFile&&) noexcept = default;

BonesSystem_Spine::BonesSystem_Spine() = default;

BonesSystem_Spine::~BonesSystem_Spine() {
  states.clear();
  stateData.clear();
  files.clear();
}

void BonesSystem_Spine::Load(const std::vector<TString>& names) {
  fileNames = names;
  for (TString& name : fileNames) name.Replace(L"\\", L"/");
  for (const TString& name : fileNames) {
    loader.directory = wxFileName(name).GetPath() + L"/";
    TMemoryFile skeleton;
    if (!OpenFileData(skeleton, name) || skeleton.GetSize() <= 0) {
      if (gLogLevel >= kLogError) LogMessage(kLogError, L"spine: missing file %s", name.c_str());
      files.emplace_back();
      continue;
    }
    TMemoryFile atlas;
    const bool withAtlas = ReadAtlasBeside(name, atlas);
    LoadFileBytes(reinterpret_cast<const char*>(skeleton.GetData()), static_cast<size_t>(skeleton.GetSize()),
                  withAtlas ? reinterpret_cast<const char*>(atlas.GetData()) : nullptr,
                  withAtlas ? static_cast<size_t>(atlas.GetSize()) : 0);
  }
  FinishLoading();
}

void BonesSystem_Spine::LoadFromMemory(const TString& name, const TString& directory, const char* skeleton,
                                       size_t skeletonSize, const char* atlas, size_t atlasSize) {
  loader.directory = directory + L"/";
  fileNames.push_back(name);
  LoadFileBytes(skeleton, skeletonSize, atlas, atlasSize);
  FinishLoading();
}

void BonesSystem_Spine::LoadFileBytes(const char* bytes, size_t size, const char* atlas, size_t atlasSize) {
  if (!atlas && bytes && IsPackedGame()) {
    if (const void* separator = std::memchr(bytes, kAtlasSeparator, size)) {
      const size_t at = static_cast<size_t>(static_cast<const char*>(separator) - bytes);
      atlas = bytes + at + 1;
      atlasSize = size - at - 1;
      size = at;
    }
  }
  if (!LoadSkeleton(bytes, size, atlas, atlasSize)) files.emplace_back();
}

bool BonesSystem_Spine::LoadSkeleton(const char* skeleton, size_t skeletonSize, const char* atlasText,
                                     size_t atlasSize) {
  TFile file;
  std::unique_ptr<spine::SkeletonData> data;
  if (atlasText) {
    file.atlas = std::make_unique<spine::Atlas>(atlasText, atlasSize, ToUTF8(loader.directory));
    if (!file.atlas->getError().empty()) {
      LogError(file.atlas->getError());
      return false;
    }
    for (const auto& page : file.atlas->getPages())
      page->setRendererObject(MakeSpineRendererObject(SkeletonPicturePath(loader.directory, FromUTF8(page->name))),
                              DisposeSpineRendererObject);
    spine::SkeletonJson reader(file.atlas.get());
    file.data = reader.readSkeletonData(skeleton, skeletonSize);
    if (!file.data) LogError(reader.getError());
  } else {
    spine::SkeletonJson reader(&loader);
    file.data = reader.readSkeletonData(skeleton, skeletonSize);
    if (!file.data) LogError(reader.getError());
  }
  if (!file.data) return false;
  file.skeleton = std::make_unique<spine::Skeleton>(*file.data);
  if (!file.data->getSkins().empty()) file.skeleton->setSkin(file.data->getSkins().front().get());
  file.skeleton->setToSetupPose();
  file.skeleton->setPosition(0, 0);
  file.skeleton->updateWorldTransform();
  files.push_back(std::move(file));
  return true;
}

void BonesSystem_Spine::FinishLoading() {
  for (TString& name : fileNames) name = WithoutMemberSuffix(name);
  const int32_t first = FirstLoadedFile();
  currentSkeleton = first >= 0 ? files[static_cast<size_t>(first)].skeleton.get() : nullptr;
  currentData = first >= 0 ? files[static_cast<size_t>(first)].data.get() : nullptr;
  spine::Bone::setYDown(true);
}

int32_t BonesSystem_Spine::FirstLoadedFile() const {
  for (size_t i = 0; i < files.size(); ++i)
    if (files[i].skeleton) return static_cast<int32_t>(i);
  return -1;
}

bool BonesSystem_Spine::IsAtlasFile(const spine::Skeleton& skeleton) const {
  for (const TFile& file : files)
    if (file.skeleton.get() == &skeleton) return file.atlas != nullptr;
  return false;
}
