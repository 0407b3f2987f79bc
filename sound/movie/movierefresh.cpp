// The owner's side of a playing movie: once a frame it takes the movie's events, shows the
// picture that is due by the master clock, and draws it with its subtitles and the pause
// picture.
#include <chrono>
#include <cmath>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "assets/pictures/pictureio.h"
#include "base/matrix.h"
#include "base/thread.h"
#include "graphics/graphicssubsystem.h"
#include "graphics/renderer.h"
#include "graphics/startupservices.h"
#include "sound/movie/movie.h"
#include "sound/movie/movieaudio.h"
#include "sound/movie/moviecontext.h"
#include "sound/movie/moviestate.h"
#include "sound/movie/moviesubtitle.h"

namespace {

constexpr double kSyncThresholdMin = 0.04;
constexpr double kSyncThresholdMax = 0.1;
constexpr double kFrameDuplicationThreshold = 0.1;
constexpr double kNoSyncThreshold = 10.0;
constexpr double kSoundOnlyRefresh = 0.02;
constexpr double kLongestRefreshWait = 0.1;

bool CanDraw() { return gRenderer && gGraphicsSubSystem; }

void SetBlend(int mode) {
  if (!CanDraw()) return;
  static const int kDestination[] = {kBlendZero, kBlendOne, kBlendSrcColor};
  int destination = mode >= 0 && mode <= 2 ? kDestination[mode] : kBlendZero;
  gGraphicsSubSystem->SetBlendMode(kBlendOne, destination, kBlendSameAsColor, kBlendSameAsColor);
}

void RestoreBlend() {
  if (CanDraw()) gGraphicsSubSystem->SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, kBlendSameAsColor, kBlendSameAsColor);
}

void DrawTexture(TMovieState& state, const uint8_t* rgb) {
  if (!CanDraw() || !state.texture) return;
  SetBlend(state.blendMode);
  const float* d = state.destination;
  gRenderer->DrawMovieFrame(state.texture, rgb, state.tint, d[0], d[1], d[2], d[3]);
  RestoreBlend();
}

/// Subtitles due for the picture's time.
void DrawSubtitles(TMovieState& state, double picturePts) {
  if (state.streamIndex[kMovieSubtitle] < 0 || state.subtitles.Remaining() <= 0) return;
  TMovieQueueFrame* subtitle = state.subtitles.Peek();
  if (!subtitle->hasSubtitle) return;
  if (!(subtitle->pts + subtitle->subtitle.start_display_time / 1000.0 <= picturePts)) return;
  for (unsigned i = 0; i < subtitle->subtitle.num_rects; ++i) MovieDrawSubtitleText(*subtitle->subtitle.rects[i]);
}

/// A picture of another size or kind than the texture replaces it.
void EnsureTexture(TMovieState& state, const TMovieQueueFrame& picture) {
  if (!CanDraw()) return;
  TMovieFrame* texture = state.texture;
  if (texture && texture->width == picture.width && texture->height == picture.height &&
      state.textureYuv == picture.yuv)
    return;
  MovieFreeTexture(state);
  state.texture = gRenderer->CreateMovieFrame(picture.width, picture.height, true);
  state.textureYuv = picture.yuv;
}

void DisplayFrame(TMovieState& state) {
  if (state.streamIndex[kMovieVideo] < 0 || !state.pictures.IsLastShown()) return;
  TMovieQueueFrame& picture = *state.pictures.PeekLast();
  if (picture.picture.empty()) return;
  const bool ownFrame = !state.drawnByOwner && CanDraw();
  if (ownFrame) {
    RenderMutex().Lock();
    gRenderer->BeginFrame(true, 0);
  }
  state.drawnThisRefresh = true;
  if (CanDraw()) {
    gGraphicsSubSystem->SetBlendMode(kBlendOne, kBlendZero, kBlendSameAsColor, kBlendSameAsColor);
    gGraphicsSubSystem->DisableScissor();
    EnsureTexture(state, picture);
    if (picture.yuv && state.texture) gRenderer->RenderMovieFrameYUV(state.texture, picture.picture.data());
    DrawTexture(state, picture.yuv ? nullptr : picture.picture.data());
  }
  if (TMovie* owner = state.owner) {
    if (owner->frameHookB) owner->frameHookB();
    if (owner->frameHookA) owner->frameHookA();
  }
  TPictureIO* pausePicture = GetMovieContext().pausePicture;
  if (state.paused && pausePicture && CanDraw()) pausePicture->Draw(TMatrix3(), 0xFFFFFF, nullptr, 1.0f, 1.0f);
  DrawSubtitles(state, picture.pts);
  if (ownFrame) {
    gRenderer->EndFrame(true, false);
    RenderMutex().Unlock();
  }
}

double PictureDuration(const TMovieState& state, const TMovieQueueFrame& a, const TMovieQueueFrame& b) {
  if (a.serial != b.serial) return 0;
  double duration = b.pts - a.pts;
  if (std::isnan(duration) || duration <= 0 || duration > state.maxFrameDuration) return a.duration;
  return duration;
}

double TargetDelay(const TMovieState& state, double delay) {
  // Every movie follows the audio or the external clock, never the pictures.
  double diff = state.videoClock.Get() - state.MasterClock();
  double threshold = std::max(kSyncThresholdMin, std::min(kSyncThresholdMax, delay));
  if (std::isnan(diff) || std::fabs(diff) >= state.maxFrameDuration) return delay;
  if (diff <= -threshold) return std::max(0.0, delay + diff);
  if (diff >= threshold && delay > kFrameDuplicationThreshold) return delay + diff;
  if (diff >= threshold) return 2 * delay;
  return delay;
}

/// Drops the subtitles whose time is over at clock (seconds).
void DropExpiredSubtitles(TMovieState& state, double clock) {
  if (state.streamIndex[kMovieSubtitle] < 0) return;
  while (state.subtitles.Remaining() > 0) {
    TMovieQueueFrame& first = *state.subtitles.Peek();
    TMovieQueueFrame* second = state.subtitles.Remaining() > 1 ? state.subtitles.PeekNext() : nullptr;
    if (first.serial != state.packets[kMovieSubtitle].Serial().load() ||
        clock > first.pts + first.subtitle.end_display_time / 1000.0 ||
        (second && clock > second->pts + second->subtitle.start_display_time / 1000.0))
      state.subtitles.Next();
    else
      break;
  }
}

void ShowSoundOnly(TMovieState& state) {
  // Without pictures nothing starts the sound, and nothing would ever be shown: a movie of
  // sound alone plays it and lets its owner's frame go on.
  if (!state.audioOutputStarted) MovieStartAudioOutput(state);
  double now = MovieNow();
  if (state.forceRefresh || now - state.lastSoundOnlyRefresh >= kSoundOnlyRefresh) {
    state.lastSoundOnlyRefresh = now;
    state.drawnThisRefresh = true;
  }
  DropExpiredSubtitles(state, state.audioClock.GetPts());
}

/// A live input cannot be read ahead: the external clock it follows runs a little slower or
/// faster to keep its queues neither empty nor overfull.
void AdjustExternalClockSpeed(TMovieState& state) {
  if (state.paused || state.MasterKind() != kMovieClockExternal || !state.realtime) return;
  int counts[2], open = 0;
  for (int kind : {kMovieVideo, kMovieAudio})
    if (state.streamIndex[kind] >= 0) counts[open++] = state.packets[kind].GetCount();
  state.externalClock.SetSpeed(NextExternalClockSpeed(state.externalClock.GetSpeed(), counts, open));
}

/// True when the picture stream has ended without a single picture.
bool PicturelessVideo(const TMovieState& state) {
  return !state.pictures.IsLastShown() && state.pictures.Remaining() == 0 &&
         state.decoders[kMovieVideo].finished == state.packets[kMovieVideo].Serial().load();
}

void VideoRefresh(TMovieState& state) {
  AdjustExternalClockSpeed(state);
  // A picture stream that gave no picture would never start the sound, whose queue then never
  // drains: the movie would neither play nor end.
  if (state.streamIndex[kMovieVideo] < 0 || PicturelessVideo(state)) {
    if (state.streamIndex[kMovieAudio] >= 0) ShowSoundOnly(state);
    state.forceRefresh = false;
    return;
  }
  TMovieFrameQueue& pictures = state.pictures;
  while (pictures.Remaining() > 0) {
    TMovieQueueFrame& last = *pictures.PeekLast();
    TMovieQueueFrame& next = *pictures.Peek();
    if (next.serial != state.packets[kMovieVideo].Serial().load()) {
      pictures.Next();
      continue;
    }
    if (last.serial != next.serial) state.frameTimer = MovieNow();
    if (state.paused) break;
    double delay = TargetDelay(state, PictureDuration(state, last, next));
    double now = MovieNow();
    if (now < state.frameTimer + delay) break;
    state.frameTimer += delay;
    if (delay > 0 && now - state.frameTimer > kSyncThresholdMax) state.frameTimer = now;
    {
      std::lock_guard<std::mutex> lock(pictures.Mutex());
      if (!std::isnan(next.pts)) state.videoClock.Set(next.pts, next.serial);
    }
    state.externalClock.SyncToSlave(state.videoClock);
    if (pictures.Remaining() > 1) {
      TMovieQueueFrame& after = *pictures.PeekNext();
      double duration = PictureDuration(state, next, after);
      if (!state.step && state.frameDrop != 0 && now > state.frameTimer + duration) {
        pictures.Next();
        continue;
      }
    }
    DropExpiredSubtitles(state, state.videoClock.GetPts());
    pictures.Next();
    state.forceRefresh = true;
    if (state.step && !state.paused) MovieTogglePause(state);
    break;
  }
  if (state.forceRefresh && pictures.IsLastShown()) DisplayFrame(state);
  state.forceRefresh = false;
}

void HandleAlloc(TMovieState& state) {
  // The sound starts with the first picture.
  if (!state.audioOutputStarted && state.streamIndex[kMovieAudio] >= 0) MovieStartAudioOutput(state);
}

}  // namespace

void MovieQuit(TMovieState& state) {
  MovieStreamClose(state);
  state.quitting = true;
}

void MovieFreeTexture(TMovieState& state) {
  if (state.texture && gRenderer) gRenderer->DeleteMovieFrame(state.texture);
  state.texture = nullptr;
}

void MovieDrawBlackFrame() {
  if (!CanDraw()) return;
  RenderMutex().Lock();
  gRenderer->BeginFrame(true, 0);
  gRenderer->EndFrame(true, false);
  RenderMutex().Unlock();
}

bool MovieRefresh(TMovieState& state, bool draw) {
  if (gRenderer && (gRenderer->GetRenderWidth() != state.renderWidth ||
                    gRenderer->GetRenderHeight() != state.renderHeight)) {
    state.renderWidth = gRenderer->GetRenderWidth();
    state.renderHeight = gRenderer->GetRenderHeight();
    state.forceRefresh = true;
  }
  state.drawnThisRefresh = false;
  // However the movie's streams behave, the owner's frame goes on after this wait.
  const double giveUp = MovieNow() + kLongestRefreshWait;
  while (!state.quitting) {
    if (state.paused) state.forceRefresh = true;
    MoviePushEvent(state, MovieRefreshEvent);
    for (int type; (type = MovieTakeEvent(state)) != 0;) {
      if (type == MovieAllocEvent) {
        HandleAlloc(state);
      } else if (type == MovieQuitEvent) {
        MovieQuit(state);
      } else if (type == MovieRefreshEvent) {
        if (state.quitting) return false;
        if (state.streamsChosen) VideoRefresh(state);
      }
    }
    if (state.quitting) return false;
    if (!state.drawnThisRefresh && draw) {
      DrawTexture(state, nullptr);
      if (state.pictures.IsLastShown()) DrawSubtitles(state, state.pictures.PeekLast()->pts);
      state.drawnThisRefresh = true;
    } else if (!state.drawnThisRefresh) {
      // Paused before its first picture, a movie has nothing to show until it resumes: waiting
      // here would never end.
      if (state.paused || MovieNow() >= giveUp) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (state.ended && !state.loop) return false;
    if (state.drawnThisRefresh) return true;
  }
  return false;
}
