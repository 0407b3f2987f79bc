// The Lua Execute page run with the keys a user presses: Return and keypad Enter run the code
// once, failing code stays, other keys run nothing, and the view below shows the log; the Lua
// Handlers page shows the host's rows and keeps its row caches while they stay the same.
#include "base/log.h"
#include "tests/devtools/console/window/console_window_fixture.h"

#include "devtools/debugger/editor/script_editor.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/scroll_pane.h"
#include "lua/lua_state.h"
#include "tests/support/log_capture.h"

#include <string>
#include <vector>

namespace {

// Matches may overlap, because the search goes on one character past the start of the last hit:
// Count("aaa", "aa") is 2.
size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The page asks for the rows through GetLuaHandlerRows and gets a copy, so a test changes rows
// between two frames and the next frame must pick the change up.
class HandlerRowsHost : public FakeWindowHost {
public:
  std::vector<std::string> GetLuaHandlerRows() override { return rows; }
  std::vector<std::string> rows;
};

class LuaPagesTest : public ConsoleWindowTest {
protected:
  void SetUp() override {
    ConsoleWindowTest::SetUp();
    game.NewGame();
    InitLua(&game, L"", L"", L"");
    window = std::make_unique<TConsoleGUI>(rowsHost, FromUTF8(kResources), FromUTF8("/nonexistent/"));
    Tab();
    DrawFrame();
  }
  void TearDown() override {
    ConsoleWindowTest::TearDown();
    CloseLua();
  }
  Container* Page() { return static_cast<Container*>(window->GetPageHost()->GetShown()); }
  // The casts are unchecked: this fits only while the Lua Execute page is shown, whose child 0 is
  // the pane with the input and child 1 the pane with the log view. at() throws when the page has
  // too few children.
  ScriptEditor* Editor(size_t index) {
    return static_cast<ScriptEditor*>(static_cast<ScrollPane*>(Page()->GetChildren().at(index))->GetChild());
  }
  ScriptEditor* Input() { return Editor(0); }
  ScriptEditor* Output() { return Editor(1); }
  /// Typed as SDL delivers text, one character an event.
  void Type(const std::string& text) {
    // Splits by byte, so the text must be ASCII; a longer UTF-8 character would arrive in pieces.
    for (char c : text) Text(std::string(1, c).c_str());
  }
  // Sends the key events alone, without the text event that SDL pairs with a letter key.
  void Press(SDL_Keycode key) {
    Key(SDL_KEYDOWN, key);
    Key(SDL_KEYUP, key);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) window->pageUpdate();
  }

  testsupport::TLogCapture log;
  TQuenvalineGame game;
  HandlerRowsHost rowsHost;
};

TEST_F(LuaPagesTest, ReturnRunsTheCodeOnceEmptiesTheEditorAndTheViewShowsWhatItLogged) {
  window->ShowLuaExecutePage();
  Frames(1);
  // Lua has to work out 6*7: the typed text never holds "marker-42", so finding it in the log
  // proves that the code ran and was not just echoed.
  Type("print(\"marker-\" .. 6*7)");
  EXPECT_EQ(Input()->GetText(), "print(\"marker-\" .. 6*7)");
  Press(SDLK_RETURN);
  EXPECT_EQ(Input()->GetText(), "");
  EXPECT_EQ(Count(log.Bytes(), "marker-42"), 1u);
  Frames(31);
  EXPECT_EQ(Count(Output()->GetText(), "marker-42"), 1u);
  EXPECT_FALSE(Output()->IsEnabled());
  EXPECT_FALSE(Output()->wordWrap);
}

TEST_F(LuaPagesTest, FailingCodeStaysWithItsLineBreakAndItsErrorShows) {
  // One runtime error with a text, one whose error value is a table, and one that does not
  // compile. The log keeps growing over the passes, so the search for "String content: " with this
  // pass's code is what ties the error to the pass.
  for (const char* code : {"error(\"boom\")", "error({})", "this is no Lua"}) {
    SCOPED_TRACE(code);
    window->ShowLuaExecutePage();
    Frames(1);
    Type(code);
    Press(SDLK_RETURN);
    EXPECT_EQ(Input()->GetText(), std::string(code) + "\n");
    Frames(31);
    EXPECT_NE(Output()->GetText().find("Failed to run string in Lua"), std::string::npos);
    EXPECT_NE(Output()->GetText().find(std::string("String content: ") + code), std::string::npos);
  }
  EXPECT_NE(Output()->GetText().find("boom"), std::string::npos);
}

TEST_F(LuaPagesTest, OnlyReturnAndKeypadEnterRun) {
  window->ShowLuaExecutePage();
  Type("print(\"ran-\" .. 1+1)");
  for (SDL_Keycode key : {SDLK_a, SDLK_SPACE, SDLK_RIGHT, SDLK_ESCAPE, SDLK_F1}) Press(key);
  EXPECT_EQ(Count(log.Bytes(), "ran-2"), 0u);
  EXPECT_NE(Input()->GetText().find("print(\"ran-\" .. 1+1)"), std::string::npos);
  Press(SDLK_KP_ENTER);
  EXPECT_EQ(Count(log.Bytes(), "ran-2"), 1u);
  EXPECT_EQ(Input()->GetText(), "");
}

TEST_F(LuaPagesTest, ANewPageShowsTheLogFromItsBeginningInItsFirstFrame) {
  LogMessage(kLogInfo, L"logged before the page");
  window->ShowLuaExecutePage();
  DrawFrame();
  EXPECT_EQ(Output()->GetText(), log.Bytes());
  EXPECT_TRUE(Input()->HasFocus());
}

TEST_F(LuaPagesTest, TheHandlersPageShowsTheHostsRowsAndRebuildsOnlyOnAChange) {
  rowsHost.rows = {"onFrame", "onTick", "print('later')"};
  window->ShowLuaHandlersPage();
  DrawFrame();
  auto* list = static_cast<ListBox*>(static_cast<ScrollPane*>(Page()->GetChildren().at(0))->GetChild());
  auto* rows = static_cast<StringVecDataProvider*>(list->GetProvider());
  EXPECT_EQ(rows->items, rowsHost.rows);
  // An ASSERT, because front() on an empty vector is undefined. The build count taken below must
  // hold through a frame in which the host gives equal rows, though each call returns a new
  // vector.
  ASSERT_FALSE(list->rowCaches.empty());
  const int builds = list->rowCaches.front()->GetBuildCount();
  DrawFrame();
  EXPECT_EQ(list->rowCaches.front()->GetBuildCount(), builds);
  rowsHost.rows.pop_back();
  DrawFrame();
  EXPECT_EQ(rows->items, (std::vector<std::string>{"onFrame", "onTick"}));
  rowsHost.rows.clear();
  DrawFrame();
  EXPECT_EQ(list->GetProvider()->GetCount(), 0);
}

}  // namespace
