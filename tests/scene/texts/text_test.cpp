// Running texts: lines of each page, pages by time and click, the speaker's talking, the hooks
// around the text's life and the speech's stereo place.
#include "tests/scene/texts/text_fixture.h"

namespace texts {
namespace {

using Lines = std::vector<std::string>;

// One page and its expected lines. The widths follow from 8 for a letter and 10 for a space: "cd
// ef" is 4 * 8 + 10 = 42. A word wider than the limit stays whole, as "abcdefgh" does with 64
// against 50. When "ab cd ef" is split, the shorter line comes first, although "ab cd" would fit
// as well.
struct LinesCase {
  const char* words;
  int32_t lineWidth;
  Lines lines;
  std::vector<int> widths;
};

TEST_F(TextFixture, EachPageIsBrokenIntoLinesOfTheFont) {
  const LinesCase cases[] = {
      {"ab<br/>cde", -1, {"ab", "cde"}, {16, 24}},
      {"ab cd ef", 50, {"ab", "cd ef"}, {16, 42}},
      {"abcdefgh ab", 50, {"abcdefgh", "ab"}, {64, 16}},
      {"ab", 50, {"ab"}, {16}},
  };
  for (const LinesCase& c : cases) {
    TQelObjRef narrow = BitmapFont(c.lineWidth);
    TGText& text = Show(c.words, TPoint(100, 50));
    // Show has already broken the page with the font the text had then, so changing the link needs
    // a new SplitLines before lines and widths follow the narrow font.
    text.SetLink(fTextFont, narrow, false);
    text.SplitLines();
    EXPECT_EQ(Utf8(text.GetLines()), c.lines) << c.words;
    EXPECT_EQ(text.GetLineWidths(), c.widths) << c.words;
  }
}

// Walks one text through its three kinds of page end: "<pt>" by time, "<p>" by click, and the end
// of the text, which also comes by time and leaves the text inactive without lines.
TEST_F(TextFixture, PagesEndByTimeOrClickAndEachGetsItsLines) {
  TGText& text = Show("ab<pt>cd ef<p>gh", TPoint(10, 20));
  EXPECT_EQ(Utf8(text.GetLines()), (Lines{"ab"}));
  EXPECT_EQ(text.GetInt(fTextTimeToWait), 260);
  EXPECT_EQ(text.GetPoint(fTextPosition), TPoint(10, 20));
  // One short of the 260 to wait; the next update adds the missing 1, so the page turns exactly
  // when the time is reached.
  text.Update(259);
  EXPECT_EQ(Utf8(text.GetLines()), (Lines{"ab"}));
  text.Update(1);
  EXPECT_EQ(Utf8(text.GetLines()), (Lines{"cd ef"}));
  EXPECT_EQ(text.GetInt(fTextTimeToWait), -1) << "this page waits for a click";
  // With a wait of -1 no amount of time turns the page; only NextPage does.
  text.Update(100000);
  EXPECT_EQ(Utf8(text.GetLines()), (Lines{"cd ef"}));
  text.NextPage();
  EXPECT_EQ(Utf8(text.GetLines()), (Lines{"gh"}));
  text.Update(1000);
  EXPECT_FALSE(text.GetBool(fTextActive));
  EXPECT_TRUE(text.GetLines().empty());
}

TEST_F(TextFixture, ATextOfAnObjectUsesTheObjectOutputAndNamesItsOwner) {
  game.SetInt(fGameTextOutput, 1, smAlways);  // speech only: no page for a text without speech
  // The two settings differ on purpose: under the general one this text would have no page, so the
  // line "ab" proves that a text owned by an object follows this setting.
  game.SetInt(fGameObjectTextOutput, 2, smAlways);
  TQelObjRef door = Create(eObjects, "door");
  TGText& text = Show("ab", TPoint(5, 6), door);
  EXPECT_EQ(Utf8(text.GetLines()), (Lines{"ab"}));
  EXPECT_EQ(text.GetLink(fTextOwner).Get(), door.Get());
  EXPECT_EQ(NameOf(text), "text ab") << "the record takes the text's name";
  EXPECT_EQ(text.GetInt(fTextAlignment), 2);
  EXPECT_EQ(text.GetLink(fTextFont).Get(), font.Get());
}

// The speaker's state, whether the text is a background one, and the calls expected in that order.
struct SpeakerCase {
  bool busy, skeletal, background;
  std::vector<std::string> calls;
};

// Being busy silences a speaker only if the text is a background one and the speaker is not
// skeletal. A skeletal speaker is never told to stop walking, but still talks, even when busy
// under a background text.
TEST_F(TextFixture, TheSpeakerStopsAndTalksUnlessABackgroundTextFindsItBusy) {
  const SpeakerCase cases[] = {
      {false, false, false, {"Bob stops walking", "Bob talks -1"}},
      {true, false, false, {"Bob stops walking", "Bob talks -1"}},
      {true, false, true, {}},
      {false, false, true, {"Bob stops walking", "Bob talks -1"}},
      {true, true, true, {"Bob talks -1"}},
      {false, true, false, {"Bob talks -1"}},
  };
  for (const SpeakerCase& c : cases) {
    FakeSpeaker& bob = Speaker("Bob", TPoint(100, 150), TRect(80, 60, 40, 90));
    bob.busy = c.busy, bob.skeletal = c.skeletal;
    // Forgets what setting up the speaker and ending the previous case's text may have recorded.
    speakers.calls.clear();
    TGText& text = Say(bob, "ab", c.background);
    EXPECT_EQ(speakers.calls, c.calls) << c.busy << c.skeletal << c.background;
    EXPECT_EQ(text.GetLink(fTextOwner).Get(), bob.data);
    EXPECT_EQ(text.GetCharacter(), AsCharacter(bob));
    // Ends this case's text, so the next speaker starts with none running.
    running.clear();
  }
}

TEST_F(TextFixture, TheSpeakerTakesItsOwnFontAndStopsTalkingWhenTheTextEnds) {
  FakeSpeaker& bob = Speaker("Bob", TPoint(100, 150), TRect(80, 60, 40, 90));
  TQelObjRef other = BitmapFont(-1);
  // The character's own font takes precedence over the one that texts get otherwise.
  bob.data->SetLink(fCharacterFont, other.GetKey(), false);
  TGText& text = Say(bob, "ab<pt>cd");
  EXPECT_EQ(text.GetLink(fTextFont).Get(), other.Get());
  speakers.calls.clear();
  text.Update(260);
  EXPECT_TRUE(speakers.calls.empty()) << "a new page keeps the speaker talking";
  // The second 260 ends the last page and with it the text. Only now does the speaker stop, and
  // the text lets go of both its character and its owner link.
  text.Update(260);
  EXPECT_EQ(speakers.calls, (std::vector<std::string>{"Bob stops talking"}));
  EXPECT_EQ(text.GetCharacter(), nullptr);
  EXPECT_TRUE(text.GetLink(fTextOwner).IsNull());
}

// Pins the order around a page: the listener and the text hook get the bare page "ab", then the
// started hook gets the whole text with its tags. The started hook runs once, not again for "cd",
// and the stopped hook runs when no page is left.
TEST_F(TextFixture, HooksSeeTheTextStartEachPageAndStop) {
  TTextHandlerNames& names = GetTextHandlerNames();
  names.started = L"onStart";
  names.stopped = L"onStop";
  names.text = L"rewrite";
  scripts.textListeners = true;
  scripts.textResult = "xy<br/>z";
  TGText& text = Show("ab<p>cd", TPoint());
  // The rewritten text is broken into lines after the hook, since its "<br/>" takes effect.
  EXPECT_EQ(Utf8(text.GetLines()), (Lines{"xy", "z"})) << "the hook rewrites the page";
  scripts.textResult = nullptr;  // a failed call keeps the page
  text.NextPage();
  EXPECT_EQ(Utf8(text.GetLines()), (Lines{"cd"}));
  // "cd" was the last page, so this click ends the text.
  text.NextPage();
  EXPECT_EQ(scripts.calls, (std::vector<std::string>{
                               "listener page ab", "TextTextHook rewrite ab", "TextStartedHook onStart text ab<p>cd",
                               "listener page cd", "TextTextHook rewrite cd", "TextStoppedHook onStop text ab<p>cd"}));
}

// An empty result differs from a null one: null keeps the page as it was, while an empty string
// replaces it and leaves nothing to break into lines.
TEST_F(TextFixture, AHookThatEmptiesThePageLeavesNoLines) {
  GetTextHandlerNames().text = L"blank";
  scripts.textResult = "";
  TGText& text = Show("ab", TPoint());
  EXPECT_TRUE(text.GetString(fTextCurrentText).empty());
  EXPECT_TRUE(text.GetLines().empty());
}

// The balance depends on the speaker's place within the scrolled view. With a factor of 50 it runs
// from -50 at 100, the left edge after scrolling, through 0 at 260 to 50 at 420. Speakers beyond
// the edges, at 0 and 900, keep the value of the nearer edge.
TEST_F(TextFixture, TheSpeechIsPannedToWhereTheSpeakerStandsInTheView) {
  game.SetInt(fSpeakerSoundPanFactor, 50, smAlways);
  control.scroll.scrollX = 100.7f;
  const std::pair<int32_t, int32_t> cases[] = {{100, -50}, {260, 0}, {420, 50}, {0, -50}, {900, 50}, {180, -24}};
  for (auto [x, balance] : cases) {
    FakeSpeaker& bob = Speaker("Bob", TPoint(x, 150), TRect());
    EXPECT_EQ(GetSpeakerBalance(context, AsCharacter(bob)), balance) << x;
  }
  // Without a speaker the speech stays in the middle.
  EXPECT_EQ(GetSpeakerBalance(context, nullptr), 0);
  control.scroll.viewWidth = 0;
  EXPECT_EQ(GetSpeakerBalance(context, AsCharacter(Speaker("Eve", TPoint(10, 10), TRect()))), 0)
      << "a view of no width";
}

}  // namespace
}  // namespace texts
