// Full-screen movies in the game: the sounds at their start and end, the events that reach the
// game while one plays, a second movie, and movies that do not open.
#include "app/frame_client.h"
#include "app/engine.h"
#include "app/game_control.h"
#include "app/game_controllers.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "lua/lua_run.h"
#include "lua/lua_state.h"
#include "sound/movie/movie.h"
#include "sound/movie/moviecontext.h"
#include "tests/sound/quiet_sound.h"
#include "tests/support/support.h"

#include <SDL.h>
#include <lua.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Each call adds a word, so the string shows both which calls came and in what order.
struct RecordingSound : TQuietSound {
  void ResumeAll() override { calls += "resume "; }
  void PauseAll() override { calls += "pause "; }
  void StopAll() override { calls += "stop "; }
  std::string calls;
};

// A second of a small movie with sound, made once.
const std::string& MovieFile() {
  // The folder is declared before the path because making the path uses it, and being static it
  // keeps the movie for all tests of the run.
  static testsupport::TempDir dir;
  static const std::string path = [] {
    const std::string file = dir.File("movie.mkv");
    // Needs ffmpeg on the search path. The result is ten pictures of 64x48 with a 440 Hz tone.
    const std::string command = "ffmpeg -v error -f lavfi -i testsrc=duration=1:size=64x48:rate=10 -f lavfi "
                                "-i sine=frequency=440:duration=1 -c:v mpeg4 -c:a libvorbis -y " + file;
    // An ASSERT cannot stand here, since it returns without a value and this function returns a
    // string.
    EXPECT_EQ(std::system(command.c_str()), 0);
    return file;
  }();
  return path;
}

class MoviePlaybackTest : public testing::Test {
protected:
  MoviePlaybackTest() {
    auto owned = std::make_unique<RecordingSound>();
    // The control takes over ownership on the next line; the plain pointer stays for reading the
    // calls and is good only while the control keeps this sound.
    sound = owned.get();
    control.SetSoundInterface(std::move(owned));
    InitLua(&control.GetGame(), L"", L"", L"");
  }
  // The movie is ended before Lua is closed, because its events can call the script function
  // movieEvent.
  ~MoviePlaybackTest() override {
    control.GetMovie().Stop();
    control.GetMovie().Update();
    CloseLua();
  }

  bool Play(const std::string& path, int32_t handling) { return control.PlayAVI(FromUTF8(path), true, handling); }
  // The text is copied before the stack is emptied, since Lua guarantees the pointer only while
  // the value is on the stack. A result that is neither a string nor a number becomes "(nil)".
  std::string LuaString(const char* code) {
    RunLuaCode(code);
    const char* text = lua_tostring(GetLuaState(), -1);
    std::string value = text ? text : "(nil)";
    lua_settop(GetLuaState(), 0);
    return value;
  }

  // Declared before the control, which is built over it and must be destroyed first.
  TEngine engine;
  TGameControl control{engine};
  RecordingSound* sound = nullptr;
};

TEST_F(MoviePlaybackTest, SoundHandlingActsAtTheStartAndAtTheEnd) {
  // atEnd is the whole record since the start of the case, not just what the end adds. For
  // kMovieSoundsPauseResume the start leaves "pause " and the end makes it "pause resume ". The
  // last case, 7, is expected to touch no sound, like kMovieSoundsKeep.
  struct Case {
    int32_t handling;
    const char* atStart;
    const char* atEnd;
  };
  const Case cases[] = {
      {kMovieSoundsPause, "pause ", "pause "},
      {kMovieSoundsPauseResume, "pause ", "pause resume "},
      {kMovieSoundsKeep, "", ""},
      {kMovieSoundsStop, "stop ", "stop "},
      {7, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handling);
    sound->calls.clear();
    EXPECT_TRUE(Play(MovieFile(), c.handling));
    EXPECT_TRUE(control.IsMoviePlaying());
    EXPECT_EQ(sound->calls, c.atStart);
    control.GetMovie().Stop();
    // Update() answers whether a movie goes on; after Stop() it has to say no.
    EXPECT_FALSE(control.GetMovie().Update());
    EXPECT_FALSE(control.IsMoviePlaying());
    EXPECT_EQ(sound->calls, c.atEnd);
  }
}

TEST_F(MoviePlaybackTest, DisabledMoviesAndEmptyPathsChangeNothing) {
  // Stopping the sounds is asked for on purpose: a refusal that came too late would leave "stop "
  // in the record, which must stay empty.
  EXPECT_FALSE(control.PlayAVI(wxFileName(), true, kMovieSoundsStop));
  control.SetMoviesEnabled(false);
  EXPECT_FALSE(Play(MovieFile(), kMovieSoundsStop));
  EXPECT_FALSE(control.IsMoviePlaying());
  EXPECT_EQ(sound->calls, "");
}

// A missing or broken file plays as a movie that ends at the next frame, with its sounds restored.
TEST_F(MoviePlaybackTest, AMovieThatDoesNotOpenEndsAtTheNextFrame) {
  testsupport::TempDir dir;
  const std::string broken = dir.File("broken.mkv");
  testsupport::WriteFileBytes(broken, "not a movie at all");
  for (const std::string& path : {dir.File("missing.mkv"), broken}) {
    sound->calls.clear();
    Play(path, kMovieSoundsPauseResume);
    EXPECT_TRUE(control.IsMoviePlaying());
    // Waits at most 500 times 10 ms, about five seconds, so a movie that never ends fails the next
    // check instead of hanging the test.
    for (int frame = 0; frame < 500 && control.GetMovie().Update(); ++frame) SDL_Delay(10);
    EXPECT_FALSE(control.IsMoviePlaying()) << path;
    EXPECT_EQ(sound->calls, "pause resume ");
  }
}

// The second movie replaces the first and its sound handling; only one movie is open. Each
// loads its own pause picture, the first one's freed (the leak check sees it), and none is
// left for other movies to draw once the movie has ended.
TEST_F(MoviePlaybackTest, ASecondMovieReplacesTheFirst) {
  testsupport::TempDir dir;
  const std::string picture = dir.File("pause.png");
  // Needs ImageMagick's convert on the search path; without the picture there would be no pause
  // screen to load.
  ASSERT_EQ(std::system(("convert -size 8x8 xc:red " + picture).c_str()), 0);
  control.GetGame().GetGameObjectRef().SetPath(fGameVideoPauseScreen, FromUTF8(picture), smAlways);
  // Counted against the number before, so movies opened elsewhere do not disturb the check.
  const size_t before = TMovie::OpenMovies().size();
  Play(MovieFile(), kMovieSoundsPauseResume);
  TPictureIO* first = GetMovieContext().pausePicture;
  // Only checked for null. Comparing it with the second picture's address would prove nothing,
  // because freed memory can be handed out again at the same address.
  EXPECT_NE(first, nullptr);
  Play(MovieFile(), kMovieSoundsStop);
  EXPECT_NE(GetMovieContext().pausePicture, nullptr);
  EXPECT_EQ(TMovie::OpenMovies().size(), before + 1);
  EXPECT_EQ(control.GetMovie().GetSoundHandling(), kMovieSoundsStop);
  control.GetMovie().Stop();
  control.GetMovie().Update();
  EXPECT_EQ(GetMovieContext().pausePicture, nullptr);
  // There is no "resume " although the first movie was to resume at its end: being replaced does
  // not run its end handling.
  EXPECT_EQ(sound->calls, "pause stop ");
}

TEST_F(MoviePlaybackTest, EscapeEndsTheMovie) {
  Play(MovieFile(), kMovieSoundsKeep);
  SDL_Event escape{};
  escape.type = SDL_KEYUP;
  escape.key.keysym.sym = SDLK_ESCAPE;
  // True means that the movie keeps the event from the game. The movie is gone after the Update()
  // that follows.
  EXPECT_TRUE(control.GetMovie().FilterEvent(escape));
  EXPECT_FALSE(control.GetMovie().Update());
  EXPECT_FALSE(control.IsMoviePlaying());
  EXPECT_FALSE(control.GetMovie().FilterEvent(escape));  // no movie: the game's own
}

TEST_F(MoviePlaybackTest, PointerEventsReachMovieEventAndGoOnToTheGame) {
  Play(MovieFile(), kMovieSoundsKeep);
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.x = 12;
  down.button.y = 34;
  // Without the function nothing happens.
  EXPECT_FALSE(control.GetMovie().FilterEvent(down));
  // The script writes each call as kind, place and pad. A place that is a table is written as x,y
  // and anything else as plain text, so the press gives "mouseDown 12,34 nil".
  ASSERT_TRUE(RunLuaCode("seen = {} function movieEvent(kind, where, pad) "
                         "seen[#seen + 1] = kind .. ' ' .. (type(where) == 'table' and where.x .. ',' .. where.y or "
                         "tostring(where)) .. ' ' .. tostring(pad) end return 0"));
  // Removes the result that RunLuaCode leaves on the Lua stack.
  lua_settop(GetLuaState(), 0);
  // The function has heard the press, yet the answer stays false, so the game gets the event too.
  EXPECT_FALSE(control.GetMovie().FilterEvent(down));
  SDL_Event button{};
  button.type = SDL_CONTROLLERBUTTONDOWN;
  button.cbutton.button = 2;
  button.cbutton.which = 5;
  control.GetMovie().FilterEvent(button);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 3;
  control.GetMovie().FilterEvent(wheel);
  // The first press is absent because it came before the function existed. Controller button 2
  // arrives as 1000003, with the device number 5 as the pad.
  EXPECT_EQ(LuaString("return table.concat(seen, '; ')"), "mouseDown 12,34 nil; controllerDown 1000003 5;  0 nil");
}

// A controller plugged in while a movie plays is opened and reported, with or without movieEvent.
TEST_F(MoviePlaybackTest, AControllerPluggedInIsOpenedAndReported) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  ASSERT_TRUE(RunLuaCode("kinds = {} function onKey(kind) kinds[#kinds + 1] = tostring(kind) return false end return 0"));
  lua_settop(GetLuaState(), 0);
  control.GetLuaHandlers().AddKeyEventHandler(L"onKey");
  // Attaches a virtual controller with 2 axes, 11 buttons and no hat, so no hardware is needed; a
  // negative result means that SDL refused.
  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 11, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  Play(MovieFile(), kMovieSoundsKeep);
  SDL_Event added{};
  added.type = SDL_CONTROLLERDEVICEADDED;
  // In this event SDL gives the device index, while RemoveController below takes the instance id,
  // hence the conversion there.
  added.cdevice.which = device;
  EXPECT_TRUE(control.GetMovie().FilterEvent(added));
  EXPECT_EQ(control.GetGameController().GetControllerCount(), 1);
  EXPECT_EQ(LuaString("return table.concat(kinds, ' ')"), std::to_string(eMsgControllerConnected));
  // Done before the detaching, after which the index no longer leads to this device's instance id.
  control.GetGameController().RemoveController(SDL_JoystickGetDeviceInstanceID(device));
  SDL_JoystickDetachVirtual(device);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
