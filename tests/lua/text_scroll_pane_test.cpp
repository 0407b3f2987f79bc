// Text scroll panes: scrolling and the mouse over the scroll bar, line breaks, drawing against
// golden pictures, their ties to button entities and their Lua interface.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "data/game/text_language.h"
#include "ecs/entity_registry.h"
#include "ecs/logic_components.h"
#include "lua/lua_hosts.h"
#include "lua/lua_object.h"
#include "lua/lua_text_scroll_pane.h"
#include "tests/assets/fonts/gamefontfixture.h"
#include "tests/lua/lua_gpu_fixture.h"
#include "tests/support/test_paths.h"

namespace {

// Drives text scroll panes through mouse events, layout, drawing and Lua code, and checks scroll
// positions, pixels and entity components. The fixture creates fonts in the game database, hands
// them to the Lua state with a fake pane host, and makes small pictures for the scroll bar. Tests
// either build panes directly with NewPane and AddBlock or create them from Lua, where show enters
// them in the host's list. Drawn frames are compared with stored pictures, pixel by pixel.
constexpr int kWidth = 128, kHeight = 64;
// The bytes a pixel holds after drawing colour 0x305070: the lowest byte of the colour is red, so
// they appear in reverse order.
const char kBackground[] = "\x70\x50\x30";

class TFakePaneHost final : public TScrollPaneHost {
public:
  // Returned by reference, so panes shown or destroyed from Lua change this very list and the
  // tests can read it.
  std::vector<TextScrollPane*>& GetShownPanes() override { return shown; }
  // Only the one button set by a test has entities; any other gets an empty list.
  std::vector<EntityId> FindButtonEntities(const TQuenvalineObject* button) override {
    return button == buttonObject ? buttonEntities : std::vector<EntityId>{};
  }

  std::vector<TextScrollPane*> shown;
  const TQuenvalineObject* buttonObject = nullptr;
  std::vector<EntityId> buttonEntities;
};

class TextScrollPanes : public luatest::LuaGpuTest, protected TGameFontObjects {
protected:
  void SetUp() override {
    StartFonts();
    StartGpu(kWidth, kHeight, &game_);
    // Letters of 8 x 20 pixels.
    bitmap_ = BitmapFontObject(TBitmapFontSpec("abcdefghijklmnopqrstuvwxyz", std::vector<int>(26, 8), 20, 8));
    trueType_ = TrueTypeFontObject("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 9.0f);
    Load({bitmap_, trueType_});
    // The font manager exists only once the fonts are loaded, so it is entered here, before the
    // state receives the address of hosts_. That address stays valid because hosts_ is a member of
    // the fixture.
    hosts_.fonts = manager_.get();
    HandToState(L, &hosts_);
    Shell("convert -size 10x30 xc:'#c0c0c0' thumb.png && convert -size 10x10 xc:'#ff0000' up.png && "
          "convert -size 10x10 xc:'#0000ff' down.png");
  }
  void TearDown() override {
    // The panes were built on the Lua state L, so they go before the base class tears its part
    // down.
    panes_.clear();
    LuaGpuTest::TearDown();
    StopFonts();
  }
  TQelObjRef Text(const std::string& words) {
    TQelObjRef text = game_.CreateObject(eTexts, TQelObjRef(), -1, false);
    std::vector<TTextRecord> records(1);
    records[0].text = TCharString(words.c_str());
    // The record carries the current text language, so the pane finds the words whatever language
    // is set.
    records[0].language = GetCurrentTextLanguage();
    text.SetRecordList(fTextTextLanguages, records, smAlways);
    return text;
  }
  static std::string Lines(int count, const std::string& line) {
    std::string text;
    // The break stands between lines and not after the last, so the count is exact: Lines(3, "ab")
    // is "ab<br/>ab<br/>ab".
    for (int i = 0; i < count; ++i) text += (i ? "<br/>" : "") + line;
    return text;
  }
  TLuaTextScrollPane& NewPane(const TRect& rect) {
    // Panes are held by pointer, so a reference returned earlier stays valid when the vector
    // grows.
    panes_.push_back(std::make_unique<TLuaTextScrollPane>(L));
    TLuaTextScrollPane& pane = *panes_.back();
    pane.SetRect(rect);
    return pane;
  }
  void AddBlock(TLuaTextScrollPane& pane, const TQelObjRef& font, const std::string& words, int alignment = 0) {
    TextScrollPaneBlock block;
    block.font = font;
    block.text = Text(words);
    block.color = 0xFFFFFF;
    block.alignment = alignment;
    pane.AddBlock(std::move(block));
  }
  /// 20 lines of 20 pixels in a pane of 200 x 100 with a scroll bar of 10 pixels: content 400,
  /// track 80, thumb 20, scroll step 60, page 100, maximum 300.
  TLuaTextScrollPane& BarPane() {
    TLuaTextScrollPane& pane = NewPane(TRect(0, 0, 200, 100));
    pane.SetPicturePath(TLuaTextScrollPane::eScroll, File("thumb.png"));
    pane.SetPicturePath(TLuaTextScrollPane::eScrollUp, File("up.png"));
    pane.SetPicturePath(TLuaTextScrollPane::eScrollDown, File("down.png"));
    // 20 lines of 20 make 400. The buttons take 10 each from the height of 100 and leave a track
    // of 80, the thumb gets 80 * 100 / 400 = 20 of it, and 400 - 100 = 300 can be scrolled.
    AddBlock(pane, bitmap_, Lines(20, "ab"));
    pane.ClampScroll();
    return pane;
  }

  TFakePaneHost host_;
  TLuaHosts hosts_{.scrollPanes = &host_, .entities = &GetRegistry()};
  TQelObjRef bitmap_, trueType_;
  std::vector<std::unique_ptr<TLuaTextScrollPane>> panes_;
};

TEST_F(TextScrollPanes, TheScrollBarAndTheWheelMoveThePositionAsClamped) {
  struct Event {
    int kind, x, y;
  };
  struct Case {
    const char* what;
    int start;
    std::vector<Event> events;
    int scroll;
    bool lastResult;
    bool dragging;
  };
  // A drag maps the free track of 80 - 20 = 60 pixels to 300 of scrolling, so 40 pixels from y 20
  // to 60 give 40 * 300 / 60 = 200. At position 0 the thumb covers y 10 to 30 and at 200 it covers
  // 50 to 70, which is why y 60 and y 30 hit the track below and above it. Wheel and buttons move
  // by 60, the track by 100, and 280 + 60 is cut to 300.
  const Case cases[] = {
      {"wheel up", 100, {{12, 50, 50}}, 40, true, false},
      {"wheel down", 100, {{13, 50, 50}}, 160, true, false},
      {"wheel down at the end", 280, {{13, 50, 50}}, 300, true, false},
      {"down button released", 0, {{1, 195, 95}, {4, 195, 95}}, 60, true, false},
      {"up button held", 100, {{1, 195, 5}, {5, 195, 5}}, 40, true, false},
      {"down button double-clicked", 0, {{1, 195, 95}, {2, 195, 95}}, 60, true, false},
      {"track below the thumb", 0, {{1, 195, 60}, {4, 195, 60}}, 100, true, false},
      {"track above the thumb", 200, {{1, 195, 30}, {4, 195, 30}}, 100, true, false},
      {"thumb released", 0, {{1, 195, 20}, {4, 195, 20}}, 0, true, false},
      {"thumb dragged", 0, {{1, 195, 20}, {3, 195, 20}, {1, 195, 60}}, 200, true, true},
      {"drag past the rectangle", 0, {{1, 195, 20}, {3, 195, 20}, {1, 300, 500}}, 300, true, true},
      {"drag released outside", 0, {{1, 195, 20}, {3, 195, 20}, {4, 300, 500}}, 0, true, false},
      {"outside without a drag", 100, {{1, 195, 95}, {13, 300, 50}}, 100, false, false},
      {"another kind", 100, {{7, 50, 50}}, 100, false, false},
  };
  for (const Case& c : cases) {
    // A fresh pane for each case, so no hover or drag carries over.
    TLuaTextScrollPane& pane = BarPane();
    pane.SetScrollPosition(c.start);
    bool result = false;
    // Only the result of the last event counts; the earlier ones bring the pane into the state to
    // be tested.
    for (const Event& event : c.events) result = pane.HandleMouse(event.kind, TPoint(event.x, event.y));
    EXPECT_EQ(pane.GetScrollPosition(), c.scroll) << c.what;
    EXPECT_EQ(result, c.lastResult) << c.what;
    EXPECT_EQ(pane.IsDragging(), c.dragging) << c.what;
    // The mouse was over the down button before it left the rectangle, so an event that is not
    // taken must also clear the hover marks.
    if (!c.lastResult) {
      EXPECT_FALSE(pane.IsDownHovered() || pane.IsUpHovered() || pane.IsThumbHovered()) << c.what;
    }
  }
  TLuaTextScrollPane& pane = BarPane();
  for (const auto& [set, clamped] : std::vector<std::pair<int, int>>{{-5, 0}, {1000, 300}, {150, 150}}) {
    pane.SetScrollPosition(set);
    EXPECT_EQ(pane.GetScrollPosition(), clamped) << set;
  }
  EXPECT_EQ(pane.GetFirstLineHeight(), 20);
}

TEST_F(TextScrollPanes, LinesBreakAtBreakTagsAndAgainForANewWidth) {
  TLuaTextScrollPane& pane = NewPane(TRect(0, 0, 400, 100));
  AddBlock(pane, bitmap_, "ab<br/>cd");
  AddBlock(pane, bitmap_, "abcd abcd abcd abcd");
  pane.Layout();
  // Four words of 32 pixels and spaces of 8 fit on one line of 400, not of 100.
  EXPECT_EQ(pane.GetContentHeight(), 3 * 20);
  // At a width of 100 two words take 32 + 8 + 32 = 72 pixels and a third would need 112, so the
  // second block now fills two lines.
  pane.SetRect(TRect(0, 0, 100, 100));
  pane.Layout();
  EXPECT_EQ(pane.GetContentHeight(), 2 * 20 + 2 * 20);
  // Short content: nothing to scroll.
  pane.SetScrollPosition(1000);
  // The content of 80 is lower than the pane's 100, so the maximum is 0 and not negative.
  EXPECT_EQ(pane.GetScrollPosition(), 0);
}

TEST_F(TextScrollPanes, ACreditsPaneDrawsAsItsGoldenPicturesInsideItsRectangleOnly) {
  TLuaTextScrollPane& pane = NewPane(TRect(20, 8, 88, 48));
  pane.SetPadding(2);
  pane.SetPicturePath(TLuaTextScrollPane::eScroll, File("thumb.png"));
  pane.SetPicturePath(TLuaTextScrollPane::eScrollUp, File("up.png"));
  pane.SetPicturePath(TLuaTextScrollPane::eScrollDown, File("down.png"));
  std::string credits;
  // Numbered lines make each scroll position look different, so a wrong offset shows in the
  // picture.
  for (int i = 1; i <= 200; ++i) credits += (i > 1 ? "<br/>" : "") + std::string("Line ") + std::to_string(i);
  AddBlock(pane, trueType_, credits, 1);
  pane.ClampScroll();
  const TRect rect = pane.GetRect();
  for (const char* position : {"top", "middle", "end"}) {
    const int height = pane.GetContentHeight();
    // The first letter picks the position. For "end" the full content height is passed, which is
    // beyond the maximum and relies on the clamping.
    pane.SetScrollPosition(position[0] == 't' ? 0 : position[0] == 'm' ? height / 2 : height);
    const std::string frame = Frame([&] {
      // The whole picture is painted first, so a pixel the pane touches outside its rectangle no
      // longer has the background colour.
      renderer_->DrawBox(TRect(0, 0, kWidth, kHeight), 0x305070, 1.0f);
      pane.Draw();
    });
    std::string rgb;
    // A frame has four bytes per pixel; the fourth is dropped to match the RGB data of the stored
    // pictures.
    for (size_t i = 0; i < frame.size(); i += 4) rgb.append(frame, i, 3);
    // Counted rather than checked one by one, so that a leak gives one failure and not thousands.
    int outside = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (!(x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height))
          outside += rgb.compare(size_t(y * kWidth + x) * 3, 3, kBackground) != 0;
    EXPECT_EQ(outside, 0) << position;
    const std::string golden = testsupport::SourceDir() + "/tests/lua/golden/credits_" + position + ".png";
    const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
    // With this variable set, the stored pictures are rewritten from the current frames and the
    // comparison below then passes. Leaving out the date and time chunks keeps an unchanged
    // picture's file the same.
    if (std::getenv("QUENVALINE_UPDATE_GOLDEN")) {
      testsupport::WriteFileBytes(File("frame.rgb"), rgb);
      Shell("convert -size " + size + " -depth 8 rgb:frame.rgb -define png:exclude-chunks=date,time " +
            testsupport::ShellQuote(golden));
    }
    // The stored picture is decoded to raw RGB, so pixels are compared and not PNG files. The
    // match must be exact.
    EXPECT_EQ(rgb, Shell("convert " + testsupport::ShellQuote(golden) + " -depth 8 rgb:-")) << position;
  }
}

TEST_F(TextScrollPanes, AnEmptyPaneWithItsScrollBarForcedDrawsAndTakesTheMouse) {
  TLuaTextScrollPane& pane = NewPane(TRect(0, 0, 60, 40));
  pane.SetAlwaysShowScrollbar(true);
  pane.SetPicturePath(TLuaTextScrollPane::eScroll, File("thumb.png"));
  pane.SetPicturePath(TLuaTextScrollPane::eScrollUp, File("up.png"));
  pane.SetPicturePath(TLuaTextScrollPane::eScrollDown, File("down.png"));
  const std::string frame = Frame([&] { pane.Draw(); });
  // The bar takes the right 10 of 60 pixels, so x 55 in the top row lies on the red up button. The
  // length is given because the bytes contain zeros, which would end a plain C string.
  EXPECT_EQ(frame.substr(size_t(55) * 4, 3), std::string("\xff\x00\x00", 3)) << "the up button is drawn";
  for (int kind : {1, 3, 4, 12, 13}) EXPECT_TRUE(pane.HandleMouse(kind, TPoint(55, 20)));
  EXPECT_EQ(pane.GetScrollPosition(), 0);
  // A rectangle smaller than both buttons leaves no track.
  pane.SetRect(TRect(0, 0, 60, 12));
  // Five lines make 100 pixels in a height of 12, so there is something to scroll although the two
  // buttons need 20.
  AddBlock(pane, bitmap_, Lines(5, "ab"));
  Frame([&] { pane.Draw(); });
  for (int kind : {1, 3, 1, 4}) EXPECT_TRUE(pane.HandleMouse(kind, TPoint(55, 6)));
}

TEST_F(TextScrollPanes, ShownPanesAreListedOnceAndTiedToTheirButtonsEntities) {
  TEntityRegistry& registry = GetRegistry();
  const EntityId entity = registry.CreateEntity();
  TQelObjRef button = game_.CreateObject(eButtons, TQelObjRef(), -1, false);
  host_.buttonObject = button.Get();
  host_.buttonEntities = {entity};
  PushObject(L, button.Get());
  lua_setglobal(L, "button");
  // The button is set before show, and the second show must not list the pane twice.
  EXPECT_EQ(Run("p = graphics.createTextScrollPane() p.button = button p:show() p:show()"), "");
  ASSERT_EQ(host_.shown.size(), 1u);
  EXPECT_TRUE(host_.shown[0]->IsTiedToButton());
  // The component is itself a pointer to the pane, so Get returns a pointer to that pointer, or
  // null if the entity has none.
  TextScrollPane** tied = registry.Get<TextScrollPane*>(entity);
  ASSERT_TRUE(tied);
  EXPECT_EQ(*tied, host_.shown[0]);
  // Nothing in the test adds this component; it comes with tying the pane to the entity.
  EXPECT_TRUE(registry.Has<ERenderable>(entity));
  EXPECT_EQ(Run("q = graphics.createTextScrollPane() q:show()"), "");
  ASSERT_EQ(host_.shown.size(), 2u);
  EXPECT_FALSE(host_.shown[1]->IsTiedToButton());
  // Destroying a pane removes it from the host's list and its pointer from the entity, which would
  // otherwise point to a pane that is gone.
  EXPECT_EQ(Run("p:destroy()"), "");
  EXPECT_EQ(host_.shown.size(), 1u);
  EXPECT_FALSE(registry.Has<TextScrollPane*>(entity));
  // The registry is shared beyond this test, so the entity is removed by hand.
  registry.DestroyEntity(entity);
}

TEST_F(TextScrollPanes, TheLuaInterfaceReadsWritesAndIgnoresADestroyedPane) {
  PushObject(L, Text("one<br/>two<br/>three<br/>four<br/>five<br/>six").Get());
  lua_setglobal(L, "text");
  PushObject(L, bitmap_.Get());
  lua_setglobal(L, "font");
  // Six lines of 20 and the 10 passed to addText make 130, which leaves 80 to scroll in a height
  // of 50.
  Run("p = graphics.createTextScrollPane() p.rect = {x = 0, y = 0, width = 100, height = 50} "
      "p:addText(text, font, 0xFFFFFF, 0, 10, '', {x = 0})");
  // The cases run in order on the same pane, so each starts from what the last one left. A padding
  // of 5 counts above and below and raises the maximum from 80 to 90; 2.5 brings it back to 80, as
  // with no padding. A rect without height changes nothing, and neither do values of the wrong
  // type for button, bg and alwaysShowScrollbar. The destroyed pane comes last: its fields read
  // nil, but its methods can still be called.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"return p.lineHeight, p.scrollPosition, type(p.show), p.unknown, p[1]", "20.0 0.0 function nil nil"},
      {"p.scrollPosition = 1000 return p.scrollPosition", "80.0"},
      {"p.padding = 5 p.scrollPosition = 1000 return p.scrollPosition", "90.0"},
      {"p.padding = 2.5 p.scrollPosition = 1000 return p.scrollPosition", "80.0"},
      {"p.scrollPosition = -5 return p.scrollPosition", "0.0"},
      {"p.rect = {x = 0, y = 0, width = 100} p.scrollPosition = 1000 return p.scrollPosition", "80.0"},
      {"p.button = 5 p.bg = {} p.alwaysShowScrollbar = 1 return p.scrollPosition", "80.0"},
      {"p.button = graphics.loadMemoryPNG('')", "QuenvalineObject expected"},
      {"p:addText(5, font, 0, 0, 0, '', {})", "QuenvalineObject expected"},
      {"p.show(graphics.loadMemoryPNG(''))", "invalid object"},
      {"p:destroy() p:addText(text, font, 0, 0, 0, '', {}) p:show() p.scrollPosition = 5 p:destroy() "
       "return p.scrollPosition, type(p.show)",
       "nil function"},
  };
  for (const auto& [code, expected] : cases) {
    const std::string got = Results(code);
    // Searched for as a part of the result, since error messages carry more text around the
    // expected words.
    EXPECT_NE(got.find(expected), std::string::npos) << code << " gave " << got;
  }
}

}  // namespace
