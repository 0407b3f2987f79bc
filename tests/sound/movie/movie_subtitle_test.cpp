// The text of ASS subtitle events as the movie hands it to the font manager.
#include <gtest/gtest.h>

#include "sound/movie/moviesubtitle.h"

namespace {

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
  EXPECT_EQ(MovieAssDialogueText(nullptr), "");
}

}  // namespace
