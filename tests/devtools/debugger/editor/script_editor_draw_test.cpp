// The script editor drawn on the OpenGL ES back end in an off-screen context: line numbers
// against the same digits drawn alone, indicators over wrapped rows, colour runs over multi-byte
// text, the completion pop-up and the call tip, marker icons at the box's edge, line
// backgrounds, the gutter measured by ImageMagick, and a threaded editor coloured by the
// player's own analysis script, its outline and pattern colours.
#include <gtest/gtest.h>

#include "devtools/debugger/editor/function_outline.h"
#include "gui/widgets/list_box.h"

#include "graphics/renderer.h"
#include "gui/base_container.h"
#include "gui/skin.h"
#include "tests/assets/fonts/framecapture.h"
#include "tests/devtools/debugger/editor/editor_fixture.h"
#include "tests/graphics/rendererfixture.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <thread>
#include <fstream>
#include <memory>

namespace {

// Draws script editors into an off-screen frame and checks the frame's pixels by colour and place.
// A test sets the editor's text and decorations, calls DrawRoot, and then probes spots that RowTop
// and TextX compute from the editor's own rows, gutter and scroll offset. Both helpers read
// editor_, so a test that swaps in another editor has to store it there before using them.
// Renderer, font and skin are reached through globals, which the fixture sets up before the first
// editor and takes down after the last.
constexpr int kWidth = 480;
constexpr int kHeight = 200;
constexpr int kPixels = 12;  // DejaVu Sans Mono: a 7-pixel advance, rows 12 apart
constexpr uint32_t kBackground = 0x000000;
constexpr uint32_t kForeground = 0x00FF00;
// Skin colours are 0xBBGGRR, while a pixel's bytes run red, green, blue: 0x0000FF is drawn as p[0]
// = 255, and kNavy's 0x600000 as p[2] = 0x60.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kYellow = 0x00FFFF;
constexpr uint32_t kNavy = 0x600000;

// These tests use limits instead of equal values because a glyph's edge pixels are blended with
// what lies behind them. Over black, a pixel counts as green once it is covered by about 40 %.
bool IsGreen(const TPixel& p) { return p[1] > 100 && p[0] < 60 && p[2] < 60; }
bool IsRed(const TPixel& p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; }
bool IsYellow(const TPixel& p) { return p[0] > 200 && p[1] > 200 && p[2] < 60; }
bool IsNavy(const TPixel& p) { return p[0] < 10 && p[1] < 10 && p[2] > 0x50 && p[2] < 0x70; }
bool IsMagenta(const TPixel& p) { return p[0] > 200 && p[1] < 60 && p[2] > 200; }
bool IsCallTip(const TPixel& p) { return p[0] == 0x88 && p[1] == 0xCC && p[2] == 0xFF; }

class ScriptEditorDrawTest : public RendererTest {
protected:
  void SetUp() override {
    Start({kWidth, kHeight}, {kWidth, kHeight});
    gRenderer = renderer_.get();
    // A failed ASSERT here keeps gtest from running the test's body, which could measure nothing
    // without the font; TearDown still runs.
    ASSERT_TRUE(LoadCodeFont(kPixels));
    skin_ = std::make_unique<Skin>();
    gSkin = skin_.get();
    // Icons are looked up by bare name in this folder, so the marker test writes its picture into
    // icons_.
    gSkin->SetSkinDir(icons_.Path().string());
    const std::pair<const char*, uint32_t> colours[] = {{"background", kBackground}, {"foreground", kForeground},
                                                        {"caret", kRed}, {"autocompletebg", kYellow},
                                                        {"autocompletefg", 0x000000}};
    for (const auto& [name, colour] : colours) gSkin->SetColor(name, colour);
    root_ = std::make_unique<BaseContainer>();
    root_->bounds = {0, 0, kWidth, kHeight};
    editor_ = Add({0, 0, kWidth, kHeight});
    digit_ = ConsoleFont().GetTextWidth("0");
  }
  // The reverse of SetUp: the widgets go first, while skin, font and renderer still exist, and the
  // base class ends the renderer last.
  void TearDown() override {
    root_.reset();
    gSkin = nullptr;
    skin_.reset();
    UnloadCodeFont();
    gRenderer = nullptr;
    RendererTest::TearDown();
  }
  // Hands the editor to root_. A test that wants to drop one early calls RemoveChild and then
  // deletes it itself. The constructor's false asks for an editor without the analysis thread.
  ScriptEditor* Add(TFloatRect bounds) {
    auto* editor = new ScriptEditor(false, nullptr);
    editor->bounds = bounds;
    root_->AppendChild(editor);
    editor->Layout();
    return editor;
  }
  TImage DrawRoot() {
    return CaptureFrame(*renderer_, kWidth, kHeight, [this] {
      renderer_->SetScreenProjection();
      root_->Draw();
    });
  }
  /// The top of a row's text in the frame.
  int RowTop(size_t row) const { return editor_->scrollOffset.y + 2 + static_cast<int>(row) * kPixels; }
  // The position is a byte offset into the whole text and must lie in the given row. Measuring the
  // bytes from the row's start gives multi-byte characters their drawn width. The editor's
  // bounds.x is not added, so this fits editors at the frame's left edge.
  int TextX(size_t row, uint64_t position) {
    const TextRow& r = editor_->rows[row];
    return editor_->gutterWidth + ConsoleFont().MeasureTextWidth(editor_->text.data() + r.start,
                                                                 editor_->text.data() + position);
  }
  // The area is half-open, x0 to x1 - 1 and y0 to y1 - 1, and is cut to the image, so an area
  // wholly outside it gives false.
  template <class TTest>
  static bool Any(const TImage& image, int x0, int x1, int y0, int y1, TTest test) {
    for (int y = std::max(y0, 0); y < std::min(y1, image.height); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, image.width); ++x)
        if (test(image.At(x, y))) return true;
    return false;
  }
  static void WritePpm(const TImage& image, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << image.width << " " << image.height << "\n255\n";
    for (const TPixel& p : image.pixels) out.write(reinterpret_cast<const char*>(p.data()), 3);
  }

  /// For a look by eye: the frame as NAME.ppm in the folder QUENVALINE_KEEP_FRAMES names.
  static void KeepFrame(const TImage& image, const std::string& name) {
    if (const char* folder = std::getenv("QUENVALINE_KEEP_FRAMES")) WritePpm(image, std::string(folder) + "/" + name + ".ppm");
  }

  testsupport::TempDir icons_;
  std::unique_ptr<Skin> skin_;
  std::unique_ptr<BaseContainer> root_;
  ScriptEditor* editor_ = nullptr;
  int digit_ = 0;
};

TEST_F(ScriptEditorDrawTest, LineNumbersStandRightAlignedOneDigitBeforeTheTextOnEachLinesFirstRow) {
  editor_->bounds.width = 200;
  std::string text = "a\n";
  for (int i = 0; i < 12; ++i) text += "word ";  // wraps into rows of its own
  // Nine more lines make eleven, so the numbers have one and two digits and their right alignment
  // can be seen.
  for (int line = 3; line <= 11; ++line) text += "\nx";
  editor_->SetText(text);
  ASSERT_EQ(editor_->lines.size(), 11u);
  ASSERT_GT(editor_->rows.size(), 12u) << "the second line wraps";
  const int g = editor_->gutterWidth;
  // Two digits for "11", one digit's gap and 30 pixels more: 3 * 7 + 30 = 51.
  ASSERT_EQ(g, 3 * digit_ + 30);
  const TImage drawn = DrawRoot();

  // The same numbers drawn alone where each line's first row starts.
  const TImage expected = CaptureFrame(*renderer_, kWidth, kHeight, [&] {
    renderer_->SetScreenProjection();
    renderer_->DrawBox({0, 0, 200, kHeight}, kBackground, 1.0f);
    // The editor's outline runs through the compared strip, so the reference needs it as well.
    renderer_->DrawRectOutline({0, 0, 200, kHeight}, 0x111111, 1.0f);
    ConsoleFont().colour = 0xAAAAAA;
    for (size_t line = 0; line < editor_->lines.size(); ++line) {
      const std::string number = std::to_string(line + 1);
      // With g = 51 and 7-pixel digits, "1" starts at 37 and "11" at 30; both end at 44.
      const int x = g - (static_cast<int>(number.size()) + 1) * digit_;
      ConsoleFont().DrawText(number, nullptr, true, nullptr, static_cast<float>(x),
                             static_cast<float>(RowTop(editor_->TextBox::RowAt(editor_->lines[line].start))), 1.0f);
    }
  });
  int differing = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < g; ++x) differing += drawn.At(x, y) != expected.At(x, y);
  EXPECT_EQ(differing, 0);
  // Two frames without any numbers would also agree, so light pixels are asked for in the first
  // row and ruled out in row 2, where the second line continues.
  EXPECT_TRUE(Any(drawn, 0, g, RowTop(0), RowTop(1), [](const TPixel& p) { return p[0] > 60; })) << "1 is drawn";
  EXPECT_FALSE(Any(drawn, 1, g, RowTop(2), RowTop(3), [](const TPixel& p) { return p[0] > 60; }))
      << "a wrapped row has no number";
}

TEST_F(ScriptEditorDrawTest, ImageMagickFindsTheDigitsEndingOneDigitWidthLeftOfTheTextColumn) {
  editor_->SetText("one\ntwo\nthree");
  const int g = editor_->gutterWidth;
  const TImage drawn = DrawRoot();
  const std::string path = icons_.File("frame.ppm");
  WritePpm(drawn, path);
  // The bounding box of what differs from the background, inside the frame's outline.
  const auto box = [&](int x, int width) {
    // %@ prints the box that trimming would leave, as WxH+X+Y. After +repage it counts from the
    // crop's corner, so x is added back to get columns of the frame. The crop begins at row 1, and
    // the gutter's at column 1, because the outline would otherwise stretch the box.
    const testsupport::CommandResult result = testsupport::RunCommand(
        "convert " + testsupport::ShellQuote(path) + " -crop " + std::to_string(width) + "x" +
        std::to_string(3 * kPixels + 2) + "+" + std::to_string(x) + "+1 +repage -format '%@' info:");
    int w = 0, h = 0, left = 0, top = 0;
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(std::sscanf(result.output.c_str(), "%dx%d+%d+%d", &w, &h, &left, &top), 4) << result.output;
    return std::pair<int, int>{x + left, x + left + w};
  };
  const auto [digitsLeft, digitsRight] = box(1, g - 1);
  const auto [textLeft, textRight] = box(g, 200);
  // The last digit's cell ends one digit left of the text, but its ink may stop up to half a digit
  // sooner: a gap of 7 to 10 pixels.
  EXPECT_LE(g - digitsRight, 3 * digit_ / 2);
  EXPECT_GE(g - digitsRight, digit_);
  EXPECT_GE(digitsLeft, g - 2 * digit_);
  EXPECT_GE(textLeft, g);
  EXPECT_LE(textLeft, g + 2);
  EXPECT_GT(textRight, g + 4 * digit_);
}

TEST_F(ScriptEditorDrawTest, AnUnderlineOverTwoRowsIsDrawnOnBothAndATintFillsTheRowHeight) {
  editor_->bounds.width = 200;
  editor_->SetText("aaaa bbbb cccc dddd eeee ffff gggg hhhh");
  ASSERT_GE(editor_->rows.size(), 2u);
  const TextRow first = editor_->rows[0];
  const TextRow second = editor_->rows[1];
  // From four bytes before the end of the first row to three bytes into the second, so that the
  // range crosses the wrap.
  const uint64_t start = first.start + first.length - 4;
  const uint64_t end = second.start + 3;
  // The fourth field chooses the drawing: 1 is the underline, 0 the tint.
  editor_->indicators = {{start, end, kRed, 1, ""}, {second.start + 5, second.start + 7, kRed, 0, ""}};
  const TImage image = DrawRoot();
  // Row 0 covers y 2 to 13, so this is y = 12, inside the four lowest pixel rows that the
  // underline fills.
  const int bar = RowTop(0) + kPixels - 2;
  EXPECT_TRUE(IsRed(image.At(TextX(0, start) + 1, bar)));
  EXPECT_TRUE(IsRed(image.At(TextX(0, first.start + first.length) - 2, bar)));
  EXPECT_FALSE(IsRed(image.At(TextX(0, start) - 2, bar)));
  EXPECT_FALSE(IsRed(image.At(TextX(0, start) + 1, RowTop(0) + 3))) << "an underline is 4 pixels high";
  const int nextBar = RowTop(1) + kPixels - 2;
  EXPECT_TRUE(IsRed(image.At(editor_->gutterWidth + 1, nextBar)));
  EXPECT_TRUE(IsRed(image.At(TextX(1, end) - 2, nextBar)));
  EXPECT_FALSE(IsRed(image.At(TextX(1, end) + 2, nextBar)));
  // The tint covers the row from its top.
  EXPECT_TRUE(Any(image, TextX(1, second.start + 5), TextX(1, second.start + 7), RowTop(1), RowTop(1) + 2, IsRed));
}

TEST_F(ScriptEditorDrawTest, ColourRunsColourTheirCharactersOnEveryRowOfMultiByteText) {
  // "éxé yy" then "aXb": the runs hold the bytes of x and of X.
  editor_->SetText("\xC3\xA9x\xC3\xA9 yy\naXb");
  // Runs count bytes, not characters. Each é takes two, so x is byte 2, the line break byte 8 and
  // X byte 10.
  editor_->styleRuns = {{2, 3, kRed, 0}, {10, 11, kRed, 0}};
  const TImage image = DrawRoot();
  const int g = editor_->gutterWidth;
  // Cells count characters, which the fixed advance allows: x is byte 2 but character 1.
  const auto cell = [&](int row, int character, bool (*test)(const TPixel&)) {
    return Any(image, g + character * digit_, g + (character + 1) * digit_, RowTop(row), RowTop(row) + kPixels, test);
  };
  struct Cell {
    int row, character;
    bool red;
  };
  // Character 3 of the first row is left out: it is the space, which would show neither colour.
  for (const Cell& c : std::vector<Cell>{{0, 0, false}, {0, 1, true}, {0, 2, false}, {0, 4, false}, {1, 0, false},
                                         {1, 1, true}, {1, 2, false}}) {
    EXPECT_EQ(cell(c.row, c.character, IsRed), c.red) << c.row << ":" << c.character;
    EXPECT_EQ(cell(c.row, c.character, IsGreen), !c.red) << c.row << ":" << c.character;
  }
}

TEST_F(ScriptEditorDrawTest, ThePopUpShowsItsChosenEntriesBelowTheCaretAndTheCallTipOverTheFirst) {
  editor_->SetText("x = pr");
  editor_->carets.front() = {6, 6, 6, 0};
  const int x0 = TextX(0, 6);
  struct Case {
    std::vector<std::string> list;
    std::string typed;
    int shown;
  };
  // "print", "Print" and "sprintf" hold "pr" once case is ignored, "pairs" does not. After a typed
  // "." the entries need not match, but of eight only five are shown. With no match there is no
  // pop-up at all.
  for (const Case& c : std::vector<Case>{{{"print", "Print", "sprintf", "pairs"}, "pr", 3},
                                         {{"a", "b", "c", "d", "e", "f", "g", "h"}, ".", 5},
                                         {{"pairs"}, "pr", 0}}) {
    editor_->completions = c.list;
    editor_->completionTyped = c.typed;
    const TImage image = DrawRoot();
    const int top = kPixels;  // the row below the caret's
    if (c.shown > 0) {
      // Column 305 lies inside the 310-pixel box and well right of the short entries, so their
      // glyphs cannot hide the fill. For three entries the probes are at y 13 and 47, and y 49
      // must be free.
      EXPECT_TRUE(IsYellow(image.At(x0 + 305, top + 1))) << c.typed;
      EXPECT_TRUE(IsYellow(image.At(x0 + 305, top + c.shown * kPixels - 1))) << c.typed;
      EXPECT_FALSE(IsYellow(image.At(x0 + 312, top + 1))) << "310 wide";
    }
    EXPECT_FALSE(IsYellow(image.At(x0 + 305, top + c.shown * kPixels + 1))) << c.typed;
  }
  editor_->completions = {"print"};
  editor_->completionTyped = "";
  editor_->callTip = "print(...)";
  const TImage image = DrawRoot();
  // Ten characters of 7 pixels and 10 more make 80. The probes at 78 and 82 lie in the first
  // entry's row on either side of the tip's right edge, so the tip covers the entry and the pop-up
  // shows on beyond it.
  const int tip = ConsoleFont().GetTextWidth("print(...)") + 10;
  EXPECT_TRUE(IsCallTip(image.At(x0 + tip - 2, kPixels + kPixels / 2)));
  EXPECT_TRUE(IsYellow(image.At(x0 + tip + 2, kPixels + kPixels / 2)));
}

TEST_F(ScriptEditorDrawTest, MarkersAreDrawnWhileTheirRowLiesAtMost20PixelsAboveTheBox) {
  ASSERT_EQ(testsupport::RunCommand("convert -size 24x24 xc:magenta " + testsupport::ShellQuote(icons_.File("mark.png"))).exitCode, 0);
  std::string text = "0";
  for (int i = 1; i < 30; ++i) text += "\n" + std::to_string(i);
  editor_->SetText(text);
  editor_->AddMarkerIcon(10, "mark.png");
  const int row = static_cast<int>(editor_->RowOfLine(10));
  struct Case {
    int markerY;
    bool shown;
  };
  // -20 and -21 stand on either side of the limit. The icon file is 24 pixels high, so the marker
  // vanishes although its lowest pixels could still reach into the box.
  for (const Case& c : std::vector<Case>{{-15, true}, {-20, true}, {-21, false}, {50, true}}) {
    // Scrolls the marker's row to markerY: row 10 at -20 needs an offset of -20 - 120 = -140.
    editor_->scrollOffset.y = c.markerY - row * kPixels;
    const TImage image = DrawRoot();
    const int visibleTop = std::max(c.markerY, 0);
    EXPECT_EQ(Any(image, 5, 29, visibleTop, visibleTop + 3, IsMagenta), c.shown) << c.markerY;
    EXPECT_FALSE(Any(image, 0, 4, 0, kHeight, IsMagenta)) << "5 pixels right of the edge";
  }
}

TEST_F(ScriptEditorDrawTest, ALineBackgroundLiesBehindTheTextButNotUnderTheNumber) {
  editor_->SetText("local a\nb");
  editor_->SetLineBackground(0, kNavy);
  const TImage image = DrawRoot();
  const int g = editor_->gutterWidth;
  // The seven characters end 49 pixels after the gutter, so navy at 200 shows that the band runs
  // on past the text.
  EXPECT_TRUE(IsNavy(image.At(g + 200, RowTop(0) + 5)));
  // The column's first pixel may belong to the "l" of "local", so green is accepted too.
  EXPECT_TRUE(IsNavy(image.At(g, RowTop(0) + 5)) || IsGreen(image.At(g, RowTop(0) + 5)));
  EXPECT_TRUE(Any(image, g, g + 7 * digit_, RowTop(0), RowTop(1), IsGreen)) << "the text over it";
  EXPECT_FALSE(Any(image, 1, g, RowTop(0), RowTop(1), IsNavy));
  // The number is grey, with red and blue both high, which neither the navy band nor the green
  // text can give.
  EXPECT_TRUE(Any(image, 1, g, RowTop(0), RowTop(1), [](const TPixel& p) { return p[0] > 60 && p[2] > 60; }))
      << "the number";
  EXPECT_FALSE(IsNavy(image.At(g + 200, RowTop(1) + 5)));
}

TEST_F(ScriptEditorDrawTest, ZoomingOneOfTwoEditorsRedrawsBothInTheNewSize) {
  editor_->bounds = {0, 0, kWidth / 2, kHeight};
  ScriptEditor* other = Add({kWidth / 2, 0, kWidth / 2, kHeight});
  std::string text;
  for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i) + " of a long enough text\n";
  editor_->SetText(text);
  other->SetText(text);
  // Lays both editors out in the old size first, so that the second drawing has something to
  // correct.
  DrawRoot();
  Event wheel(kEventWheelUp, nullptr);
  wheel.control = true;
  // Control and the wheel enlarge the font both editors share, from 12 to 24 in eight steps. The
  // other editor gets no event and has to pick up the new size by itself.
  for (int step = 0; step < 8; ++step) editor_->HandleEvent(&wheel);
  ASSERT_EQ(ConsoleFont().lineHeight, 24);
  const TImage image = DrawRoot();
  // Forty lines and the empty one after the last line break need two digits, and a third is the
  // gap, all measured in the enlarged font.
  EXPECT_EQ(other->gutterWidth, ConsoleFont().GetTextWidth("000") + 30);
  // Rows 24 apart in both halves: text in the first and third band of 12, none in the second
  // band's gap below the 12-pixel glyphs' line.
  for (int left : {0, kWidth / 2}) {
    // A gutter is measured from its own editor's left edge, hence the left added in the probes.
    const int g = left == 0 ? editor_->gutterWidth : other->gutterWidth;
    EXPECT_TRUE(Any(image, left + g, left + g + 100, 2, 24, IsGreen)) << left;
    EXPECT_TRUE(Any(image, left + g, left + g + 100, 26, 48, IsGreen)) << left;
  }
}

TEST_F(ScriptEditorDrawTest, TheAnalysisScriptOfThePlayersResourcesColoursTheTextAndTheOutlineJumpsToAFunction) {
  // Where the player finds the developer tools' resources.
  SetDevResourceBaseDir(FromUTF8(testsupport::BinaryDir() + "/app/devtools/Quenvaline.app/Contents/Resources"));
  gSkin->SetColor("keyword", kRed);
  gSkin->SetColor("string", kYellow);
  gSkin->SetColor("comment", kNavy);
  gSkin->SetColor("unknown", 0xFFFFFF);
  auto* threaded = new ScriptEditor(true, nullptr);
  threaded->bounds = {0, 0, kWidth, kHeight};
  // Without wrapping, a line's index is also its row, so the function after 1 + 40 lines stands in
  // row 41.
  threaded->wordWrap = false;
  // The fixture's editor is taken out of the tree before it is deleted, and editor_ then points at
  // the threaded one so that RowTop follows it.
  root_->RemoveChild(editor_);
  delete editor_;
  editor_ = threaded;
  root_->AppendChild(threaded);
  std::string text = "local s = 'x' -- note\n";
  for (int i = 0; i < 40; ++i) text += "s = s .. 'x'\n";
  text += "function greet(name) end\n";
  threaded->SetText(text);
  // Waits for the analysis, at most 4000 * 5 ms or 20 seconds. The queue is looked at under its
  // lock, which is let go before the sleep so that the worker can get at it. An empty queue does
  // not say that the last command has finished, so luaLock is taken once at the end to wait for
  // whoever holds it. Running out of time is not reported here; the colour checks would then fail.
  const auto idle = [threaded] {
    for (int i = 0; i < 4000; ++i) {
      {
        TMutexLocker lock(&threaded->queueLock);
        if (threaded->commandQueue.empty()) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    TMutexLocker lock(&threaded->luaLock);
  };
  idle();
  TImage image = DrawRoot();
  KeepFrame(image, "analysis");
  const int g = threaded->gutterWidth;
  const auto cells = [&](const TImage& frame, int row, int from, int to, bool (*test)(const TPixel&)) {
    return Any(frame, g + from * digit_, g + to * digit_, RowTop(row), RowTop(row) + kPixels, test);
  };
  // The columns are characters from the start of the text, the second one exclusive: "local" is 0
  // to 4, 'x' with its quotes 10 to 12, the comment 14 to 20.
  EXPECT_TRUE(cells(image, 0, 0, 5, IsRed)) << "local";
  EXPECT_TRUE(cells(image, 0, 10, 13, IsYellow)) << "'x'";
  EXPECT_TRUE(cells(image, 0, 14, 21, IsNavy)) << "-- note";
  EXPECT_FALSE(cells(image, 0, 6, 9, IsRed) || cells(image, 0, 6, 9, IsYellow)) << "s = in the text's colour";

  auto* outline = new ListBox(threaded->GetFunctionProvider());
  root_->AppendChild(outline);
  ASSERT_EQ(outline->GetProvider()->GetCount(), 1);
  EXPECT_STREQ(outline->GetProvider()->GetText(0), "greet(name)");
  // Choosing the entry is what sends the editor to the function; the second wait lets queued work
  // end before the frame is taken.
  outline->ToggleSelection(0, true);
  idle();
  image = DrawRoot();
  KeepFrame(image, "outline");
  // 200 / 2 / 12 is 8 whole rows, so the row's text starts at 2 + 96 = 98, which means a scroll
  // offset of 96 - 492 = -396.
  EXPECT_EQ(RowTop(41), 2 + (kHeight / 2 / kPixels) * kPixels) << "the function's row in the middle";
  EXPECT_TRUE(cells(image, 41, 0, 8, IsRed)) << "function";
  // With that offset row 33 is on top, a line without a keyword, so red there could only come from
  // the first line's "local".
  EXPECT_FALSE(Any(image, g, g + 5 * digit_, 0, kPixels, IsRed)) << "the first line scrolled away";
  // The list box reads the editor's provider, so it is deleted before the editor.
  root_->RemoveChild(outline);
  delete outline;

  // Colours by pattern, in an editor without the thread.
  editor_ = Add({0, 0, kWidth, kHeight});
  root_->RemoveChild(threaded);
  delete threaded;
  editor_->stylePatterns = {{"\\bTODO\\b", "keyword"}, {"\\d+", "string"}, {"TO", "comment"}};
  editor_->SetText("x = 42 -- TODO later");
  image = DrawRoot();
  KeepFrame(image, "patterns");
  EXPECT_TRUE(Any(image, g, g + 20 * digit_, RowTop(0), RowTop(0) + kPixels, IsRed));
  EXPECT_TRUE(Any(image, TextX(0, 4), TextX(0, 6), RowTop(0), RowTop(0) + kPixels, IsYellow)) << "42";
  EXPECT_TRUE(Any(image, TextX(0, 10), TextX(0, 14), RowTop(0), RowTop(0) + kPixels, IsRed)) << "TODO";
  EXPECT_FALSE(Any(image, TextX(0, 10), TextX(0, 14), RowTop(0), RowTop(0) + kPixels, IsNavy)) << "the first run kept";
  SetDevResourceBaseDir(L"");
}

}  // namespace
