// The text of ASS subtitle events as the movie hands it to the font manager.
#include <gtest/gtest.h>

#include "assets/fonts/fontmanager.h"
#include "sound/movie/movie.h"
#include "sound/movie/moviesubtitle.h"
#include "tests/sound/movie/movie_fixture.h"

namespace {

// Each case runs one packet's text through MovieAssDialogueText. In the Dialogue: form nine
// comma-separated fields come before the text, so the comma in "a, b" belongs to the text and
// stays. Two Dialogue lines are joined by one line break, and the line ending after the last adds
// none. In "One\hsmall\step" the \h becomes a space and \s vanishes, which leaves "One smalltep".
TEST(MovieSubtitle, DialogueTextLosesItsOverridesAndBreaksAtBackslashN) {
  struct Case {
    const char* ass;
    const char* text;
  };
  const Case cases[] = {
      {"Dialogue: 0,0:00:00.20,0:00:01.00,Default,,0,0,0,,{\\i1\\pos(10,20)}Hello\\NWorld\r\n", "Hello\nWorld"},
      {"Dialogue: 0,0:00:00.20,0:00:01.00,Default,,0,0,0,,One\\hsmall\\step\n"
       "Dialogue: 0,0:00:00.20,0:00:01.00,Default,,0,0,0,,a, b\\nc\n",
       "One smalltep\na, b\nc"},  // a backslash before another letter drops both
      // FFmpeg's own events: eight fields before the text.
      {"0,0,Default,,0,0,0,,{\\b1}Hello\\NWorld", "Hello\nWorld"},
      // Too few fields: nothing is drawn.
      {"Dialogue: 0,0:00:00.20,Default,Text", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(MovieAssDialogueText(c.ass), c.text) << c.ass;
  // A null pointer counts as empty text, like the "" case above.
  EXPECT_EQ(MovieAssDialogueText(nullptr), "");
}

}  // namespace

namespace {

/// Records the subtitle signals instead of drawing them.
class TRecordingFonts final : public TFontManager {
public:
  // Echoes the signal's code as the answer and keeps the text and place of subtitle draws; other
  // signals leave no record. The text is stored as UTF-8 so that the test can compare it with a
  // narrow literal.
  void HandleSignal(const TSignalMessage& message, TSignalMessage& answer) override {
    answer.code = message.code;
    if (message.code == FontSignalDrawSubtitle) texts.push_back({ToUTF8(message.text), message.value1, message.value2});
  }
  struct TText {
    std::string text;
    int x, y;
  };
  std::vector<TText> texts;
};

TEST(MovieSubtitle, AMovieSendsItsDialogueToTheFontManager) {
  std::string ass = movietest::FixtureDir().File("dialogue.ass");
  // The event lasts from 0.10 s to 1.50 s, well inside the two-second clip made below, so playing
  // on from the start must meet it.
  testsupport::WriteFileBytes(ass,
                              "[Script Info]\nScriptType: v4.00+\nPlayResX: 160\nPlayResY: 120\n\n"
                              "[V4+ Styles]\nFormat: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, "
                              "OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, "
                              "Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n"
                              "Style: Default,Arial,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,"
                              "0,1,1,0,2,10,10,10,1\n\n[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, "
                              "MarginR, MarginV, Effect, Text\n"
                              "Dialogue: 0,0:00:00.10,0:00:01.50,Default,,0,0,0,,{\\an8\\i1}Two\\Nwords\n");
  std::string path = movietest::FixtureDir().File("dialogue.mkv");
  ASSERT_EQ(testsupport::RunCommand("ffmpeg -v error -y -f lavfi -i testsrc=duration=2:size=160x120:rate=25 -i " + ass +
                                    " -c:v mpeg4 -c:s ass -metadata:s:s:0 language=eng " + path)
                .exitCode,
            0);
  // Declared before the movie, so it is destroyed after it: the movie is handed its address in
  // Open.
  TRecordingFonts fonts;
  TMovie movie;
  TSize window(640, 480);
  ASSERT_TRUE(movie.Init(false));
  ASSERT_TRUE(movie.Open(FromUTF8(path), nullptr, &fonts, nullptr, L"en", L"", false, &window, 0, nullptr, 7));
  // Stops at the first recorded text. The assertion also guards the front() calls below, which
  // need a non-empty list.
  ASSERT_TRUE(movietest::PlayUntil(movie, [&] { return !fonts.texts.empty(); }));
  movie.Close();
  EXPECT_EQ(fonts.texts.front().text, "Two\nwords");
  // Without a renderer the window stands for the render area: centred, 100 pixels up.
  EXPECT_EQ(fonts.texts.front().x, 320);
  // 480 - 100 = 380, as 640 / 2 = 320 gives x. The \an8 in the event, which in ASS asks for the
  // top, does not change the place sent.
  EXPECT_EQ(fonts.texts.front().y, 380);
}

}  // namespace
