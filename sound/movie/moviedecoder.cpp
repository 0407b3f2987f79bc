// Decoder threads: start and abort, and decoding the packets of the current serial through
// FFmpeg's send and receive calls.
#include "sound/movie/moviedecoder.h"

#include <SDL.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "base/log.h"
#include "base/tstring.h"
#include "sound/movie/moviestate.h"

// Takes a decoder from setup to teardown and gives its thread one frame at a time.
// MovieDecodeFrame alternates between draining the codec through Receive and feeding it a packet
// from TakePacket, which skips packets of an old serial. A flush packet in the queue resets the
// codec and the running audio time. The order is init, start, abort, destroy: the abort joins the
// thread that uses what destroy frees.
bool MovieDecoderInit(TMovieDecoder& decoder, AVCodecContext* codec, TMoviePacketQueue& queue, TMovieState& state) {
  decoder.packet = av_packet_alloc();
  if (!decoder.packet) return false;
  decoder.codec = codec;
  decoder.queue = &queue;
  decoder.state = &state;
  decoder.packetPending = false;
  decoder.packetSerial = -1;
  decoder.finished = 0;
  decoder.startPts = AV_NOPTS_VALUE;
  decoder.startPtsTimeBase = AVRational{0, 1};
  decoder.nextPts = AV_NOPTS_VALUE;
  return true;
}

bool MovieDecoderStart(TMovieDecoder& decoder, TMovieDecoderBody body) {
  // The queue is started first because the new thread takes packets from it straight away.
  decoder.queue->Start();
  decoder.thread = SDL_CreateThread(body, "ffmpeg Decoder", &decoder);
  if (decoder.thread) return true;
  if (gLogLevel >= kLogError) LogMessage(kLogError, L"SDL_CreateThread(): %s", FromUTF8(SDL_GetError()).c_str());
  return false;
}

void MovieDecoderAbort(TMovieDecoder& decoder) {
  if (!decoder.queue) return;
  // The thread may be waiting for a packet or for room in a frame queue. Both are woken before the
  // join, which could otherwise wait forever.
  decoder.queue->Abort();
  if (decoder.state)
    for (TMovieFrameQueue* frames : decoder.state->FrameQueues()) frames->Signal();
  if (decoder.thread) SDL_WaitThread(decoder.thread, nullptr);
  decoder.thread = nullptr;
  // Emptied after the join, when this decoder's thread can no longer take from it.
  decoder.queue->Flush();
}

void MovieDecoderDestroy(TMovieDecoder& decoder) {
  av_packet_free(&decoder.packet);
  avcodec_free_context(&decoder.codec);
  // Makes a later MovieDecoderAbort return at once.
  decoder.queue = nullptr;
}

namespace {

/// The codec's output for the current serial: 1 a frame, 0 drained, AVERROR(EAGAIN) for more
/// input.
int Receive(TMovieDecoder& decoder, AVFrame* frame) {
  AVCodecContext* codec = decoder.codec;
  int result = avcodec_receive_frame(codec, frame);
  if (result >= 0) {
    if (codec->codec_type == AVMEDIA_TYPE_VIDEO) {
      frame->pts = frame->best_effort_timestamp;
    } else {
      // Audio times are turned into sample counts. A pts of 500 in milliseconds at 48,000 Hz
      // becomes 24,000, and with 1,024 samples nextPts is 25,024, which serves the next frame if
      // it has no pts of its own.
      AVRational samples{1, frame->sample_rate};
      if (frame->pts != AV_NOPTS_VALUE)
        frame->pts = av_rescale_q(frame->pts, codec->pkt_timebase, samples);
      else if (decoder.nextPts != AV_NOPTS_VALUE)
        frame->pts = av_rescale_q(decoder.nextPts, decoder.nextPtsTimeBase, samples);
      if (frame->pts != AV_NOPTS_VALUE) {
        decoder.nextPts = frame->pts + frame->nb_samples;
        decoder.nextPtsTimeBase = samples;
      }
    }
    return 1;
  }
  if (result == AVERROR_EOF) {
    // Records which serial has drained; the flush then lets the codec accept packets again after
    // its end.
    decoder.finished = decoder.packetSerial.load();
    avcodec_flush_buffers(codec);
    return 0;
  }
  // A broken packet only costs its own frames: decoding goes on with the next packet.
  return AVERROR(EAGAIN);
}

/// Takes packets until one of the queue's current serial; false when aborted.
bool TakePacket(TMovieDecoder& decoder) {
  for (;;) {
    // Asked for before Get, which may wait until the read thread has delivered more.
    if (decoder.queue->GetCount() == 0) decoder.state->WakeReadThread();
    // A packet the codec could not take yet goes again without a new Get. It still passes the
    // serial check below, so a seek in between drops it.
    if (decoder.packetPending) {
      decoder.packetPending = false;
    } else {
      int serial = 0;
      if (decoder.queue->Get(decoder.packet, &serial) < 0) return false;
      decoder.packetSerial = serial;
      if (IsMovieFlushPacket(decoder.packet)) {
        // A seek or the start: what the codec holds belongs to the old serial.
        avcodec_flush_buffers(decoder.codec);
        decoder.finished = 0;
        decoder.nextPts = decoder.startPts;
        decoder.nextPtsTimeBase = decoder.startPtsTimeBase;
        decoder.packet->data = nullptr;
        av_packet_unref(decoder.packet);
        continue;
      }
    }
    if (decoder.queue->Serial().load() == decoder.packetSerial) return true;
    av_packet_unref(decoder.packet);
  }
}

}  // namespace

int MovieDecodeFrame(TMovieDecoder& decoder, AVFrame* frame, AVSubtitle* subtitle) {
  int result = AVERROR(EAGAIN);
  for (;;) {
    if (decoder.queue->Serial().load() == decoder.packetSerial) {
      do {
        if (decoder.queue->IsAborted()) return -1;
        // Subtitles have no receive step: result keeps what the last subtitle decode left, at
        // first AVERROR(EAGAIN), which leads on to the next packet.
        if (decoder.codec->codec_type != AVMEDIA_TYPE_SUBTITLE) result = Receive(decoder, frame);
        // Reached by subtitles; for audio and video Receive has already turned the end into 0.
        if (result == AVERROR_EOF) {
          decoder.finished = decoder.packetSerial.load();
          return 0;
        }
        if (result >= 0) return result;
      } while (result != AVERROR(EAGAIN));
    }
    if (!TakePacket(decoder)) return -1;
    AVPacket* packet = decoder.packet;
    if (decoder.codec->codec_type == AVMEDIA_TYPE_SUBTITLE) {
      int got = 0;
      result = avcodec_decode_subtitle2(decoder.codec, subtitle, &got, packet);
      if (result < 0) {
        result = AVERROR(EAGAIN);
      } else {
        // An empty packet drains the codec. While it still yields subtitles the same packet stays
        // pending, until one call yields none and the end is reported.
        if (got && !packet->data) decoder.packetPending = true;
        result = got ? 1 : (packet->data ? AVERROR(EAGAIN) : AVERROR_EOF);
      }
      if (!decoder.packetPending) av_packet_unref(packet);
      if (result == 1) return 1;
    } else if (avcodec_send_packet(decoder.codec, packet) == AVERROR(EAGAIN)) {
      // The codec has frames to give first; the packet goes again afterwards.
      decoder.packetPending = true;
    } else {
      // Also the way for a packet refused with another error: it is dropped and decoding goes on.
      av_packet_unref(packet);
    }
  }
}
