// The images of the sound files that buses decode from, one per path, shared and counted.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

class TMemoryFile;

namespace soundengine {

/// Files nobody uses stay cached until 5 MiB sit idle; a trim then frees the oldest idle ones
/// until at most 10 MiB stay. Thread-safe: buses are cloned on the audio thread while the main
/// thread starts and deletes others.
class AudioFileCache {
public:
  static constexpr uint32_t kTrimFrom = 0x500000;
  static constexpr uint32_t kTrimTo = 0xA00000;

  static AudioFileCache& Get();

  /// The whole file (plain, packed or over the editor's channel) with one more use; null for
  /// a missing or empty file, which is not cached so that the next call tries again.
  TMemoryFile* Acquire(const std::string& path);
  /// A pointer the cache does not hold changes nothing.
  void Release(const TMemoryFile* file);
  /// The path is found no more; its file stays until it is trimmed.
  void ForgetName(const std::string& path);

  /// -1 when the path is not found.
  int UseCount(const std::string& path) const;
  /// Cached files, found by path or not.
  int FileCount() const;
  /// Frees everything, for a test's fresh start; no file may be in use.
  void Clear();

private:
  void Append(const std::string& path, std::unique_ptr<TMemoryFile> file);
  void Remove(size_t position);
  void Trim();

  mutable std::mutex mutex_;
  std::unordered_map<std::string, size_t> index_;
  std::vector<std::unique_ptr<TMemoryFile>> files_;
  std::vector<int> useCounts_;
  std::vector<std::string> paths_;
};

}  // namespace soundengine
