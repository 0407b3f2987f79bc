// FFmpeg sounds: a custom I/O context over the file image, send/receive decoding and
// libswresample conversion to interleaved 16-bit at 48000 Hz.
#include "sound/audiodatasource_ffmpeg.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <AL/al.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "base/log.h"
#include "base/thread.h"
#include "base/tstring.h"
#include "sound/codecmutex.h"

namespace soundengine {

namespace {

// Decodes a compressed sound held in memory to mono or stereo 16-bit samples at a fixed rate. Open
// builds the chain of I/O context, demuxer and decoder; Read then pulls blocks through it, from
// packet to frame to converted samples, and keeps what did not fit for the next call. The
// converter is made only when a frame needs one and is replaced when the frame format changes.
// Seek rewinds to the start, empties every stage and skips packets up to the target. Position is
// taken from packet timestamps, not from the samples handed out.
constexpr int kOutputRate = 48000;
constexpr AVSampleFormat kOutputFormat = AV_SAMPLE_FMT_S16;
constexpr int kIoBufferSize = 32768;

void LogError(const wchar_t* message) {
  if (gLogLevel >= kLogError) LogMessage(kLogError, message);
}

void LogWarning(const wchar_t* message) {
  if (gLogLevel > kLogError) LogMessage(kLogWarning, message);
}

AVChannelLayout OutputLayoutFor(int channels) {
  if (channels == 1) return AV_CHANNEL_LAYOUT_MONO;
  if (channels == 2) return AV_CHANNEL_LAYOUT_STEREO;
  return AV_CHANNEL_LAYOUT_STEREO_DOWNMIX;
}

/// The frame's own layout when it names as many channels as the frame has, else the default.
AVChannelLayout FrameLayout(const AVFrame& frame) {
  // The copy may allocate for a custom channel order, so callers release the result with
  // av_channel_layout_uninit.
  AVChannelLayout layout{};
  if (frame.ch_layout.order != AV_CHANNEL_ORDER_UNSPEC && av_channel_layout_check(&frame.ch_layout)) {
    av_channel_layout_copy(&layout, &frame.ch_layout);
  } else {
    av_channel_layout_default(&layout, frame.ch_layout.nb_channels);
  }
  return layout;
}

// Layouts without a native mask all give 0, which is why ConvertFrame compares the channel count
// as well.
uint64_t LayoutMask(const AVChannelLayout& layout) {
  return layout.order == AV_CHANNEL_ORDER_NATIVE ? layout.u.mask : 0;
}

const char* SampleFormatName(int format) {
  const char* name = av_get_sample_fmt_name(static_cast<AVSampleFormat>(format));
  return name ? name : "?";
}

}  // namespace

// Serves the demuxer from the file image. With 100000 bytes and full 32768-byte requests, the
// fourth call starts at 98304 and returns 1696, and the next reports the end. FFmpeg expects
// AVERROR_EOF there, not a count of 0.
int AudioDataSourceFFMPEG::ReadCallback(void* source, uint8_t* destination, int count) {
  auto* self = static_cast<AudioDataSourceFFMPEG*>(source);
  if (self->position_ < 0) self->position_ = 0;
  int64_t copied = std::clamp<int64_t>(self->size_ - self->position_, 0, count);
  if (copied == 0) return AVERROR_EOF;
  std::memcpy(destination, self->data_ + self->position_, static_cast<size_t>(copied));
  self->position_ += copied;
  return static_cast<int>(copied);
}

int64_t AudioDataSourceFFMPEG::SeekCallback(void* source, int64_t offset, int whence) {
  auto* self = static_cast<AudioDataSourceFFMPEG*>(source);
  // A size query must answer without moving the read position.
  if (whence & AVSEEK_SIZE) return self->size_;
  int64_t base = 0;
  switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET: base = 0; break;
    case SEEK_END: base = self->size_; break;  // demuxers look for tags near the end
    default: base = self->position_;
  }
  self->position_ = std::clamp<int64_t>(base + offset, 0, self->size_);
  return self->position_;
}

// Also runs after an Open that stopped halfway, since each of these FFmpeg calls accepts a null
// pointer. The demuxer is closed before the I/O context it reads through.
AudioDataSourceFFMPEG::~AudioDataSourceFFMPEG() {
  TMutexLocker lock(&GetCodecMutex());
  av_frame_free(&frame_);
  av_packet_free(&packet_);
  avcodec_free_context(&codec_);
  avformat_close_input(&format_);
  // The buffer is freed through the context because FFmpeg may have replaced the one allocated in
  // Open.
  if (io_) av_freep(&io_->buffer);
  avio_context_free(&io_);
  swr_free(&converter_);
}

bool AudioDataSourceFFMPEG::Open(const unsigned char* data, int64_t size) {
  TMutexLocker lock(&GetCodecMutex());
  data_ = data;
  size_ = size;
  position_ = 0;
  streamIndex_ = 0;
  packet_ = av_packet_alloc();
  auto* ioBuffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
  if (ioBuffer) io_ = avio_alloc_context(ioBuffer, kIoBufferSize, 0, this, ReadCallback, nullptr, SeekCallback);
  // Without a context nobody else owns the buffer; av_free accepts null if that allocation was the
  // one that failed.
  if (!io_) av_free(ioBuffer);
  format_ = avformat_alloc_context();
  if (!format_ || !io_ || !packet_) {
    LogError(L"Could not allocate context (ffmpeg)");
    return false;
  }
  format_->pb = io_;
  // The flag keeps avformat_close_input from closing the I/O context, which the destructor frees
  // itself.
  format_->flags |= AVFMT_FLAG_CUSTOM_IO;
  if (avformat_open_input(&format_, "", nullptr, nullptr) < 0) {
    LogWarning(L"avformat_open_input failed");
    return false;  // the format context is freed by the failed call
  }
  // A failure here is not fatal: the checks below decide whether a usable stream was found.
  avformat_find_stream_info(format_, nullptr);
  streamIndex_ = -1;
  for (unsigned i = 0; i < format_->nb_streams; ++i) {
    if (format_->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
      streamIndex_ = static_cast<int>(i);
      break;
    }
  }
  if (streamIndex_ < 0) {
    LogWarning(L"no audio stream found");
    return false;
  }
  const AVCodecParameters* parameters = format_->streams[streamIndex_]->codecpar;
  decoder_ = avcodec_find_decoder(parameters->codec_id);
  if (!decoder_) {
    LogError(L"Codec not found");
    return false;
  }
  codec_ = avcodec_alloc_context3(decoder_);
  // Lets the decoder interpret packet timestamps, which are in the stream's own units.
  if (codec_) codec_->pkt_timebase = format_->streams[streamIndex_]->time_base;
  if (!codec_ || avcodec_parameters_to_context(codec_, parameters) < 0 || avcodec_open2(codec_, decoder_, nullptr) < 0) {
    LogError(L"Could not open codec");
    // This also sets codec_ to null, which makes later Read and Seek calls return at once.
    avcodec_free_context(&codec_);
    return false;
  }
  // A mono stream stays mono, so whoever takes the channel count reads the samples right.
  channels_ = parameters->ch_layout.nb_channels == 1 ? 1 : 2;
  alFormat_ = channels_ == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
  sampleRate_ = kOutputRate;
  bytesPerSample_ = 2;
  return true;
}

// Prefers the decoding stamp and falls back to the presentation stamp; -1 means the packet has
// neither. A stamp of 44100 in units of 1/44100 s gives 1000 ms.
int64_t AudioDataSourceFFMPEG::PacketMs() const {
  const AVRational base = format_->streams[streamIndex_]->time_base;
  int64_t stamp = packet_->dts != AV_NOPTS_VALUE ? packet_->dts : packet_->pts;
  if (stamp == AV_NOPTS_VALUE) return -1;
  return av_rescale_q(stamp, base, AVRational{1, 1000});
}

// On success packet_ holds data the caller must unref. A packet without a timestamp leaves
// packetDts_ at the previous value. A read error ends the input just as the end of the file does.
bool AudioDataSourceFFMPEG::ReadAudioPacket() {
  while (av_read_frame(format_, packet_) >= 0) {
    if (packet_->stream_index == streamIndex_) {
      int64_t ms = PacketMs();
      if (ms >= 0) packetDts_ = ms;
      return true;
    }
    av_packet_unref(packet_);
  }
  return false;
}

bool AudioDataSourceFFMPEG::MakeConverter() {
  swr_free(&converter_);
  AVChannelLayout input = FrameLayout(*frame_);
  AVChannelLayout output = OutputLayoutFor(channels_);
  int result = swr_alloc_set_opts2(&converter_, &output, kOutputFormat, kOutputRate, &input,
                                   static_cast<AVSampleFormat>(frame_->format), frame_->sample_rate, 0, nullptr);
  if (result >= 0) result = swr_init(converter_);
  // The input description is kept even on failure, since the log line below uses it; the null
  // converter_ makes ConvertFrame try again at the next frame.
  inputLayout_ = LayoutMask(input);
  inputChannels_ = input.nb_channels;
  inputRate_ = frame_->sample_rate;
  inputFormat_ = frame_->format;
  av_channel_layout_uninit(&input);
  if (result < 0) {
    swr_free(&converter_);
    if (gLogLevel >= kLogError) {
      LogMessage(kLogError,
                 L"Cannot create sample rate converter for conversion of %d Hz %s %d channels to %d Hz %s %d channels!",
                 inputRate_, FromUTF8(SampleFormatName(inputFormat_)).c_str(), inputChannels_, kOutputRate,
                 FromUTF8(SampleFormatName(kOutputFormat)).c_str(), channels_);
    }
    return false;
  }
  converterFlushed_ = false;
  return true;
}

// Returns 1 with decoded_ set, 0 when this frame gave nothing and decoding should go on, and -1
// when no converter could be made.
int AudioDataSourceFFMPEG::ConvertFrame() {
  AVChannelLayout layout = FrameLayout(*frame_);
  AVChannelLayout output = OutputLayoutFor(channels_);
  // Matching frames skip conversion only while no converter exists; once there is one, all later
  // frames pass through it, so samples it still holds stay in order.
  bool asItIs = !converter_ && frame_->format == kOutputFormat && frame_->sample_rate == kOutputRate &&
                av_channel_layout_compare(&layout, &output) == 0;
  bool inputChanged = LayoutMask(layout) != inputLayout_ || layout.nb_channels != inputChannels_ ||
                      frame_->sample_rate != inputRate_ || frame_->format != inputFormat_;
  int frameChannels = layout.nb_channels;
  av_channel_layout_uninit(&layout);
  if (asItIs) {
    // This points into the frame itself, so it stays valid only until the next
    // avcodec_receive_frame. DecodeNextBlock is called when Read has used the block up.
    decoded_ = frame_->data[0];
    decodedBytes_ = frame_->nb_samples * frameChannels * 2;
    consumedBytes_ = 0;
    return 1;
  }
  if ((!converter_ || inputChanged) && !MakeConverter()) return -1;
  // The capacity is an upper bound that includes samples held back earlier; the byte count below
  // uses what was really written. 1024 stereo samples at 44100 Hz become about 1115 at 48000 Hz,
  // or 4460 bytes.
  int capacity = swr_get_out_samples(converter_, frame_->nb_samples);
  if (capacity <= 0) return 0;
  output_.resize(static_cast<size_t>(capacity) * channels_ * 2);
  uint8_t* out = output_.data();
  int samples = swr_convert(converter_, &out, capacity, const_cast<const uint8_t**>(frame_->extended_data),
                            frame_->nb_samples);
  if (samples < 0) {
    LogError(L"swr_convert() failed");
    std::fputs("swr_convert() failed\n", stderr);
    return 0;
  }
  decoded_ = output_.data();
  decodedBytes_ = samples * channels_ * 2;
  consumedBytes_ = 0;
  return 1;
}

// Resampling holds back a few samples, and a null input makes the converter give them up. The flag
// limits this to one attempt per converter: the first call can return a last block, the next
// returns 0 and ends the sound.
int AudioDataSourceFFMPEG::FlushConverter() {
  if (!converter_ || converterFlushed_) return 0;
  converterFlushed_ = true;
  int capacity = swr_get_out_samples(converter_, 0);
  if (capacity <= 0) return 0;
  output_.resize(static_cast<size_t>(capacity) * channels_ * 2);
  uint8_t* out = output_.data();
  int samples = swr_convert(converter_, &out, capacity, nullptr, 0);
  if (samples <= 0) return 0;
  decoded_ = output_.data();
  decodedBytes_ = samples * channels_ * 2;
  consumedBytes_ = 0;
  return 1;
}

int AudioDataSourceFFMPEG::DecodeError(int result) {
  // The source is given no file name, so the message names none.
  if (gLogLevel >= kLogError) LogMessage(kLogError, L"Error while decoding. File: %s", L"");
  return result;
}

// Asks the decoder for a frame first and feeds it a packet only when it answers EAGAIN, because
// one packet can yield several frames or none.
int AudioDataSourceFFMPEG::DecodeNextBlock() {
  if (!frame_ && !(frame_ = av_frame_alloc())) {
    LogError(L"Could not allocate audio frame");
    return -1;
  }
  while (true) {
    int result = avcodec_receive_frame(codec_, frame_);
    if (result == 0) {
      result = ConvertFrame();
      if (result != 0) return result;
      continue;  // the converter kept every sample of this frame for later
    }
    if (result == AVERROR_EOF) return FlushConverter();
    if (result != AVERROR(EAGAIN)) return DecodeError(result);
    if (inputEnded_) return 0;
    // A packet left pending by Seek is sent before another one is read.
    if (!packetPending_ && !ReadAudioPacket()) {
      inputEnded_ = true;  // an empty packet drains what the decoder still holds
      avcodec_send_packet(codec_, nullptr);
      continue;
    }
    packetPending_ = false;
    result = avcodec_send_packet(codec_, packet_);
    // The decoder keeps its own reference to the data, so the packet is released whether or not
    // sending succeeded.
    av_packet_unref(packet_);
    if (result < 0) return DecodeError(result);
  }
}

// Copies from the current block and decodes another until the destination is full or the data
// ends, so a short count means the end. A decoder error is returned in place of the count, even if
// bytes were already written.
int AudioDataSourceFFMPEG::Read(unsigned char* destination, int length) {
  if (!codec_ || length <= 0) return 0;
  int written = 0;
  while (true) {
    int left = decodedBytes_ - consumedBytes_;
    int wanted = length - written;
    // A partial copy is cut to whole 16-bit samples: with length 5 and 100 bytes left, 4 are
    // copied and the call returns 4.
    int copied = left <= wanted ? left : wanted & ~1;
    if (copied > 0) {
      std::memcpy(destination + written, decoded_ + consumedBytes_, static_cast<size_t>(copied));
      consumedBytes_ += copied;
      written += copied;
    }
    if (length - written < 2) return written;
    int result = DecodeNextBlock();
    if (result < 0) return result;
    if (result == 0) return written;
  }
}

// With packets at 0, 26 and 52 ms, Seek(40) drops the first two and leaves the third pending, so
// playback resumes at 52. If no packet reaches the target, the input is used up and the next Read
// finds the end.
void AudioDataSourceFFMPEG::Seek(int ms) {
  if (!format_ || !codec_) return;
  av_seek_frame(format_, streamIndex_, 0, AVSEEK_FLAG_BACKWARD);
  // Flushing also takes the decoder out of its drained state, so it accepts packets again after
  // the sound had ended.
  avcodec_flush_buffers(codec_);
  // Freeing the converter discards samples held from before the jump.
  swr_free(&converter_);
  inputFormat_ = -1;
  decodedBytes_ = consumedBytes_ = 0;
  inputEnded_ = false;
  av_packet_unref(packet_);
  packetPending_ = false;
  packetDts_ = 0;
  // Packets before the target are dropped undecoded; the one that reaches it is decoded next.
  while (ReadAudioPacket()) {
    if (packetDts_ >= ms) {
      packetPending_ = true;
      return;
    }
    av_packet_unref(packet_);
  }
}

// The time of the last packet read, which can run ahead of the samples Read has returned.
int AudioDataSourceFFMPEG::GetPosition() {
  return static_cast<int>(std::min<int64_t>(packetDts_, std::numeric_limits<int>::max()));
}

// Gives 1 without an open file and 0 for an unknown duration. FFmpeg counts in microseconds, so
// 3500000 becomes 3500 ms.
int AudioDataSourceFFMPEG::GetLength() {
  if (!format_) return 1;
  if (format_->duration == AV_NOPTS_VALUE || format_->duration < 0) return 0;
  return static_cast<int>(std::min<int64_t>(format_->duration / 1000, std::numeric_limits<int>::max()));
}

std::string AudioDataSourceFFMPEG::Describe() {
  if (!format_) return {};
  char text[200];
  // The decoder is null when Open stopped before finding one.
  std::snprintf(text, sizeof text, "%s %dHz %d Channels %.2fs", decoder_ ? decoder_->name : "", sampleRate_,
                channels_, GetLength() / 1000.0);
  return text;
}

}  // namespace soundengine
