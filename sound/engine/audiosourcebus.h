// The leaf bus that plays one sound file from the file cache, repeating it as its loop
// settings ask ("type" "sound" in a description).
#pragma once

#include <memory>
#include <string>

#include "sound/engine/leafbus.h"

class TMemoryFile;

namespace soundengine {

class AudioDataSource;

class AudioSourceBus : public LeafBus {
public:
  AudioSourceBus();
  ~AudioSourceBus() override;

  int Render(float* out, int floats) override;
  void UpdateValues() override {}
  void Save(rapidjson::Value& object, std::vector<TObjectKey>& keys, JsonAllocator& allocator) const override;
  void Load(const rapidjson::Value& object, const TQelObjList& linked, TQuenvaline* database) override;
  std::unique_ptr<AudioBus> Clone() const override;
  /// The source's position in whole milliseconds; loop count, carried frames and phase stay.
  void Seek(double seconds) override;
  std::string Describe() override;

  /// Up to bytes bytes of 16-bit samples, restarting the file as the loop settings allow;
  /// returns the bytes read.
  virtual int ReadPcm(unsigned char* buffer, int bytes);
  /// Up to count samples in [-1, 1], the rest of the count zero; returns the samples read.
  virtual int ReadFloats(float* buffer, int count);
  /// Plays the file at path (UTF-8, without "qelpath:"); silent when it cannot be read.
  virtual void SetSource(const std::string& path);
  /// Plays a file already acquired from the cache; the bus takes over that use.
  void Adopt(TMemoryFile* file, const std::string& path);

  const std::string& GetPath() const { return path_; }
  /// Null while the bus is silent.
  AudioDataSource* GetSource() const { return source_.get(); }

  /// A mono source renders one channel instead of the same samples on both.
  bool monoOutput = false;

protected:
  int ReadSourceFrames(float* interleaved, int frames) override;
  int SourceChannels() const override;

private:
  void Open();
  void Close();

  std::unique_ptr<AudioDataSource> source_;
  TMemoryFile* file_ = nullptr;  // one use of the cached image
  std::string path_;
};

}  // namespace soundengine
