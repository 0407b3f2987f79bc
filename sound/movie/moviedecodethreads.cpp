// The bodies of the decoding threads "ffmpeg Decoder": pictures converted for the renderer,
// samples and text subtitles, each queued with its time and serial.
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cstring>

#include "base/log.h"
#include "sound/movie/moviedecoder.h"
#include "sound/movie/moviestate.h"

namespace {

// Fills the picture, sample and subtitle queues, one thread body for each. A body asks
// MovieDecodeFrame for output, fills a writable slot with data, time and serial, and hands it on
// with Push. An aborted packet queue or a missing slot ends the loop, while a drained stream
// merely makes it ask again, so a later serial can still be decoded. The video body also drops
// late pictures and tells the owner's thread about new sizes.
double Seconds(int64_t pts, AVRational timeBase) {
  return pts == AV_NOPTS_VALUE ? NAN : static_cast<double>(pts) * av_q2d(timeBase);
}

/// Even-sized 4:2:0 pictures go to the GPU plane by plane; everything else becomes RGB here.
bool TakesYuvPath(const AVFrame& frame) {
  // The chroma planes are copied as w / 2 by h / 2, which would round down for an odd size.
  return (frame.format == AV_PIX_FMT_YUV420P || frame.format == AV_PIX_FMT_YUVJ420P) && frame.width % 2 == 0 &&
         frame.height % 2 == 0;
}

// Copies row by row because a decoded line may be padded beyond rowBytes, while the output is
// packed. The signed offset also allows a negative line size.
void CopyPlane(uint8_t* out, const uint8_t* plane, int lineSize, int rowBytes, int rows) {
  for (int row = 0; row < rows; ++row) std::memcpy(out + static_cast<size_t>(rowBytes) * row, plane + static_cast<ptrdiff_t>(lineSize) * row, rowBytes);
}

// Lives for the whole run of the thread, so the scaler is reused between pictures and freed
// whichever way Run ends.
class TVideoDecoding {
public:
  explicit TVideoDecoding(TMovieDecoder& decoder) : decoder_(decoder), state_(*decoder.state) {}
  ~TVideoDecoding() { sws_freeContext(scaler_); }
  int Run();

private:
  bool DropsEarly(double pts) const;
  bool Convert(const AVFrame& frame, TMovieQueueFrame& slot);

  TMovieDecoder& decoder_;
  TMovieState& state_;
  SwsContext* scaler_ = nullptr;
  int lastWidth_ = 0;
  int lastHeight_ = 0;
};

bool TVideoDecoding::DropsEarly(double pts) const {
  // A positive frameDrop allows dropping, a negative one forbids it, and 0 allows it unless video
  // is itself the master clock.
  if (state_.frameDrop <= 0 && (state_.frameDrop == 0 || state_.MasterKind() == kMovieClockVideo)) return false;
  double diff = pts - state_.MasterClock();
  // Drops a picture that is late by less than 10 s: pts 12.0 against a master of 12.3 goes,
  // against 25.0 it stays. The video clock must be on the same serial, so that both times belong
  // together, and another packet must be waiting.
  return !std::isnan(diff) && std::fabs(diff) < 10.0 && diff < 0 &&
         decoder_.packetSerial == state_.videoClock.GetSerial() && state_.packets[kMovieVideo].GetCount() > 0;
}

bool TVideoDecoding::Convert(const AVFrame& frame, TMovieQueueFrame& slot) {
  const int w = frame.width, h = frame.height;
  slot.width = w;
  slot.height = h;
  slot.yuv = TakesYuvPath(frame);
  if (slot.yuv) {
    // For 640x360 the luma takes 230,400 bytes and each chroma plane 57,600, together 345,600; the
    // RGB path needs 691,200.
    const size_t luma = static_cast<size_t>(w) * h;
    const size_t chroma = static_cast<size_t>(w / 2) * (h / 2);
    slot.picture.resize(luma + 2 * chroma);
    CopyPlane(slot.picture.data(), frame.data[0], frame.linesize[0], w, h);
    CopyPlane(slot.picture.data() + luma, frame.data[1], frame.linesize[1], w / 2, h / 2);
    CopyPlane(slot.picture.data() + luma + chroma, frame.data[2], frame.linesize[2], w / 2, h / 2);
    return true;
  }
  // Returns the same scaler while size and format stay the same, else frees it and makes a new
  // one, so the old pointer must be replaced by the result.
  scaler_ = sws_getCachedContext(scaler_, w, h, static_cast<AVPixelFormat>(frame.format), w, h, AV_PIX_FMT_RGB24,
                                 SWS_FAST_BILINEAR, nullptr, nullptr, nullptr);
  if (!scaler_) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"Cannot initialize the conversion context");
    return false;
  }
  slot.picture.resize(static_cast<size_t>(w) * h * 3);
  uint8_t* out[4] = {slot.picture.data(), nullptr, nullptr, nullptr};
  int outLineSize[4] = {w * 3, 0, 0, 0};
  sws_scale(scaler_, frame.data, frame.linesize, 0, h, out, outLineSize);
  return true;
}

int TVideoDecoding::Run() {
  AVFrame* frame = av_frame_alloc();
  if (!frame) return -1;
  const AVStream* stream = state_.stream[kMovieVideo];
  AVRational timeBase = stream->time_base;
  AVRational rate = av_guess_frame_rate(nullptr, const_cast<AVStream*>(stream), nullptr);
  for (;;) {
    int got = MovieDecodeFrame(decoder_, frame, nullptr);
    if (got < 0) break;
    if (!got) continue;
    double pts = Seconds(frame->pts, timeBase);
    // Tested before a slot is taken, so a late picture costs neither queue room nor a conversion.
    if (!std::isnan(pts) && DropsEarly(pts)) {
      av_frame_unref(frame);
      continue;
    }
    if (frame->width <= 0 || frame->height <= 0) {
      av_frame_unref(frame);
      continue;
    }
    TMovieQueueFrame* slot = state_.pictures.PeekWritable();
    if (!slot) break;
    slot->sampleAspectRatio = av_guess_sample_aspect_ratio(nullptr, const_cast<AVStream*>(stream), frame);
    if (!Convert(*frame, *slot)) {
      // A picture that can't be converted ends the movie: the owner gets a quit event and this
      // thread stops.
      MoviePushEvent(state_, MovieQuitEvent);
      break;
    }
    // A new size (or the first picture) asks the owner's thread for a texture of that size.
    if (slot->width != lastWidth_ || slot->height != lastHeight_) {
      lastWidth_ = slot->width;
      lastHeight_ = slot->height;
      // Written before the event is pushed, so the owner finds the new size when it handles it.
      state_.videoWidth = slot->width;
      state_.videoHeight = slot->height;
      MoviePushEvent(state_, MovieAllocEvent);
    }
    slot->pts = pts;
    // The inverse of the frame rate: 25/1 gives 0.04 s, and an unknown rate gives 0.
    slot->duration = rate.num && rate.den ? av_q2d(AVRational{rate.den, rate.num}) : 0;
    slot->position = frame->pkt_pos;
    slot->serial = decoder_.packetSerial;
    av_frame_unref(frame);
    // Comes last, since the slot may be read as soon as it is pushed.
    state_.pictures.Push();
  }
  av_frame_free(&frame);
  return 0;
}

}  // namespace

int MovieVideoDecodeThread(void* decoder) { return TVideoDecoding(*static_cast<TMovieDecoder*>(decoder)).Run(); }

int MovieAudioDecodeThread(void* arg) {
  TMovieDecoder& decoder = *static_cast<TMovieDecoder*>(arg);
  TMovieState& state = *decoder.state;
  AVFrame* frame = av_frame_alloc();
  if (!frame) return -1;
  for (;;) {
    int got = MovieDecodeFrame(decoder, frame, nullptr);
    if (got < 0) break;
    // Without a positive sample rate neither the time base nor the duration below could be
    // computed.
    if (!got || frame->sample_rate <= 0) continue;
    TMovieQueueFrame* slot = state.samples.PeekWritable();
    if (!slot) break;
    // MovieDecodeFrame has already rescaled the pts to samples, so the stream's time base would be
    // wrong here.
    AVRational samples{1, frame->sample_rate};
    slot->pts = Seconds(frame->pts, samples);
    slot->position = frame->pkt_pos;
    slot->serial = decoder.packetSerial;
    slot->duration = static_cast<double>(frame->nb_samples) / frame->sample_rate;
    // Hands the sample buffers over without copying and leaves frame empty for the next decode.
    av_frame_move_ref(slot->frame, frame);
    state.samples.Push();
  }
  av_frame_free(&frame);
  return 0;
}

int MovieSubtitleDecodeThread(void* arg) {
  TMovieDecoder& decoder = *static_cast<TMovieDecoder*>(arg);
  TMovieState& state = *decoder.state;
  for (;;) {
    // The slot is taken before decoding, unlike in the other bodies, because the subtitle is
    // decoded straight into it.
    TMovieQueueFrame* slot = state.subtitles.PeekWritable();
    if (!slot) break;
    int got = MovieDecodeFrame(decoder, nullptr, &slot->subtitle);
    if (got < 0) break;
    if (got == 0) continue;
    // Only text is drawn; pictures of subtitles are not.
    if (slot->subtitle.format != 0) {
      slot->hasSubtitle = true;
      // Subtitle times are in microseconds: 2,500,000 becomes 2.5 s. A missing time becomes 0.
      slot->pts = slot->subtitle.pts != AV_NOPTS_VALUE ? static_cast<double>(slot->subtitle.pts) / AV_TIME_BASE : 0;
      slot->serial = decoder.packetSerial;
      state.subtitles.Push();
    } else {
      // This slot is not pushed, so what the decoder allocated is released here.
      avsubtitle_free(&slot->subtitle);
    }
  }
  return 0;
}
