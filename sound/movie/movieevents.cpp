// The owner's side of a movie: its SDL event handling.
#include <SDL.h>

extern "C" {
#include <libavutil/avutil.h>
}

#include <cmath>

#include "base/log.h"
#include "sound/movie/movie.h"
#include "sound/movie/moviestate.h"

namespace {

// Turns the owner's SDL events into pause, quit and seek calls on the movie state.
// MovieHandleEvent returns true for the space and escape keys and for a left-button drag on a
// movie the owner draws; window and touch events return false even when they acted. Touch gestures
// span several events, so the finger count and reference position are kept in the state.
constexpr float kFingerMoveDistance = 0.3f;
constexpr float kSwipeDistance = 0.2f;

void TogglePauseClearingStep(TMovieState& state) {
  MovieTogglePause(state);
  state.step = false;
}

/// Dragging across the movie seeks to the same fraction of it.
void SeekToFraction(TMovieState& state, int x) {
  int width = state.width;
  // The width is a divisor below. While a seek is pending further motion is ignored, so a drag
  // doesn't pile up seeks.
  if (width <= 0 || state.seek.IsPending()) return;
  double fraction = static_cast<double>(x) / width;
  int64_t duration = state.input.duration;
  // Without a usable duration the fraction is taken of the byte size instead.
  if (state.seekByBytes > 0 || duration == AV_NOPTS_VALUE || duration <= 0) {
    MovieStreamSeek(state, static_cast<int64_t>(static_cast<double>(state.input.byteSize) * fraction), true);
    return;
  }
  int64_t totalSeconds = duration / AV_TIME_BASE;
  int64_t targetSeconds = static_cast<int64_t>(fraction * static_cast<double>(totalSeconds));
  if (gLogLevel > kLogWarning)
    LogMessage(kLogInfo, L"Seek to %2.0f%% (%2d:%02d:%02d) of total duration (%2d:%02d:%02d)", fraction * 100,
               static_cast<int>(targetSeconds / 3600), static_cast<int>(targetSeconds % 3600 / 60),
               static_cast<int>(targetSeconds % 60), static_cast<int>(totalSeconds / 3600),
               static_cast<int>(totalSeconds % 3600 / 60), static_cast<int>(totalSeconds % 60));
  // At x 200 of 800 the fraction is 0.25; a movie of 120,000,000 microseconds gives 30,000,000.
  // The start time is added next, as a stream's times need not begin at 0.
  int64_t target = static_cast<int64_t>(fraction * static_cast<double>(duration));
  if (state.input.startTime != AV_NOPTS_VALUE) target += state.input.startTime;
  MovieStreamSeek(state, target, false);
}

bool HandleKeyUp(TMovieState& state, SDL_Keycode key) {
  if (key == SDLK_SPACE) {
    // The key counts as handled even when pausing is not allowed.
    if (MoviePauseAllowed) TogglePauseClearingStep(state);
    return true;
  }
  if (key == SDLK_ESCAPE) {
    MovieQuit(state);
    return true;
  }
  return false;
}

void HandleWindowEvent(TMovieState& state, Uint8 event) {
  // The paused state is checked because the call toggles: losing focus must not resume a paused
  // movie.
  if ((event == SDL_WINDOWEVENT_FOCUS_LOST && !state.paused) || (event == SDL_WINDOWEVENT_FOCUS_GAINED && state.paused))
    TogglePauseClearingStep(state);
}

}  // namespace

bool MovieHandleEvent(TMovieState& state, const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT: HandleWindowEvent(state, event.window.event); return false;
    case SDL_KEYUP: return HandleKeyUp(state, event.key.keysym.sym);
    case SDL_MOUSEMOTION:
      // An exact comparison, so a drag with a second button held doesn't seek.
      if (event.motion.state != SDL_BUTTON_LMASK || !state.drawnByOwner) return false;
      SeekToFraction(state, event.motion.x);
      return true;
    case SDL_FINGERDOWN:
      ++state.fingers;
      state.fingerX = event.tfinger.x;
      state.fingerY = event.tfinger.y;
      return false;
    case SDL_FINGERMOTION:
      // Touch positions are fractions of the window. The reference point moves on after a distance
      // of 0.3, so shorter moves are still measured from the earlier point.
      if (std::hypot(event.tfinger.x - state.fingerX, event.tfinger.y - state.fingerY) >= kFingerMoveDistance) {
        state.fingerX = event.tfinger.x;
        state.fingerY = event.tfinger.y;
      }
      return false;
    case SDL_FINGERUP:
      if (state.fingers > 0) --state.fingers;
      // Acts when the last finger lifts, so a touch with several fingers toggles the pause once.
      if (state.fingers == 0 && MoviePauseAllowed) MovieTogglePause(state);
      return false;
    case SDL_MULTIGESTURE:
      // The difference is signed, so a swipe to the right quits: from 0.40 to a gesture centre at
      // 0.65 is 0.25, above the 0.2 needed.
      if (event.mgesture.x - state.fingerX >= kSwipeDistance && MoviePauseAllowed) MovieQuit(state);
      return false;
    default: return false;
  }
}
