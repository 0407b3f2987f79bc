// Movie stream components: finding and opening a decoder through the stream's codec
// parameters, the audio output format, and closing.
#include "sound/movie/moviecomponents.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/samplefmt.h>
}

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "base/thread.h"
#include "base/tstring.h"
#include "sound/codecmutex.h"
#include "sound/movie/moviestate.h"

namespace {

// Turns a stream index into a running decoder thread and undoes that again. Opening derives the
// kind from the codec parameters, opens a codec context, fixes the output format for audio, hands
// the context to that kind's decoder and starts its thread. Until the decoder has taken the
// context over, a failure frees it here; after that the close path does. The state's stream and
// streamIndex entries tell which kinds are open, and closing relies on them.
constexpr int kAudioOutputRate = 22050;
constexpr int kAudioHardwareBufferBytes = 1024;
constexpr int kAudioDiffAverageFrames = 20;

int KindOf(const AVStream& stream) {
  switch (stream.codecpar->codec_type) {
    case AVMEDIA_TYPE_VIDEO: return kMovieVideo;
    case AVMEDIA_TYPE_AUDIO: return kMovieAudio;
    case AVMEDIA_TYPE_SUBTITLE: return kMovieSubtitle;
    default: return -1;
  }
}

/// The stream's own layout for mono and stereo, else the stereo downmix.
bool SetAudioTarget(TMovieState& state, const AVCodecContext& codec) {
  TMovieAudioFormat& target = state.audioTarget;
  // The layout may own memory from an earlier stream, so it is released before a constant layout
  // is assigned over it.
  av_channel_layout_uninit(&target.layout);
  int channels = codec.ch_layout.nb_channels;
  // A mono or stereo stream whose channel order is not native gets the standard layout for its
  // count. Six channels, for instance, end as a two-channel downmix.
  if ((channels == 1 || channels == 2) && codec.ch_layout.order == AV_CHANNEL_ORDER_NATIVE)
    av_channel_layout_copy(&target.layout, &codec.ch_layout);
  else if (channels == 1)
    target.layout = AV_CHANNEL_LAYOUT_MONO;
  else if (channels == 2)
    target.layout = AV_CHANNEL_LAYOUT_STEREO;
  else
    target.layout = AV_CHANNEL_LAYOUT_STEREO_DOWNMIX;
  target.sampleRate = kAudioOutputRate;
  int outChannels = target.layout.nb_channels;
  // With alignment 1 there is no padding: stereo gives 2 * 2 = 4 bytes a frame and 22,050 * 4 =
  // 88,200 bytes a second.
  target.bytesPerFrame = av_samples_get_buffer_size(nullptr, outChannels, 1, AV_SAMPLE_FMT_S16, 1);
  target.bytesPerSecond = av_samples_get_buffer_size(nullptr, outChannels, kAudioOutputRate, AV_SAMPLE_FMT_S16, 1);
  if (target.bytesPerFrame < 1 || target.bytesPerSecond < 1) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"av_samples_get_buffer_size failed");
    return false;
  }
  state.audioHardwareBufferSize = kAudioHardwareBufferBytes;
  // The source format starts out equal to the target. The layout goes through the copy function
  // because a plain assignment would share memory it may own.
  state.audioSource.sampleRate = target.sampleRate;
  state.audioSource.bytesPerFrame = target.bytesPerFrame;
  state.audioSource.bytesPerSecond = target.bytesPerSecond;
  av_channel_layout_uninit(&state.audioSource.layout);
  av_channel_layout_copy(&state.audioSource.layout, &target.layout);
  // About 0.794, whose 20th power is 0.01: a value multiplied by it 20 times keeps one hundredth
  // of its weight.
  state.audioDiffAverageCoefficient = std::exp(std::log(0.01) / kAudioDiffAverageFrames);
  state.audioDiffAverageCount = 0;
  // The playing time of one hardware buffer in seconds: 1024 / 88,200, about 0.012, for stereo and
  // twice that for mono.
  state.audioDiffThreshold = static_cast<double>(kAudioHardwareBufferBytes) / target.bytesPerSecond;
  return true;
}

/// Inputs that can't seek by themselves start the audio decoder at the stream's start.
bool NeedsAudioStartPts(const AVFormatContext& input) {
  return (input.iformat->flags & (AVFMT_NOBINSEARCH | AVFMT_NOGENSEARCH | AVFMT_NO_BYTE_SEEK)) &&
         !input.iformat->read_seek;
}

/// Frames a second of a video stream, 0 when the stream doesn't tell.
double FrameRateOf(const AVStream& stream) {
  AVRational rate = stream.avg_frame_rate.num > 0 ? stream.avg_frame_rate : stream.r_frame_rate;
  return rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
}

// Returns an open context that the caller owns, or null. avcodec_free_context also clears the
// pointer, so the last return serves success and failure alike.
AVCodecContext* OpenDecoder(const AVStream& stream) {
  const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
  if (!codec) {
    if (gLogLevel >= kLogError)
      LogMessage(kLogError, L"No codec could be found with id %d\n", static_cast<int>(stream.codecpar->codec_id));
    return nullptr;
  }
  AVCodecContext* context = avcodec_alloc_context3(nullptr);
  if (!context) return nullptr;
  if (avcodec_parameters_to_context(context, stream.codecpar) < 0) {
    avcodec_free_context(&context);
    return nullptr;
  }
  // The decoder later rescales audio times from this time base, so it has to be the stream's.
  context->pkt_timebase = stream.time_base;
  context->codec_id = codec->id;
  AVDictionary* options = nullptr;
  const AVCodecParameters& parameters = *stream.codecpar;
  int threads = parameters.codec_type == AVMEDIA_TYPE_VIDEO
                    ? MovieDecodeThreads(parameters.width, parameters.height, FrameRateOf(stream), GetCPUCount())
                    : 1;
  av_dict_set_int(&options, "threads", threads, 0);
  int result = avcodec_open2(context, codec, &options);
  // avcodec_open2 takes the options it knows out of the dictionary. An entry still there was not
  // recognised, and the opening then counts as failed. Its key belongs to the dictionary, so it is
  // logged before the dictionary is freed.
  const AVDictionaryEntry* leftover = av_dict_get(options, "", nullptr, AV_DICT_IGNORE_SUFFIX);
  if (result >= 0 && leftover) {
    if (gLogLevel >= kLogError) LogWithUTF8(kLogError, L"Option %s not found.", leftover->key);
    result = AVERROR_OPTION_NOT_FOUND;
  }
  av_dict_free(&options);
  if (result < 0) avcodec_free_context(&context);
  return context;
}

}  // namespace

// The pixel rate is divided by 60 million and rounded up: 1280x720 at 30 gives 0.46 and so 1
// thread, 1920x1080 at 30 gives 1.04 and so 2, and 3840x2160 at 60 gives 8.3, so 9, or 8 on eight
// cores.
int MovieDecodeThreads(int width, int height, double framesPerSecond, long cores) {
  // Every thread holds its own context and frames (a thread a core cost ~37 MB); one core decodes 1080p30 with room.
  constexpr double kPixelsPerThreadSecond = 60e6;
  constexpr double kUnknownFrameRate = 30;
  // Returning for one core or fewer also keeps the clamp below valid, as its upper bound must not
  // fall under 1.
  if (width <= 0 || height <= 0 || cores <= 1) return 1;
  double rate = framesPerSecond > 0 ? framesPerSecond : kUnknownFrameRate;
  double wanted = std::ceil(static_cast<double>(width) * height * rate / kPixelsPerThreadSecond);
  return static_cast<int>(std::clamp(wanted, 1.0, static_cast<double>(cores)));
}

int MovieOpenComponent(TMovieState& state, AVFormatContext* input, int streamIndex) {
  TMutexLocker lock(&GetCodecMutex());
  if (streamIndex < 0 || static_cast<unsigned>(streamIndex) >= input->nb_streams) return -1;
  AVStream* stream = input->streams[streamIndex];
  int kind = KindOf(*stream);
  if (kind < 0) return -1;
  // Noted before the decoder is opened, so the index is kept even when the opening fails.
  state.lastStreamIndex[kind] = streamIndex;
  AVCodecContext* codec = OpenDecoder(*stream);
  if (!codec) return -1;
  if (kind == kMovieAudio && !SetAudioTarget(state, *codec)) {
    avcodec_free_context(&codec);
    return -1;
  }
  state.ended = false;
  stream->discard = AVDISCARD_DEFAULT;
  TMovieDecoder& decoder = state.decoders[kind];
  // On failure the decoder has not taken the context, so it is still freed here.
  if (!MovieDecoderInit(decoder, codec, state.packets[kind], state)) {
    avcodec_free_context(&codec);
    return -1;
  }
  // Must come after MovieDecoderInit, which resets startPts, and before the thread starts, which
  // reads it when it meets a flush packet.
  if (kind == kMovieAudio && NeedsAudioStartPts(*input)) {
    decoder.startPts = stream->start_time;
    decoder.startPtsTimeBase = stream->time_base;
  }
  // Set before the thread starts: the video body reads its stream at once, and MovieCloseComponent
  // does nothing without a valid index.
  state.stream[kind] = stream;
  state.streamIndex[kind] = streamIndex;
  // Indexed by kind, so the order has to match the values of the stream kinds.
  static const TMovieDecoderBody kBodies[kMovieStreamKinds] = {MovieVideoDecodeThread, MovieAudioDecodeThread,
                                                                MovieSubtitleDecodeThread};
  if (!MovieDecoderStart(decoder, kBodies[kind])) {
    MovieCloseComponent(state, input, kind);
    return -1;
  }
  if (kind == kMovieVideo) state.queueAttachmentsRequest = true;
  return kind == kMovieAudio ? state.audioHardwareBufferSize : 0;
}

void MovieCloseComponent(TMovieState& state, AVFormatContext* input, int kind) {
  // A closed kind has index -1, so closing it again returns here.
  int index = state.streamIndex[kind];
  if (index < 0 || static_cast<unsigned>(index) >= input->nb_streams) return;
  TMutexLocker lock(&GetCodecMutex());
  TMovieDecoder& decoder = state.decoders[kind];
  // The abort joins the thread; only then may the codec context and packet it works with be freed.
  MovieDecoderAbort(decoder);
  MovieDecoderDestroy(decoder);
  input->streams[index]->discard = AVDISCARD_ALL;
  state.stream[kind] = nullptr;
  state.streamIndex[kind] = -1;
}
