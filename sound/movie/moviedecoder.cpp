// Decoder threads: start, abort and the packet-draining body.
#include "sound/movie/moviedecoder.h"

#include <SDL.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "base/log.h"
#include "sound/movie/moviestate.h"

void MovieDecoderInit(TMovieDecoder& decoder, AVCodecContext* codec, TMoviePacketQueue& queue, TMovieState& state) {
  decoder.codec = codec;
  decoder.queue = &queue;
  decoder.state = &state;
  decoder.packetSerial = -1;
  decoder.finished = 0;
  decoder.startPts = AV_NOPTS_VALUE;
  decoder.startPtsTimeBase = AVRational{0, 1};
}

bool MovieDecoderStart(TMovieDecoder& decoder, TMovieDecoderBody body) {
  decoder.queue->Start();
  decoder.thread = SDL_CreateThread(body, "ffmpeg Decoder", &decoder);
  if (decoder.thread) return true;
  if (gLogLevel >= kLogError) LogMessage(kLogError, L"SDL_CreateThread(): %s", FromUTF8(SDL_GetError()).c_str());
  return false;
}

void MovieDecoderAbort(TMovieDecoder& decoder) {
  if (!decoder.queue) return;
  decoder.queue->Abort();
  if (decoder.thread) SDL_WaitThread(decoder.thread, nullptr);
  decoder.thread = nullptr;
  decoder.queue->Flush();
}

void MovieDecoderDestroy(TMovieDecoder& decoder) {
  avcodec_free_context(&decoder.codec);
  decoder.queue = nullptr;
}

int MovieDrainPacketsThread(void* arg) {
  auto& decoder = *static_cast<TMovieDecoder*>(arg);
  AVPacket* packet = av_packet_alloc();
  if (!packet) return -1;
  int serial = 0;
  for (;;) {
    if (decoder.queue->GetCount() == 0) decoder.state->WakeReadThread();
    if (decoder.queue->Get(packet, &serial) < 0) break;
    decoder.packetSerial = serial;
    if (serial != decoder.queue->Serial().load()) continue;
    if (IsMovieFlushPacket(packet)) {
      decoder.finished = 0;
    } else if (IsMovieDrainPacket(packet)) {
      decoder.finished = serial;
    }
    av_packet_unref(packet);
  }
  av_packet_free(&packet);
  return 0;
}
