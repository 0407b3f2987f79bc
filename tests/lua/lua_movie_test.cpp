// Movies of scripts on a renderer in an off-screen context: drawn until their end, listed while
// open with the stack that opened them, their length against ffprobe and their properties.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "data/game/game_database.h"
#include "data/game/game_tables.h"
#include "lua/lua_object.h"
#include "sound/movie/movie.h"
#include "tests/lua/lua_gpu_fixture.h"

namespace {

class LuaMovies : public luatest::LuaGpuTest {
protected:
  // OpenAL Soft picks its output from this variable when it initialises, so it is set before
  // anything else starts; the null driver needs no sound device.
  void SetUp() override {
    setenv("ALSOFT_DRIVERS", "null", 1);
    StartGpu(64, 48, &game_);
    // One second at 10 frames a second, so ten frames of 32x24. Shell runs in the temporary
    // folder, so the relative name is the path File("clip.mkv") gives.
    Shell("ffmpeg -loglevel error -f lavfi -i testsrc=duration=1:size=32x24:rate=10 -c:v mpeg4 clip.mkv");
  }

  // Outlives the Lua state that was given its address: TearDown closes the state before members
  // are destroyed.
  TQuenvalineGame game_;
};

TEST_F(LuaMovies, AnOpenedMovieDrawsUntilItsEndAndIsListedUntilThen) {
  // The opener is a named function so that the traceback has a name to show, and m is global so
  // that later chunks reach the same movie.
  ASSERT_EQ(Run("function open() m = graphics.movieOpen('qelpath:" + File("clip.mkv") + "') end open()"), "");
  EXPECT_EQ(Results("local v = graphics.openedVideos() return #v, v[1].video, v[1].callstack:sub(1, 16)"),
            "1 " + File("clip.mkv") + " stack traceback:");
  EXPECT_NE(Results("return graphics.openedVideos()[1].callstack").find("in function 'open'"), std::string::npos);
  const double probed = std::atof(Shell("ffprobe -v error -show_entries format=duration -of csv=p=0 clip.mkv").c_str());
  EXPECT_NEAR(std::atof(Results("return m:getDuration()").c_str()), probed, 1e-3);
  EXPECT_EQ(Results("return m.width, m.height, m.pause == m.pause, m:pause() == m, m:resume() == m"),
            "32.0 24.0 true true true");
  Run("m.color = {255, 128, 300, 255} m.blend = true m.loop = 1");
  ASSERT_EQ(TMovie::OpenMovies().size(), 1u);
  const TMovie& movie = *TMovie::OpenMovies().front();
  // The first component lands in the lowest byte and the fourth in the highest. 300 is 0x12C and
  // keeps only its low byte, 0x2C, instead of being clamped to 255.
  EXPECT_EQ(*movie.GetColor(), 0xFF2C80FFu);
  EXPECT_FALSE(movie.GetLoop());
  EXPECT_FALSE(movie.GetBlend());
  int drawn = 0;
  std::string result;
  // Bounds the loop if the movie never ends. An error text also leaves it, and the check after it
  // then shows that text.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  do {
    Frame([&] { result = Results("return m:draw()"); });
    drawn += result == "true";
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (result == "true" && std::chrono::steady_clock::now() < deadline);
  EXPECT_EQ(result, "false");
  EXPECT_GT(drawn, 5);
  EXPECT_EQ(Results("return #graphics.openedVideos()"), "0");
  // A finished movie answers nil instead of raising an error, while its methods can still be
  // looked up.
  EXPECT_EQ(Results("m:finish() return m:draw(), m.width, m:getTime(), type(m.draw)"), "nil nil nil function");
}

TEST_F(LuaMovies, ObjectMoviesStartOnSceneObjectsOnly) {
  TQelObjRef button = game_.CreateObject(eButtons, TQelObjRef(), -1, false);
  PushObject(L, button.Get());
  lua_setglobal(L, "button");
  EXPECT_EQ(Run("graphics.playObjectMovie(button, '" + File("clip.mkv") + "', false, 1, {x = 0, y = 0}, false, "
                "function() ended = true end)"),
            "");
  // The call above raised no error for the button, yet it opened nothing.
  EXPECT_TRUE(TMovie::OpenMovies().empty());
  EXPECT_NE(Run("graphics.playObjectMovie(5, 'x', false, 1, {}, false)").find("QuenvalineObject expected"),
            std::string::npos);
  EXPECT_NE(Run("graphics.movieOpen({})").find("bad argument"), std::string::npos);
  // A method taken from a movie checks its self argument, so another kind of graphics object is
  // refused.
  EXPECT_NE(Run("local m = graphics.movieOpen('" + File("clip.mkv") + "') m.draw(graphics.createTextScrollPane())")
                .find("invalid object"),
            std::string::npos);
}

}  // namespace
