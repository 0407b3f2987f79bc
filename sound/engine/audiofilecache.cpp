// Loading, counting and trimming the cached sound files.
#include "sound/engine/audiofilecache.h"

#include "base/membuffer.h"
#include "base/tstring.h"
#include "files/gamefiles.h"

namespace soundengine {

// Keeps each loaded sound file in three parallel vectors (image, use count, path), where one
// position means the same file in all of them, and index_ maps a path to that position. Acquire
// adds a use and Release takes one back, and both may end in Trim, which drops unused files from
// the front. One mutex guards all of this, and the private helpers expect it to be held already. A
// returned pointer stays valid only while its use is held.
AudioFileCache& AudioFileCache::Get() {
  static AudioFileCache cache;
  return cache;
}

TMemoryFile* AudioFileCache::Acquire(const std::string& path) {
  {
    std::lock_guard lock(mutex_);
    auto found = index_.find(path);
    if (found != index_.end()) {
      ++useCounts_[found->second];
      return files_[found->second].get();
    }
  }
  // Loading may take long (a container, the editor's channel): other buses go on meanwhile.
  auto file = std::make_unique<TMemoryFile>();
  // Runs without the lock, so two threads may load the same path at once; the second lookup below
  // settles which image is kept, and the other is discarded.
  if (!OpenFileData(*file, FromUTF8(path)) || file->GetSize() == 0) return nullptr;
  std::lock_guard lock(mutex_);
  auto found = index_.find(path);
  if (found != index_.end()) {  // another thread loaded it meanwhile
    ++useCounts_[found->second];
    return files_[found->second].get();
  }
  TMemoryFile* loaded = file.get();
  Append(path, std::move(file));
  // The new file already counts one use, so this trim cannot free it.
  Trim();
  return loaded;
}

// Searches by pointer rather than by path, so a file whose name was forgotten can still be given
// back. The trim may free the image at once, so the caller must not touch it afterwards.
void AudioFileCache::Release(const TMemoryFile* file) {
  std::lock_guard lock(mutex_);
  for (size_t i = 0; i < files_.size(); ++i) {
    if (files_[i].get() != file) continue;
    if (useCounts_[i] > 0) --useCounts_[i];
    Trim();
    return;
  }
}

void AudioFileCache::ForgetName(const std::string& path) {
  std::lock_guard lock(mutex_);
  index_.erase(path);
}

int AudioFileCache::UseCount(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto found = index_.find(path);
  return found == index_.end() ? -1 : useCounts_[found->second];
}

int AudioFileCache::FileCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(files_.size());
}

void AudioFileCache::Clear() {
  std::lock_guard lock(mutex_);
  index_.clear();
  files_.clear();
  useCounts_.clear();
  paths_.clear();
}

void AudioFileCache::Append(const std::string& path, std::unique_ptr<TMemoryFile> file) {
  // The size before the push is the position the new file will get.
  index_[path] = files_.size();
  files_.push_back(std::move(file));
  useCounts_.push_back(1);
  paths_.push_back(path);
}

void AudioFileCache::Remove(size_t position) {
  // A forgotten path loaded again names a newer file, which keeps its entry.
  auto found = index_.find(paths_[position]);
  if (found != index_.end() && found->second == position) index_.erase(found);
  // Later files move down one place: after position 2 is removed, an index entry of 5 becomes 4.
  for (auto& entry : index_)
    if (entry.second > position) --entry.second;
  files_.erase(files_.begin() + static_cast<std::ptrdiff_t>(position));
  useCounts_.erase(useCounts_.begin() + static_cast<std::ptrdiff_t>(position));
  paths_.erase(paths_.begin() + static_cast<std::ptrdiff_t>(position));
}

void AudioFileCache::Trim() {
  uint64_t idle = 0;
  for (size_t i = 0; i < files_.size(); ++i)
    if (useCounts_[i] == 0) idle += static_cast<uint64_t>(files_[i]->GetSize());
  if (idle < kTrimFrom) return;
  // Files are appended on loading, so the front holds the oldest. Removal comes before the test:
  // with idle files of 3 and 3 MiB, the first goes and the second stays.
  for (size_t i = 0; i < files_.size();) {
    if (useCounts_[i] != 0) {
      ++i;
      continue;
    }
    idle -= static_cast<uint64_t>(files_[i]->GetSize());
    // The next file moves into position i, so i must not advance here.
    Remove(i);
    if (idle <= kTrimTo) return;
  }
}

}  // namespace soundengine
