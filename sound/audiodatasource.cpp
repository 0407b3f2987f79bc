// Choosing a sound file's reader by its signature, and the OpenAL formats the readers share.
#include "sound/audiodatasource.h"

#include <AL/al.h>

#include <cstring>
#include <memory>

#include "sound/audiodatasource_ffmpeg.h"
#include "sound/audiodatasource_opus.h"
#include "sound/audiodatasource_vorbis.h"
#include "sound/audiodatasource_wave.h"

namespace soundengine {

int ALFormatForChannels(int channels) {
  switch (channels) {
    case 1: return AL_FORMAT_MONO16;
    case 2: return AL_FORMAT_STEREO16;
    case 4: return alGetEnumValue("AL_FORMAT_QUAD16");
    case 6: return alGetEnumValue("AL_FORMAT_51CHN16");
    case 7: return alGetEnumValue("AL_FORMAT_61CHN16");
    case 8: return alGetEnumValue("AL_FORMAT_71CHN16");
    default: return -1;
  }
}

AudioDataSource* CreateAudioDataSource(const unsigned char* data, int64_t size) {
  auto startsWith = [&](const char* signature) {
    return size >= 4 && std::memcmp(data, signature, 4) == 0;
  };
  std::unique_ptr<AudioDataSource> source;
  if (startsWith("RIFF")) {
    source = std::make_unique<AudioDataSourceWave>();
  } else if (startsWith("OggS")) {
    // Byte 28 opens the first packet when the first page has a single segment.
    if (size > 28 && data[28] == 'O') source = std::make_unique<AudioDataSourceOggOpus>();
    else source = std::make_unique<AudioDataSourceOggVorbis>();
  } else {
    source = std::make_unique<AudioDataSourceFFMPEG>();
  }
  if (!source->Open(data, size)) return nullptr;
  return source.release();
}

}  // namespace soundengine
