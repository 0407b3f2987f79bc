// The console window over an off-screen OpenGL ES frame: Tab opens and closes it, its build,
// what it takes and what goes on to the game, hotkeys, the statistics labels and bad resources.
#include "tests/devtools/console/window/console_window_fixture.h"

#include "devtools/console/window/simple_bar.h"
#include "devtools/debugger/editor/console_resources.h"
#include "assets/fonts/freetypefont.h"
#include "graphics/renderer.h"
#include "gui/base_container.h"
#include "gui/css_style_sheet.h"
#include "gui/gui_state.h"
#include "gui/skin.h"
#include "gui/skin_services.h"
#include "gui/widgets/dialog.h"
#include "gui/widgets/label.h"
#include "gui/widgets/notebook.h"
#include "gui/widgets/switchable.h"
#include "gui/widgets/text_box.h"
#include "tests/assets/fonts/framecapture.h"
#include "tests/graphics/rendererfixture.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Plays the part of the game loop: sends SDL events, draws frames and checks what HandleEvent
// returns, what the widgets hold and, for the statistics bar, which pixels are lit. Open creates
// the window, Tab shows it and the first drawn frame loads the skin, so tests do these in that
// order before they look at widgets. Whether a key or wheel event is taken depends on the last
// mouse position the window stored, which is why mouse motion comes first in those tests. Time and
// surface size come from the host's fields.
TEST_F(ConsoleWindowTest, TabOpensTheDialogWithItsFifteenTabsAndClosesItAgain) {
  Open();
  EXPECT_TRUE(Tab());
  EXPECT_TRUE(window->IsShown());
  EXPECT_EQ(gSkin, nullptr);
  DrawFrame();
  ASSERT_NE(gSkin, nullptr);
  Dialog* dialog = GetDialog();
  EXPECT_FLOAT_EQ(dialog->bounds.width, 0.7f * 640);
  EXPECT_FLOAT_EQ(dialog->bounds.height, 0.7f * 480);
  EXPECT_EQ(dialog->GetTitle(), "Console");
  const char* texts[] = {"Overview", "Log", "Scenes", "Characters", "Items", "Values", "Conditions", "Actions",
                         "Sounds", "Animations", "Textures", "Lua Execute", "Lua Handlers", "Lua Errors",
                         "Frame Capture"};
  const std::vector<Component*>& tabs = window->GetTabBar()->GetChildren();
  ASSERT_EQ(tabs.size(), std::size(texts));
  for (size_t i = 0; i < tabs.size(); ++i) EXPECT_EQ(static_cast<TabButton*>(tabs[i])->caption, texts[i]);
  EXPECT_TRUE(static_cast<TabButton*>(tabs[0])->selected);
  EXPECT_EQ(window->hotkeys.size(), 12u);
  EXPECT_EQ(ConsoleFontPath(), testsupport::BinaryDir() + "/app/devtools/skins/lua/DejaVuSansMono.ttf");
  EXPECT_EQ(GetSkinPngDir(), kResources + "/../../../skins/0/png/");
  EXPECT_TRUE(ConsoleFont().loaded);
  EXPECT_FALSE(Tab());
  EXPECT_FALSE(window->IsShown());
}

// The letter e is a hotkey in an open window; here it is passed on like the Tab before it, since
// the window stays hidden.
TEST_F(ConsoleWindowTest, APackedGameNeverOpensIt) {
  host.packed = true;
  Open();
  EXPECT_FALSE(Tab());
  EXPECT_FALSE(window->IsShown());
  EXPECT_FALSE(Text("e"));
}

TEST_F(ConsoleWindowTest, TheFreeAreaLeavesEventsToTheGame) {
  Open();
  ASSERT_TRUE(Tab());
  DrawFrame();
  // The dialog is centred: (96, 72) to (544, 408); the statistics bar runs along the top.
  EXPECT_TRUE(Mouse(SDL_MOUSEMOTION, 320, 240));
  // A key has no position of its own, so the last mouse position decides: (320, 240) lies in the
  // dialog and the key is taken, while after the move to (20, 460), left of 96 and below 408, the
  // same key goes to the game.
  EXPECT_TRUE(Key(SDL_KEYDOWN, SDLK_a));
  EXPECT_FALSE(Mouse(SDL_MOUSEMOTION, 20, 460));
  EXPECT_FALSE(Key(SDL_KEYDOWN, SDLK_a));
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
  // The wheel follows the stored position as well, still (20, 460) here.
  EXPECT_FALSE(window->HandleEvent(&wheel));
  // A quit over the dialog still reaches the game.
  EXPECT_TRUE(Mouse(SDL_MOUSEMOTION, 320, 240));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_FALSE(window->HandleEvent(&quit));
  SDL_Event resized{};
  resized.type = SDL_WINDOWEVENT;
  resized.window.event = SDL_WINDOWEVENT_RESIZED;
  resized.window.data1 = 800;
  resized.window.data2 = 600;
  EXPECT_FALSE(window->HandleEvent(&resized));
  // A press off the window keeps the last position, over the dialog.
  EXPECT_TRUE(Mouse(SDL_MOUSEMOTION, 320, 240));
  EXPECT_TRUE(Mouse(SDL_MOUSEBUTTONDOWN, -1000, 460));
  EXPECT_EQ(window->GetMousePosition(), TPoint(320, 240));
  // One pixel further in, -999 counts as a real position and replaces the stored one, so the limit
  // sits at exactly -1000.
  Mouse(SDL_MOUSEBUTTONDOWN, -999, 460);
  EXPECT_EQ(window->GetMousePosition(), TPoint(-999, 460));
}

// The window marks a double click by setting the event's type to 0, which Mouse hands back through
// its last argument.
TEST_F(ConsoleWindowTest, ADoubleClickIsTakenOverTheDialogAndAReleaseOverTheFreeArea) {
  Open();
  ASSERT_TRUE(Tab());
  DrawFrame();
  SDL_Event event;
  EXPECT_TRUE(Mouse(SDL_MOUSEBUTTONUP, 300, 300, &event));
  EXPECT_EQ(event.type, SDL_MOUSEBUTTONUP);
  // The second release comes at 5999 against 5000 and one pixel off on both axes, which still
  // makes a double click.
  host.ticks += 999;
  EXPECT_TRUE(Mouse(SDL_MOUSEBUTTONUP, 301, 299, &event));
  EXPECT_EQ(event.type, 0u);
  // The release time went back to 0: the next release is a first one again.
  EXPECT_TRUE(Mouse(SDL_MOUSEBUTTONUP, 301, 299, &event));
  EXPECT_EQ(event.type, SDL_MOUSEBUTTONUP);

  EXPECT_FALSE(Mouse(SDL_MOUSEBUTTONUP, 20, 460, &event));
  // Two releases 10 ms apart at one spot would be a double click over the dialog; over the free
  // area both keep their type, so the game sees them unchanged.
  host.ticks += 10;
  EXPECT_FALSE(Mouse(SDL_MOUSEBUTTONUP, 20, 460, &event));
  EXPECT_EQ(event.type, SDL_MOUSEBUTTONUP);
}

TEST_F(ConsoleWindowTest, LettersOpenTheirPagesUnlessATextBoxTakesThem) {
  Open();
  ASSERT_TRUE(Tab());
  DrawFrame();
  EXPECT_TRUE(Mouse(SDL_MOUSEMOTION, 320, 240));
  EXPECT_TRUE(Text("E"));
  // Hotkeys are case-sensitive: a capital E leaves tab 0 selected, although e opens tab 11 further
  // down.
  EXPECT_EQ(window->GetTabBar()->selected, 0);
  EXPECT_TRUE(Text("u"));
  // Counted from 0, tab 8 is Sounds and tab 11 is Lua Execute.
  EXPECT_EQ(window->GetTabBar()->selected, 8);
  // A byte that is not valid UTF-8 and an empty text match no hotkey, yet both are taken and the
  // page stays.
  EXPECT_TRUE(Text("\xFF"));
  EXPECT_TRUE(Text(""));
  EXPECT_EQ(window->GetTabBar()->selected, 8);
  EXPECT_TRUE(Text("e"));
  EXPECT_EQ(window->GetTabBar()->selected, 11);
  // The Lua prompt has the focus and takes the letter.
  EXPECT_TRUE(Text("u"));
  EXPECT_EQ(window->GetTabBar()->selected, 11);
}

TEST_F(ConsoleWindowTest, AFocusedTextBoxGetsTheLettersButNeverTheOpeningTab) {
  Open();
  ASSERT_TRUE(Tab());
  DrawFrame();
  auto* page = new Container("");
  auto* box = new TextBox();
  page->AppendChild(box);
  window->GetPageHost()->SetComponent(page);
  // This is how the test gives the box the focus, without a click.
  box->FireChangeEvent();
  ASSERT_EQ(window->GetRoot()->GetFocused(), box);
  // The first Tab closes the window and the second opens it again. The box keeps the focus
  // throughout, and neither the presses nor the key release may leave a tab character in it.
  EXPECT_FALSE(Tab());
  EXPECT_TRUE(Tab());
  Key(SDL_KEYUP, SDLK_TAB);
  EXPECT_EQ(box->GetText(), "");
  EXPECT_TRUE(Text("e"));
  EXPECT_EQ(box->GetText(), "e");
  // The letter went into the box, so it did not also act as the hotkey that would have selected
  // tab 11.
  EXPECT_EQ(window->GetTabBar()->selected, 0);
}

TEST_F(ConsoleWindowTest, StatisticsReadAsFiguresAndStayAloneWhileHidden) {
  // Frame time gets one decimal, memory is in whole units of 1048576 bytes and load gets two
  // decimals, a percent sign and a trailing space.
  EXPECT_EQ(ConsoleFigureTexts({16.66f, 18294400, 0}), (std::vector<std::string>{"16.7ms", "17M", "0.00% "}));
  EXPECT_EQ(ConsoleFigureTexts({0, 0, 12.345f}), (std::vector<std::string>{"0.0ms", "0M", "12.35% "}));
  Open();
  ASSERT_TRUE(Tab());
  DrawFrame();
  EXPECT_EQ(window->frameTimeLabel->GetText(), "16.7ms");
  EXPECT_EQ(window->memoryLabel->GetText(), "17M");
  EXPECT_EQ(window->loadLabel->GetText(), "0.00% ");
  // A wider figure moves the next label on.
  host.figures.frameMs = 12345.6f;
  DrawFrame();
  // The labels are placed by the width of their text, so the memory label has to start at or after
  // the right end of 12345.6ms.
  EXPECT_GE(window->memoryLabel->bounds.x,
            window->frameTimeLabel->bounds.x + static_cast<float>(window->frameTimeLabel->TextWidth("12345.6ms")));
  EXPECT_FALSE(Tab());
  // With the dialog closed by the Tab above, this leaves the statistics bar as the one thing to
  // draw.
  window->SetShowStats(true);
  host.figures.frameMs = 33.3f;
  const TImage frame = DrawFrame();
  EXPECT_EQ(window->frameTimeLabel->GetText(), "33.3ms");
  // Only the bar's rows are drawn, its bottom border on the row below its 25.
  int drawnBelow = 0, drawnInBar = 0;
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) {
      // The target was cleared before drawing, so a pixel with a non-zero colour channel was drawn
      // by the window. Rows 0 to 25 count as the bar, 26 in all with its border.
      const TPixel& pixel = frame.At(x, y);
      const bool lit = pixel[0] || pixel[1] || pixel[2];
      (y <= 25 ? drawnInBar : drawnBelow) += lit ? 1 : 0;
    }
  EXPECT_GT(drawnInBar, 0);
  EXPECT_EQ(drawnBelow, 0);
}

TEST_F(ConsoleWindowTest, TheEditorSettingsAreReadWhenPresent) {
  testsupport::TempDir config;
  // The stream is a temporary, closed at the end of this statement, so the file is complete on
  // disk before Open.
  std::ofstream(config.Path() / "qeleditor.ini") << "[Settings]\nFont=DejaVuSansMono.ttf\nFontSize=20\n";
  Open(kResources, config.Path().string() + "/");
  Tab();
  DrawFrame();
  EXPECT_TRUE(ConsoleFont().loaded);
  EXPECT_EQ(ConsoleFont().GetPixelSize(), 20);
  EXPECT_TRUE(ConsoleFont().lcd) << "snapped to whole pixels";
}

TEST_F(ConsoleWindowTest, TheColourThemeNamedInTheSettingsSetsTheSkinsScriptColours) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "skins/lua");
  std::filesystem::copy_file(testsupport::SourceDir() + "/tests/devtools/debugger/editor/fixtures/plain.tmTheme",
                             dir.Path() / "skins/lua/plain.tmTheme");
  std::ofstream(dir.Path() / "qeleditor.ini") << "[Settings]\nColors=plain.tmTheme\n";
  // The resources three folders below the developer tools' directory.
  Open((dir.Path() / "a/b/c").string(), dir.Path().string() + "/");
  Tab();
  DrawFrame();
  ASSERT_NE(gSkin, nullptr);
  EXPECT_EQ(gSkin->GetColor("keyword"), 0xFFFFFFu);
  EXPECT_EQ(gSkin->GetColor("scope"), 0x262626u);
}

TEST_F(ConsoleWindowTest, MissingResourcesAndATinySurfaceStillOpenAndDraw) {
  testsupport::TempDir config;
  // A font name that is not valid UTF-8, a negative size and a colour file that does not exist,
  // all in one settings file.
  std::ofstream(config.Path() / "qeleditor.ini") << "[Settings]\nFont=\xFF\xFE.ttf\nFontSize=-3\nColors=none.xml\n";
  host.surface = {1, 1};
  Open((config.Path() / "a/b/c").string(), config.Path().string() + "/");
  EXPECT_TRUE(Tab());
  DrawFrame();
  EXPECT_FALSE(ConsoleFont().loaded);
  // The tabs are built even though the font did not load.
  EXPECT_EQ(window->GetTabBar()->GetChildren().size(), 15u);
  Mouse(SDL_MOUSEMOTION, 0, 0);
  host.surface = {640, 480};
  DrawFrame();
  // The window picks up a new surface size when it draws, with no resize event sent.
  EXPECT_EQ(window->width, 640);
  EXPECT_FALSE(Tab());
}

}  // namespace
