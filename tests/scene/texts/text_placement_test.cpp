// Where a speaker's text goes, and what the draw hands to the position and render hooks.
#include "tests/scene/texts/text_fixture.h"

#include "base/matrix.h"

namespace texts {
namespace {

using Calls = std::vector<std::string>;

// One row of the placement table: the speaker's frame and the view going in, the text's top centre
// coming out.
struct PlaceCase {
  const char* name;
  TRect frame;
  TFloatPoint scroll;
  int32_t viewHeight;
  bool background;
  TPoint position;
};

// Two lines: 80 wide, 32 high; the view is 320 x 200 of a 640 x 400 scene.
TEST_F(TextFixture, ASpeakersTextGoesAboveOrBesideItInsideTheView) {
  // Above means 100 + 20 = 120 across and 60 - 32 = 28 down. A frame top of 20 has no room for 32
  // rows, so the text goes beside: the frame's last column 59 plus half the width, 40, is 99; on
  // the left, 260 - 40 = 220. At the right edge the last column is 319, so 319 - 40 = 279, and at
  // the bottom 39 - 32 = 7.
  const PlaceCase cases[] = {
      {"above, centred", TRect(100, 60, 40, 90), {0, 0}, 200, false, TPoint(120, 28)},
      {"beside, more room right", TRect(20, 20, 40, 90), {0, 0}, 200, false, TPoint(99, 20)},
      {"beside, more room left", TRect(260, 10, 40, 90), {0, 0}, 200, false, TPoint(220, 10)},
      {"kept off the right edge", TRect(290, 100, 40, 90), {0, 0}, 200, false, TPoint(279, 68)},
      {"kept off the left edge", TRect(-30, 100, 40, 90), {0, 0}, 200, false, TPoint(40, 68)},
      {"kept off the bottom", TRect(100, 20, 40, 90), {0, 0}, 40, false, TPoint(179, 7)},
      {"inside the scrolled view", TRect(110, 60, 40, 90), {100.6f, 50.2f}, 200, false, TPoint(140, 50)},
      {"a background text in the scene", TRect(110, 60, 40, 90), {100.6f, 50.2f}, 200, true, TPoint(130, 28)},
  };
  for (const PlaceCase& c : cases) {
    // The fractions are dropped: with scroll 100.6 and 50.2 the view begins at 100, 50, so the
    // centre is at least 100 + 40 = 140 and the top at least 50. A background text ignores the
    // view and keeps 130, 28.
    control.scroll.scrollX = c.scroll.x, control.scroll.scrollY = c.scroll.y;
    control.scroll.viewHeight = c.viewHeight;
    FakeSpeaker& bob = Speaker("Bob", TPoint(), c.frame);
    TGText& text = Say(bob, "abcdefghij<br/>ab", c.background);
    text.ComputePosition();
    EXPECT_EQ(text.GetPoint(fTextPosition), c.position) << c.name;
    // A position the text computes for itself does not count as set from outside.
    EXPECT_FALSE(text.IsPositionSetFromOutside()) << c.name;
  }
}

class TextDrawTest : public TextFixture {
protected:
  // Runs after the world's constructor has reset the names, so the name stays for the test.
  TextDrawTest() { GetTextHandlerNames().render = L"draw"; }
  /// The hook calls of one draw.
  Calls Draw(TGText& text, float scale = 1.0f) {
    // Emptied first, so the result holds the calls of this draw and none from starting the text.
    scripts.calls.clear();
    text.Draw(TMatrix3::MakeScale(scale, scale), 0.5f);
    return scripts.calls;
  }
};

TEST_F(TextDrawTest, ADrawHandsTheLinesPlaceAlignmentAndSpeakersOpacityToTheHooks) {
  FakeSpeaker& bob = Speaker("Bob", TPoint(), TRect(100, 60, 40, 90));
  bob.entity = GetRegistry().CreateEntity();
  // The speaker's opacity 0.25 is what reaches the hook, not the 0.5 passed to the draw. The sign
  // below has no speaker and keeps 0.50.
  GetRegistry().Emplace<RColor>(bob.entity)->alpha = 0.25f;
  TGText& text = Say(bob, "abcdefghij<br/>ab");
  scripts.renderListener = true;
  EXPECT_EQ(Draw(text),
            (Calls{"listener render", "TextRenderHook draw abcdefghij:80 ab:16 at 1120,28 align 0 alpha 0.25"}));
  // The registry is shared beyond this test, so the entity is removed by hand.
  GetRegistry().DestroyEntity(bob.entity);

  scripts.renderListener = false;
  TGText& sign = Show("ab", TPoint(30, 40));
  EXPECT_EQ(Draw(sign), (Calls{"TextRenderHook draw ab:16 at 30,40 align 2 alpha 0.50"}));
}

// The first draw places the text at 100 + 20 = 120. The idle speaker's move by 50 is ignored, the
// busy one's takes it to 170, and after another 50 the new page is placed afresh at 220.
TEST_F(TextDrawTest, AnIdleSpeakersTextIsPlacedOncePerPageABusyOnesFollowsIt) {
  FakeSpeaker& bob = Speaker("Bob", TPoint(), TRect(100, 60, 40, 90));
  TGText& text = Say(bob, "ab<p>cd");
  Draw(text);
  bob.frame.x += 50;
  EXPECT_EQ(Draw(text), (Calls{"TextRenderHook draw ab:16 at 120,44 align 0 alpha 0.50"}));
  bob.busy = true;
  EXPECT_EQ(Draw(text), (Calls{"TextRenderHook draw ab:16 at 170,44 align 0 alpha 0.50"}));
  bob.busy = false, bob.frame.x += 50;
  text.NextPage();
  EXPECT_EQ(Draw(text), (Calls{"TextRenderHook draw cd:16 at 220,44 align 0 alpha 0.50"}));
}

TEST_F(TextDrawTest, APositionHookThatPlacesTheTextIsAskedOnEveryDraw) {
  GetTextHandlerNames().position = L"place";
  FakeSpeaker& bob = Speaker("Bob", TPoint(), TRect(100, 60, 40, 90));
  TGText& text = Say(bob, "ab");
  // The silent mode stores the position without marking it as set from outside, so the placement
  // rules still apply.
  text.SetPoint(fTextPosition, TPoint(5, 5), smChangedSilent);
  scripts.positionPlaced = true;
  const Calls placedByHook{"TextPositionHook place", "TextRenderHook draw ab:16 at 5,5 align 0 alpha 0.50"};
  EXPECT_EQ(Draw(text), placedByHook);
  EXPECT_EQ(Draw(text), placedByHook);
  // Once the hook declines, the text is placed by the speaker's frame, 60 - 16 = 44 down. The hook
  // is not asked again for this page.
  scripts.positionPlaced = false;
  EXPECT_EQ(Draw(text), (Calls{"TextPositionHook place", "TextRenderHook draw ab:16 at 120,44 align 0 alpha 0.50"}));
  EXPECT_EQ(Draw(text), (Calls{"TextRenderHook draw ab:16 at 120,44 align 0 alpha 0.50"})) << "placed for this page";
}

TEST_F(TextDrawTest, NothingIsDrawnWhileSuspendedOrWhileTheSpeakerIsElsewhere) {
  FakeSpeaker& bob = Speaker("Bob", TPoint(), TRect(100, 60, 40, 90));
  TGText& text = Say(bob, "ab<pt>cd");
  TGText& sign = Show("ef", TPoint(1, 2));
  SuspendAllTexts();
  EXPECT_TRUE(Draw(text).empty());
  EXPECT_TRUE(Draw(sign).empty());
  ResumeAllTexts();
  EXPECT_FALSE(Draw(sign).empty());
  // Only the speaker's scene link changes, and that alone stops the drawing.
  bob.data->SetLink(fCharacterScene, Create(eScenes, "Cellar").GetKey(), false);
  EXPECT_TRUE(Draw(text).empty());
  // Long enough to turn the page at <pt>, which shows that time runs on for a text that is not
  // drawn.
  text.Update(260);
  EXPECT_EQ(Utf8(text.GetLines()), (std::vector<std::string>{"cd"})) << "it keeps running";
}

TEST_F(TextDrawTest, AScaledTextFollowsTheDrawScaleAndAnEmptyPageDrawsNothing) {
  // The last argument makes the position follow the draw's scale: 15 * 1.5 = 22.5 and 21 * 1.5 =
  // 31.5 become 22 and 31. The line width stays 16.
  running.push_back(std::make_unique<THText>(context, Create(eActiveTexts, "record"), Text("ab"), nullptr,
                                             TQelObjRef(), 0, font, TPoint(15, 21), false, true));
  EXPECT_EQ(Draw(*running.back(), 1.5f), (Calls{"TextRenderHook draw ab:16 at 22,31 align 0 alpha 0.50"}));
  TGText& blank = Show("<br/>", TPoint(1, 1));
  EXPECT_EQ(Draw(blank), (Calls{"TextRenderHook draw :0 :0 at 1,1 align 2 alpha 0.50"}))
      << "a lone line break is a page of empty lines";
  GetTextHandlerNames().text = L"blank";
  // The text hook answers with an empty string, so the page has no lines at all and even the
  // render hook is not called.
  scripts.textResult = "";
  TGText& empty = Show("ab", TPoint(1, 1));
  EXPECT_TRUE(Draw(empty).empty());
}

TEST_F(TextDrawTest, AScriptMovingAnObservedTextTakesThePlacementFromTheFont) {
  TGText& text = Show("ab", TPoint(1, 1));
  EXPECT_FALSE(text.IsPositionSetFromOutside());
  // This mode tells observers of the change, unlike the silent one used above, and that is what
  // marks the position as coming from outside.
  text.SetPoint(fTextPosition, TPoint(7, 8), smChanged);
  EXPECT_TRUE(text.IsPositionSetFromOutside());
}

}  // namespace
}  // namespace texts
