// Opening, reading with loops, and the description members of the sound-file bus.
#include "sound/engine/audiosourcebus.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdint>

#include "base/membuffer.h"
#include "sound/audiodatasource.h"
#include "sound/engine/audiofilecache.h"

namespace soundengine {

namespace {

// Plays one sound file from the shared cache. Open acquires the image and Adopt puts a decoder
// over its memory; Close undoes both, so the bus holds exactly one use of the image while file_ is
// set. Samples come up from ReadPcm, which also does the looping, through ReadFloats to
// ReadSourceFrames. Without a decoder the bus renders nothing.
constexpr char kPathPrefix[] = "qelpath:";
// Leaves out the terminating zero: 9 - 1 = 8 characters.
constexpr size_t kPathPrefixLength = sizeof kPathPrefix - 1;

}  // namespace

AudioSourceBus::AudioSourceBus() = default;

AudioSourceBus::~AudioSourceBus() { Close(); }

void AudioSourceBus::Close() {
  // The decoder was created over the image's memory and must go first, because Release may free
  // the image.
  source_.reset();
  if (file_) AudioFileCache::Get().Release(file_);
  file_ = nullptr;
}

void AudioSourceBus::Open() {
  Close();
  if (path_.empty()) return;
  TMemoryFile* file = AudioFileCache::Get().Acquire(path_);
  if (file) Adopt(file, path_);
}

void AudioSourceBus::Adopt(TMemoryFile* file, const std::string& path) {
  Close();
  path_ = path;
  file_ = file;
  // With no file the path is still kept, so the bus is silent but saves and clones under its name.
  if (!file_) return;
  source_.reset(CreateAudioDataSource(file_->GetData(), file_->GetSize()));
  if (source_) sampleRate = source_->GetSampleRate();
}

void AudioSourceBus::SetSource(const std::string& path) {
  path_ = path;
  Open();
}

int AudioSourceBus::Render(float* out, int floats) {
  if (!source_) return 0;
  return RenderLeaf(out, floats, monoOutput);
}

int AudioSourceBus::SourceChannels() const { return source_ ? source_->GetChannels() : 0; }

int AudioSourceBus::ReadSourceFrames(float* interleaved, int frames) {
  const int channels = SourceChannels();
  return channels > 0 ? ReadFloats(interleaved, frames * channels) / channels : 0;
}

// A source of 100 bytes with loops at 1, asked for 250, gives 100, restarts, gives 100 more and
// then ends, returning 200. A read that falls short of the request counts as the end of the file
// when a restart is allowed.
int AudioSourceBus::ReadPcm(unsigned char* buffer, int bytes) {
  if (!source_) return 0;
  int total = 0;
  bool restarted = false;
  while (total < bytes) {
    const int got = std::clamp(source_->Read(buffer + total, bytes - total), 0, bytes - total);
    total += got;
    const bool mayRestart = looping && (loops == 0 || loopsDone < loops);
    // A request filled exactly to the last byte does not restart yet; the next call then reads 0
    // and restarts there.
    if (got > 0) {
      // The restart happens here, inside the read, so that a loop has neither gap nor seam.
      restarted = total < bytes && mayRestart;
    } else {
      // An empty source after a restart would restart for ever.
      if (restarted || !mayRestart) break;
      restarted = true;
    }
    if (restarted) {
      source_->Seek(0);
      ++loopsDone;
    }
  }
  return total;
}

int AudioSourceBus::ReadFloats(float* buffer, int count) {
  constexpr int kPiece = 2048;
  int16_t samples[kPiece];
  int total = 0;
  while (total < count) {
    const int want = std::min(kPiece, count - total);
    const int got = ReadPcm(reinterpret_cast<unsigned char*>(samples), want * 2) / 2;
    for (int i = 0; i < got; ++i) buffer[total + i] = static_cast<float>(samples[i]) * (1.0f / 32767.0f);
    total += got;
    if (got < want) break;
  }
  // The larger of the two keeps the range valid when count is negative.
  std::fill(buffer + total, buffer + std::max(count, total), 0.0f);
  return total;
}

void AudioSourceBus::Seek(double seconds) {
  if (!source_) return;
  // The limits make the cast to int well defined. A value that is not a number passes through
  // clamp and is caught by the comparison with itself below, giving 0.
  const double ms = std::clamp(seconds * 1000.0, -2147483648.0, 2147483647.0);
  source_->Seek(ms == ms ? static_cast<int>(ms) : 0);
}

std::string AudioSourceBus::Describe() { return source_ ? source_->Describe() : std::string(); }

void AudioSourceBus::Save(rapidjson::Value& object, std::vector<TObjectKey>& keys, JsonAllocator& allocator) const {
  object.AddMember("type", "sound", allocator);
  const std::string src = path_.empty() ? std::string() : kPathPrefix + path_;
  AddTextMember(object, "src", src, allocator);
  AudioBus::Save(object, keys, allocator);
}

void AudioSourceBus::Load(const rapidjson::Value& object, const TQelObjList& linked, TQuenvaline* database) {
  AudioBus::Load(object, linked, database);
  // Without "src" the current file stays open.
  if (!ReadText(object, "src", path_)) return;
  if (path_.compare(0, kPathPrefixLength, kPathPrefix) == 0) path_.erase(0, kPathPrefixLength);
  Open();
}

std::unique_ptr<AudioBus> AudioSourceBus::Clone() const {
  auto clone = std::make_unique<AudioSourceBus>();
  // Takes a further use of the same cached image, with a decoder and position of its own.
  clone->SetSource(path_);
  clone->CopyFrom(*this);
  return clone;
}

}  // namespace soundengine
