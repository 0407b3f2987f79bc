// A movie's answers to its owner's SDL events: pause, Escape, drag seeking, taps and swipes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>

#include "sound/movie/movie.h"
#include "tests/sound/movie/movie_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using movietest::Fixture;
using movietest::OpenMovie;
using movietest::WaitFor;

// The kind of window event goes into the nested field, while the type is the same for all of them.
// The braces zero the rest of the union, here and in the helpers below, so no event carries stray
// values.
SDL_Event WindowEvent(Uint8 kind) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = kind;
  return event;
}

SDL_Event KeyUp(SDL_Keycode key) {
  SDL_Event event{};
  event.type = SDL_KEYUP;
  event.key.keysym.sym = key;
  return event;
}

// The state is a mask of the buttons held during the motion, not the number of one button, so
// callers can combine masks.
SDL_Event Drag(int x, Uint32 buttons) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.state = buttons;
  return event;
}

// SDL gives touch positions as fractions from 0 to 1. The finger's id stays 0, so the two-finger
// rows send identical events, and only counting downs against ups can tell the first release from
// the last.
SDL_Event Finger(Uint32 type, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

SDL_Event Gesture(float x) {
  SDL_Event event{};
  event.type = SDL_MULTIGESTURE;
  event.mgesture.x = x;
  return event;
}

/// Pushes the event through SDL's queue and hands what comes out to the movie. (Peeking by
/// type: SDL_PollEvent stops at the sentinel it queues after pumping.)
bool Deliver(TMovie& movie, SDL_Event event) {
  // SDL_PushEvent returns 1 when the event was queued and 0 when a filter dropped it.
  EXPECT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  SDL_Event taken{};
  // With the same type as lower and upper bound, this removes the oldest event of that type and
  // leaves the others queued. Each event is taken out before the next is pushed, so the movie gets
  // the one just sent.
  EXPECT_EQ(SDL_PeepEvents(&taken, 1, SDL_GETEVENT, event.type, event.type), 1);
  return movie.HandleEvent(taken);
}

// Starts SDL's event subsystem afresh for each test. The movies are locals of the test bodies, so
// they are destroyed before TearDown() shuts SDL down.
class MovieEvents : public testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
  void TearDown() override {
    // This global is changed by the table test and would otherwise carry over into the next test.
    MoviePauseAllowed = true;
    SDL_Quit();
  }

  /// A playing movie whose streams are chosen.
  void Start(TMovie& movie) {
    OpenMovie(movie, Fixture("multi.mkv"));
    ASSERT_TRUE(WaitFor([&] { return movie.HasChosenStreams(); }));
    // The clip lasts 2 s; looping keeps it from ending by itself in the middle of a test.
    movie.SetLoop(true);
  }
};

TEST_F(MovieEvents, EachEventDoesWhatItsRowSays) {
  TMovie movie;
  Start(movie);
  // One event and what must follow: used is what HandleEvent() returns, pausedAfter the state
  // right after it. The two are independent, since losing the focus pauses the movie but leaves
  // the event to the owner.
  struct Step {
    const char* what;
    SDL_Event event;
    bool pauseAllowed;
    bool used;
    bool pausedAfter;
  };
  // The rows run in order on one movie, and each starts from the state the last one left. For the
  // swipes, a finger at 0.1 puts the mark at 0.3, which 0.25 misses. The long move to 0.5 shifts
  // it to 0.7, which 0.65 misses and 0.75 passes, but there pausing is forbidden.
  const Step steps[] = {
      {"focus lost pauses", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), true, false, true},
      {"focus lost again keeps the pause", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), true, false, true},
      {"focus gained resumes", WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), true, false, false},
      {"focus gained while playing", WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), true, false, false},
      {"space pauses", KeyUp(SDLK_SPACE), true, true, true},
      {"space resumes", KeyUp(SDLK_SPACE), true, true, false},
      {"space without pausing allowed", KeyUp(SDLK_SPACE), false, true, false},
      {"another key", KeyUp(SDLK_a), true, false, false},
      {"a finger down", Finger(SDL_FINGERDOWN, 0.5f, 0.5f), true, false, false},
      {"a second finger", Finger(SDL_FINGERDOWN, 0.5f, 0.5f), true, false, false},
      {"one of two fingers up", Finger(SDL_FINGERUP, 0.5f, 0.5f), true, false, false},
      {"the last finger up: a tap pauses", Finger(SDL_FINGERUP, 0.5f, 0.5f), true, false, true},
      {"a tap resumes", Finger(SDL_FINGERDOWN, 0.1f, 0.5f), true, false, true},
      {"", Finger(SDL_FINGERUP, 0.1f, 0.5f), true, false, false},
      {"a tap without pausing allowed", Finger(SDL_FINGERDOWN, 0.1f, 0.5f), false, false, false},
      {"", Finger(SDL_FINGERUP, 0.1f, 0.5f), false, false, false},
      // The finger rests at 0.1; a short move is not remembered, a swipe of 0.2 past it is
      // not there yet.
      {"a short move", Finger(SDL_FINGERMOTION, 0.3f, 0.5f), true, false, false},
      {"a gesture less than 0.2 to the right", Gesture(0.25f), true, false, false},
      {"a long move is remembered", Finger(SDL_FINGERMOTION, 0.5f, 0.5f), true, false, false},
      {"so a gesture at 0.65 is no swipe", Gesture(0.65f), true, false, false},
      {"a gesture to the left", Gesture(0.1f), true, false, false},
      {"the swipe with pausing forbidden", Gesture(0.75f), false, false, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // Set before delivery, because the answer to the event depends on it.
    MoviePauseAllowed = step.pauseAllowed;
    EXPECT_EQ(Deliver(movie, step.event), step.used);
    EXPECT_EQ(movie.IsPaused(), step.pausedAfter);
  }
  // The forbidden swipe of the last row must not have ended the movie.
  EXPECT_TRUE(movie.Update());
  MoviePauseAllowed = true;
  // The same gesture as in the last row, now allowed. It is not reported as used; its effect shows
  // in the next Update(), which returns false and leaves the movie without state.
  EXPECT_FALSE(Deliver(movie, Gesture(0.75f)));
  EXPECT_FALSE(movie.Update()) << "a swipe ends the movie";
  EXPECT_FALSE(movie.HasState());
  // Space counted as used in the table even with pausing forbidden, so false here comes from the
  // missing state.
  EXPECT_FALSE(Deliver(movie, KeyUp(SDLK_SPACE))) << "a closed movie takes no event";
}

TEST_F(MovieEvents, EscapeEndsTheMovie) {
  TMovie movie;
  Start(movie);
  // Escape is reported as used, unlike the swipe, but it too ends the movie by the next Update().
  EXPECT_TRUE(Deliver(movie, KeyUp(SDLK_ESCAPE)));
  EXPECT_FALSE(movie.Update());
  EXPECT_FALSE(movie.HasState());
}

TEST_F(MovieEvents, DraggingWithTheLeftButtonSeeksWhereTheOwnerDrawsIt) {
  testsupport::TLogCapture log;
  TMovie movie;
  Start(movie);
  // The same drag is used further down; only the Draw() call between makes the difference, so the
  // order matters.
  EXPECT_FALSE(Deliver(movie, Drag(320, SDL_BUTTON_LMASK))) << "only a movie its owner draws seeks";
  ASSERT_TRUE(movie.Draw(0, 0, 640, 480));
  EXPECT_FALSE(Deliver(movie, Drag(320, SDL_BUTTON_RMASK)));
  // The left button must be the only one held: with the right one added, the drag is refused.
  EXPECT_FALSE(Deliver(movie, Drag(320, SDL_BUTTON_LMASK | SDL_BUTTON_RMASK)));
  // 320 is half of 640, which is both the window width given by OpenMovie() and the width drawn
  // above.
  EXPECT_TRUE(Deliver(movie, Drag(320, SDL_BUTTON_LMASK)));
  std::vector<std::string> lines = log.Lines();
  auto seek = std::find_if(lines.begin(), lines.end(),
                           [](const std::string& line) { return line.find("Seek to") != std::string::npos; });
  ASSERT_NE(seek, lines.end());
  // Half of the window's width is half of the 2 s movie.
  EXPECT_NE(seek->find("Seek to 50% ( 0:00:01) of total duration ( 0:00:02)"), std::string::npos) << *seek;
  EXPECT_TRUE(movie.Draw(0, 0, 640, 480));
  movie.Close();
}

TEST_F(MovieEvents, WindowManagerAndUserEventsAreOffOnlyWhileAMovieIsOpen) {
  // Remembered instead of assumed, since SDL leaves this event type off by default; closing must
  // bring back what was set before, not simply switch it on.
  const Uint8 windowManager = SDL_EventState(SDL_SYSWMEVENT, SDL_QUERY);
  ASSERT_EQ(SDL_EventState(SDL_USEREVENT, SDL_QUERY), SDL_ENABLE);
  TMovie first, second;
  Start(first);
  // Two movies overlap so that the first Close() can be told from the last, which alone may
  // restore the event states.
  Start(second);
  EXPECT_EQ(SDL_EventState(SDL_USEREVENT, SDL_QUERY), SDL_IGNORE);
  EXPECT_EQ(SDL_EventState(SDL_SYSWMEVENT, SDL_QUERY), SDL_IGNORE);
  first.Close();
  EXPECT_EQ(SDL_EventState(SDL_USEREVENT, SDL_QUERY), SDL_IGNORE) << "one movie is still open";
  second.Close();
  EXPECT_EQ(SDL_EventState(SDL_USEREVENT, SDL_QUERY), SDL_ENABLE);
  EXPECT_EQ(SDL_EventState(SDL_SYSWMEVENT, SDL_QUERY), windowManager);
}

}  // namespace
