#include "assets/skeleton/bones_store.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "assets/skeleton/bones_system_spine.h"
#include "base/filename.h"
#include "base/membuffer.h"
#include "files/gamefiles.h"

namespace {

constexpr std::string_view kMarker = "\"skeleton\"";
constexpr size_t kMarkerStarts = 20;  // the marker starts within this many bytes

bool LooksLikeSkeleton(const char* bytes, size_t size) {
  const std::string_view head(bytes, std::min(size, kMarkerStarts + kMarker.size() - 1));
  if (head.find(kMarker) != std::string_view::npos) return true;
  rapidjson::Document document;
  document.Parse<rapidjson::kParseIterativeFlag>(bytes, size);
  return !document.HasParseError() && document.IsObject() && document.HasMember("skeleton");
}

TString Normalised(const TString& name) {
  TString copy = name.BeforeFirst(L'#');
  copy.Replace(L"\\", L"/");
  return copy;
}

const char* Bytes(const TMemoryFile& file) { return reinterpret_cast<const char*>(file.GetData()); }

}  // namespace

BonesSystem* CreateBonesSystem(const char* bytes, size_t size) {
  if (!bytes || size == 0 || !LooksLikeSkeleton(bytes, size)) return nullptr;
  return new BonesSystem_Spine;
}

BonesSystemStore& BonesSystemStore::Instance() {
  static BonesSystemStore store;
  return store;
}

BonesSystemStore::~BonesSystemStore() { Clear(); }

BonesSystem* BonesSystemStore::LoadByPath(const TString& path) {
  if (const auto found = byPath_.find(path); found != byPath_.end()) {
    ++found->second->userCount;
    return found->second;
  }
  TMemoryFile skeleton;
  if (!OpenFileData(skeleton, path) || skeleton.GetSize() <= 0) return nullptr;
  BonesSystem* system = CreateBonesSystem(Bytes(skeleton), static_cast<size_t>(skeleton.GetSize()));
  if (!system) return nullptr;
  TMemoryFile atlas;
  const bool withAtlas = ReadAtlasBeside(path, atlas);
  system->LoadFromMemory(path, wxFileName(path).GetPath(), Bytes(skeleton), static_cast<size_t>(skeleton.GetSize()),
                         withAtlas ? Bytes(atlas) : nullptr, withAtlas ? static_cast<size_t>(atlas.GetSize()) : 0);
  system->userCount = 0;
  byPath_[path] = system;
  return system;
}

BonesSystem* BonesSystemStore::LoadById(int32_t id, const std::vector<TString>& names) {
  std::vector<TString> normalised;
  for (const TString& name : names) normalised.push_back(Normalised(name));
  if (const auto found = byId_.find(id); found != byId_.end()) {
    if (found->second->fileNames == normalised) {
      ++found->second->userCount;
      return found->second;
    }
    // Its animations still hold it: it goes with their last release, not under them.
    detached_.push_back(found->second);
    byId_.erase(found);
  }
  if (names.empty()) return nullptr;
  TMemoryFile first;
  if (!OpenFileData(first, names.front()) || first.GetSize() <= 0) return nullptr;
  BonesSystem* system = CreateBonesSystem(Bytes(first), static_cast<size_t>(first.GetSize()));
  if (!system) return nullptr;
  system->Load(names);
  system->userCount = 0;
  byId_[id] = system;
  return system;
}

void BonesSystemStore::Release(BonesSystem* system) {
  if (!system) return;
  if (system->userCount > 0) {
    --system->userCount;
    return;
  }
  for (auto i = byId_.begin(); i != byId_.end(); ++i)
    if (i->second == system) {
      byId_.erase(i);
      break;
    }
  for (auto i = byPath_.begin(); i != byPath_.end(); ++i)
    if (i->second == system) {
      byPath_.erase(i);
      break;
    }
  detached_.erase(std::remove(detached_.begin(), detached_.end(), system), detached_.end());
  delete system;
}

bool BonesSystemStore::Holds(const BonesSystem* system) const {
  const auto same = [system](const auto& entry) { return entry.second == system; };
  return std::any_of(byId_.begin(), byId_.end(), same) || std::any_of(byPath_.begin(), byPath_.end(), same) ||
         std::find(detached_.begin(), detached_.end(), system) != detached_.end();
}

void BonesSystemStore::Clear() {
  for (auto& [id, system] : byId_) delete system;
  for (auto& [path, system] : byPath_) delete system;
  for (BonesSystem* system : detached_) delete system;
  byId_.clear();
  byPath_.clear();
  detached_.clear();
}
