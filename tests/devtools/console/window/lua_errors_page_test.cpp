// The Lua Errors page over logged errors of the test's own: frame rows by the kind of their
// source, the frame shown first, the source view with the error's line marked, the variables,
// and what the page does with sources it must not or cannot read. Frame rows of errors raised
// in chunks are checked against lua5.3's debug.getinfo for the same chunks.
#include "tests/devtools/console/window/console_window_fixture.h"

#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "devtools/console/window/error_frames.h"
#include "devtools/debugger/editor/script_editor.h"
#include "devtools/debugger/script_error_log.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/scroll_pane.h"
#include "lua/object_ref_text.h"
#include "tests/support/support.h"

#include <lua.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Puts entries into the process-wide script error log, built by hand or captured from real Lua
// errors, and checks what the page makes of them. An entry is a message with its stack frames:
// choosing an error fills the frame list, and choosing a frame fills the message, the source view
// and the variables. Entries are added before ShowLuaErrorsPage, and a frame is drawn before the
// lists are read. The last two tests need no window: one checks which script files may be read,
// the other compares row texts with those the lua5.3 program prints.
class FoldersHost : public FakeWindowHost {
public:
  std::vector<std::string> GetScriptFolders() override { return folders; }
  std::vector<std::string> folders;
};

// Sources are written as Lua reports them: @ before a file name, = before a name to show as it is,
// otherwise the chunk's own text. A line of -1 means there is no current line, as in a C function.
// Upvalues and locals stay empty unless a test fills them.
ScriptErrorFrame StackFrame(std::string source, int line, std::string function = "") {
  ScriptErrorFrame frame;
  frame.source = std::move(source);
  frame.line = line;
  frame.function = std::move(function);
  return frame;
}

ScriptErrorEntry Entry(std::string message, std::vector<ScriptErrorFrame> frames) {
  ScriptErrorEntry entry;
  entry.message = std::move(message);
  entry.frames = std::move(frames);
  return entry;
}

// Sets up the two places a script can come from: a game with the action OpenDoor and one script
// part in it, and a script folder that holds room.lua.
class LuaErrorsPageTest : public ConsoleWindowTest {
protected:
  void SetUp() override {
    ConsoleWindowTest::SetUp();
    // The log outlives a single test, so errors left by an earlier one would show up as extra
    // rows.
    GetScriptErrorLog().Clear();
    game.NewGame();
    // A global pointer to this fixture's game, through which reference texts are resolved to
    // objects. TearDown sets it back to null before the game is destroyed.
    SetObjectRefDatabase(&game);
    action = game.CreateObject(eActions, TQelObjRef(), -1, false);
    action.SetName(TCharString("OpenDoor"));
    part = game.CreateObject(eActionParts, action, fActionActionParts, false);
    // A part's script is stored with <br/> for its line breaks; the source view has to show this
    // one as two lines.
    part.Get()->SetString(fActionPartString, L"local a = 1<br/>error('in part')", smAlways);
    std::ofstream(scripts.File("room.lua")) << "local x = 1\nlocal y = 2\nerror('room')\n";
    foldersHost.folders = {scripts.Path().string()};
    // Open would pass the base fixture's host, which names no script folders, so the window is
    // built here with foldersHost.
    window = std::make_unique<TConsoleGUI>(foldersHost, FromUTF8(kResources), FromUTF8("/nonexistent/"));
    Tab();
    DrawFrame();
  }
  void TearDown() override {
    // Runs first so that the window is gone before the log is emptied and the database pointer is
    // cleared.
    ConsoleWindowTest::TearDown();
    GetScriptErrorLog().Clear();
    SetObjectRefDatabase(nullptr);
  }
  Container* Page() { return static_cast<Container*>(window->GetPageHost()->GetShown()); }
  // For the children that sit in a scroll pane, which are 0, 2, 3 and 4. Child 1 is the label
  // itself, and the cast would be wrong for it.
  Component* Child(size_t index) {
    return static_cast<ScrollPane*>(Page()->GetChildren().at(index))->GetChild();
  }
  // The page's children in the order they were added: the error list, the label, the source
  // view, the frame list and the variable list.
  ListBox* ErrorList() { return static_cast<ListBox*>(Child(0)); }
  Label* Message() { return static_cast<Label*>(Page()->GetChildren().at(1)); }
  ScriptEditor* Source() { return static_cast<ScriptEditor*>(Child(2)); }
  ListBox* FrameList() { return static_cast<ListBox*>(Child(3)); }
  ListBox* VariableList() { return static_cast<ListBox*>(Child(4)); }
  // Valid for lists whose provider is a StringListProvider; the tests use it on the frame and
  // variable lists.
  std::vector<std::string> Items(ListBox* list) { return static_cast<StringListProvider*>(list->GetProvider())->items; }
  std::string PartRef() const { return FormatObjectRefText(part.GetKey()); }
  int MarkedLine() {
    for (size_t i = 0; i < Source()->lines.size(); ++i)
      if (Source()->lines[i].flag) return static_cast<int>(i);
    return -1;
  }
  // Sets the row and then calls the provider's SelectionChanged by hand, because the page's
  // reaction to a new selection hangs on that call.
  void Select(ListBox* list, int64_t row) {
    list->Select(row);
    list->GetProvider()->SelectionChanged(list->GetSelectionList());
  }

  testsupport::TempDir scripts;
  // The window is a member of the base class and would be destroyed after this host, so the reset
  // in TearDown is what keeps it from outliving the host it refers to.
  FoldersHost foldersHost;
  TQuenvalineGame game;
  TQelObjRef action, part;
};

// Row 2 is the frame shown first. If it is a C function and a fourth frame exists, row 3 is taken
// instead; with three frames it stays at 2, and with two frames nothing is selected.
TEST_F(LuaErrorsPageTest, FrameRowsAndTheFrameShownFirst) {
  struct Case {
    const char* what;
    std::vector<ScriptErrorFrame> frames;
    std::vector<std::string> rows;
    int shown;  // -1: no frame selected
  };
  const std::string room = scripts.File("room.lua");
  // A row is the source, the function name if there is one and the line unless it is negative,
  // joined by colons: @P with F and 12 gives P:F:12, and =[C] with pcall and -1 gives [C]:pcall. A
  // leading @ or # is dropped. A reference to an action part reads as its action's name, while one
  // to a missing object stays as written.
  const Case cases[] = {
      {"a file, a C function and a named chunk",
       {StackFrame("@P", 12, "F"), StackFrame("=[C]", -1), StackFrame("#hashed", 3)},
       {"P:F:12", "[C]", "hashed:3"}, 2},
      {"row 2 a C function among four", {StackFrame("x", 1), StackFrame("y", 2), StackFrame("=[C]", -1), StackFrame("@" + room, 3)},
       {"x:1", "y:2", "[C]", room + ":3"}, 3},
      {"row 2 a C function among three", {StackFrame("x", 1), StackFrame("y", 2), StackFrame("=[C]", -1, "pcall")},
       {"x:1", "y:2", "[C]:pcall"}, 2},
      {"an action part's script and an object that is gone",
       {StackFrame("(8,424242)", 4), StackFrame("print(1)", 1, "main"), StackFrame(PartRef(), 2, "run")},
       {"(8,424242):4", "print(1):main:1", "OpenDoor:run:2"}, 2},
      {"two frames", {StackFrame("x", 1), StackFrame("y", 2)}, {"x:1", "y:2"}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GetScriptErrorLog().Clear();
    GetScriptErrorLog().Add(Entry("first", c.frames));
    GetScriptErrorLog().Add(Entry("second", {}));
    GetScriptErrorLog().Add(Entry("third", {}));
    // Builds the page afresh for the case, so the last case finds an empty message although the
    // cases before it showed one.
    window->ShowLuaErrorsPage();
    DrawFrame();
    EXPECT_EQ(ErrorList()->GetSelection(), 0);
    EXPECT_EQ(ErrorList()->GetProvider()->GetCount(), 3);
    EXPECT_EQ(Items(FrameList()), c.rows);
    EXPECT_EQ(FrameList()->GetSelection(), c.shown);
    EXPECT_EQ(Message()->GetText(), c.shown < 0 ? "" : "first");
  }
}

TEST_F(LuaErrorsPageTest, TheSourceViewShowsEachKindWithTheErrorLineMarked) {
  // Seven frames, one for each kind of source the steps below select by row; row 2 is the file and
  // so is shown first.
  GetScriptErrorLog().Add(Entry("room:3: room", {StackFrame("x", 1), StackFrame("y", 1), StackFrame("@" + scripts.File("room.lua"), 3, "f"),
                                                 StackFrame(PartRef(), 1), StackFrame("=[C]", -1), StackFrame("(8,424242)", 5),
                                                 StackFrame("#print(2)\nerror()", 2)}));
  window->ShowLuaErrorsPage();
  DrawFrame();
  ASSERT_EQ(FrameList()->GetSelection(), 2);
  EXPECT_EQ(Source()->GetText(), "local x = 1\nlocal y = 2\nerror('room')\n");
  EXPECT_EQ(MarkedLine(), 2);
  EXPECT_FALSE(Source()->IsEnabled());
  Select(FrameList(), 3);
  EXPECT_EQ(Source()->GetText(), "local a = 1\nerror('in part')");
  EXPECT_EQ(MarkedLine(), 0);
  // A C function and an object that is gone keep what the view showed.
  for (int row : {4, 5}) {
    Select(FrameList(), row);
    EXPECT_EQ(Source()->GetText(), "local a = 1\nerror('in part')");
    EXPECT_EQ(MarkedLine(), 0);
  }
  Select(FrameList(), 6);
  // The view keeps the leading # of the chunk's text, unlike the row in the frame list, so the
  // line numbers still match.
  EXPECT_EQ(Source()->GetText(), "#print(2)\nerror()");
  EXPECT_EQ(MarkedLine(), 1);
  EXPECT_EQ(Message()->GetText(), "room:3: room");
}

TEST_F(LuaErrorsPageTest, VariablesAreTheUpvaluesThenTheLocals) {
  ScriptErrorFrame inner = StackFrame("x", 1);
  ScriptErrorFrame outer = StackFrame("y", 2);
  ScriptErrorFrame third = StackFrame("z", 3);
  // Set on the third frame because that is row 2, the one selected first; the other two frames
  // have no variables.
  third.upvalues = {"_ENV table", "count 3"};
  third.locals = {"a 1", "b \"text\""};
  GetScriptErrorLog().Add(Entry("boom", {inner, outer, third}));
  window->ShowLuaErrorsPage();
  DrawFrame();
  EXPECT_EQ(Items(VariableList()), (std::vector<std::string>{"_ENV table", "count 3", "a 1", "b \"text\""}));
}

TEST_F(LuaErrorsPageTest, TwoFramesSelectNothingAndTheViewsKeepWhatTheyShowed) {
  // The third frame's source is plain text of two lines, so it needs no file or game object to be
  // shown.
  GetScriptErrorLog().Add(Entry("shown", {StackFrame("x", 1), StackFrame("y", 2), StackFrame("z\nsecond", 2)}));
  GetScriptErrorLog().Add(Entry("short", {StackFrame("a", 1), StackFrame("b", 2)}));
  window->ShowLuaErrorsPage();
  DrawFrame();
  ASSERT_EQ(Message()->GetText(), "shown");
  Select(ErrorList(), 1);
  // The frame list does follow the newly chosen error; only the message and the source view stay
  // as they were.
  EXPECT_EQ(Items(FrameList()), (std::vector<std::string>{"a:1", "b:2"}));
  EXPECT_EQ(FrameList()->GetSelection(), -1);
  EXPECT_EQ(Message()->GetText(), "shown");
  EXPECT_EQ(Source()->GetText(), "z\nsecond");
  // A frame chosen while no error is selected changes nothing.
  ErrorList()->ClearSelection();
  // The list still holds a:1 and b:2, but without a selected error there is no entry to take the
  // frame from.
  Select(FrameList(), 0);
  EXPECT_EQ(Message()->GetText(), "shown");
}

TEST_F(LuaErrorsPageTest, AnEmptyLogAThousandErrorsAndTableErrorValuesKeepThePageWorking) {
  window->ShowLuaErrorsPage();
  DrawFrame();
  EXPECT_EQ(ErrorList()->GetProvider()->GetCount(), 0);
  EXPECT_EQ(Message()->GetText(), "");
  EXPECT_EQ(Source()->GetText(), "");
  // An error value that is a table has no message.
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  ASSERT_EQ(luaL_loadstring(L, "local t = {}\nlocal function f() error(t) end\nf()"), LUA_OK);
  lua_pushcfunction(L, [](lua_State* state) {
    // The message handler runs before the stack unwinds, so the failing frames can still be
    // captured. It returns the top of the stack as its result.
    GetScriptErrorLog().Add(CaptureScriptError(state, "test"));
    return 1;
  });
  // Moves the handler below the chunk, giving handler at 1 and chunk at 2, the indices the loop
  // relies on.
  lua_insert(L, 1);
  for (int i = 0; i < 1000; ++i) {
    // lua_pcall removes the function it calls, so a copy is run and the chunk stays at 2 for the
    // next round.
    lua_pushvalue(L, 2);
    lua_pcall(L, 0, 0, 1);
    // Drops the error value; without this the stack would grow by one value per round.
    lua_settop(L, 2);
  }
  lua_close(L);
  window->ShowLuaErrorsPage();
  DrawFrame();
  EXPECT_EQ(ErrorList()->GetProvider()->GetCount(), 1000);
  EXPECT_EQ(Message()->GetText(), "");
  EXPECT_FALSE(Items(FrameList()).empty());
  // The handler and error take rows 0 and 1, so row 2 is f, whose upvalues include t.
  EXPECT_FALSE(Items(VariableList()).empty());
  DrawFrame();
}

TEST(ErrorFrameFiles, OnlyRegularFilesInsideTheFoldersUpToTheLimitAreRead) {
  testsupport::TempDir game, outside;
  std::ofstream(game.File("ok.lua")) << "return 1\n";
  std::ofstream(outside.File("secret.lua")) << "secret\n";
  ASSERT_EQ(mkdir(game.File("dir.lua").c_str(), 0700), 0);
  // The link's own path lies inside the folder, but its target does not, so it must be refused.
  ASSERT_EQ(symlink(outside.File("secret.lua").c_str(), game.File("link.lua").c_str()), 0);
  // Opening a pipe for reading normally waits for a writer, so a reader that opened it plainly
  // would hang the test.
  ASSERT_EQ(mkfifo(game.File("pipe.lua").c_str(), 0600), 0);
  // Sparse: a gigabyte that takes no room.
  {
    std::unique_ptr<FILE, decltype(&std::fclose)> big(std::fopen(game.File("big.lua").c_str(), "wb"), &std::fclose);
    ASSERT_TRUE(big);
    ASSERT_EQ(ftruncate(fileno(big.get()), off_t{1} << 30), 0);
  }
  // The second folder does not exist; it must not stop files in the first from being read.
  const std::vector<std::string> folders = {game.Path().string(), "/nonexistent/folder"};
  struct Case {
    std::string path;
    bool read;
  };
  // The third path leaves the folder and comes back into it, so it is accepted once resolved. The
  // sibling path begins with the folder's name as text but is another folder, so comparing the
  // beginnings of the strings is not enough.
  const Case cases[] = {
      {game.File("ok.lua"), true},
      {outside.File("secret.lua"), false},
      {game.Path().string() + "/../" + game.Path().string().substr(game.Path().string().rfind('/') + 1) + "/ok.lua", true},
      {game.File("link.lua"), false},
      {game.File("dir.lua"), false},
      {game.File("pipe.lua"), false},
      {game.File("big.lua"), false},
      {game.File("missing.lua"), false},
      {game.Path().string() + "-sibling/ok.lua", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string bytes = "before";
    EXPECT_EQ(ReadScriptInFolders(c.path, folders, kLargestShownScript, bytes), c.read);
    if (c.read) {
      EXPECT_EQ(bytes, "return 1\n");
    }
  }
  ScriptErrorFrame frame = StackFrame("@" + outside.File("secret.lua"), 1);
  std::string text = "old";
  // A file that may not be read still counts as having a source, an empty one, so the old text is
  // replaced. This differs from a C function, for which the view keeps what it showed.
  EXPECT_TRUE(ErrorFrameSource(frame, folders, text));
  EXPECT_EQ(text, "");
}

// Rows of the frames of errors raised in chunks, as the engine's capture records them and as
// lua5.3's debug.getinfo describes the same frames.
TEST(ErrorFrameRows, AgreeWithLuaFiveThreeForTheSameChunks) {
  testsupport::TempDir dir;
  const std::string file = dir.File("chunk.lua");
  std::ofstream(file) << "local function inner()\n  error('in file')\nend\nfunction outer() inner() end\nouter()\n";
  struct Chunk {
    std::string code;
    std::string name;  // empty: loaded from the file
  };
  // The pcall in the third chunk handles its own error without reaching the outer handler, so that
  // chunk too leaves a single entry in the log.
  const Chunk chunks[] = {
      {"local function f()\n  error('x')\nend\nf()", "=console"},
      {"function g() local t = nil; return t.x end\ng()", "#hashed"},
      {"pcall(error)\nerror('plain')", "plain name"},
      {"", ""},
  };
  // Builds a Lua script that raises the same errors and prints the rows itself. A row ends with
  // byte 1 and a chunk with byte 2, the same marks the C++ side adds.
  std::string script = "local rows = {}\n";
  for (const Chunk& c : chunks) {
    // Long brackets with two equals signs carry the code's quotes and line breaks into the script
    // unchanged.
    std::string load = c.name.empty() ? "loadfile(" + std::string("[[") + file + "]])"
                                      : "load([==[" + c.code + "]==], [==[" + c.name + "]==])";
    // Level 0 is getinfo and level 1 the handler, so the walk starts at 2. It stops after the
    // chunk's main function, since the frames beyond belong to the script that runs the chunks.
    script += "xpcall(" + load + ", function() local level = 2\n"
              "  while true do local i = debug.getinfo(level, 'Sln'); if not i then break end\n"
              "    local s = i.source; local c = s:sub(1, 1); local row\n"
              "    if c == '#' or c == '@' then row = s:sub(2) elseif c == '=' then row = '[C]' else row = s end\n"
              "    if i.name then row = row .. ':' .. i.name end\n"
              "    if i.currentline >= 0 then row = row .. ':' .. i.currentline end\n"
              "    io.write(row, '\\1') level = level + 1\n"
              "    if i.what == 'main' then break end end io.write('\\2') end)\n";
  }
  std::ofstream(dir.File("rows.lua")) << script;
  std::string reference;
  {
    // popen succeeds even when the shell finds no lua5.3; the reference is then empty and the
    // comparison at the end fails. Closing the pipe waits for the program to finish.
    std::unique_ptr<FILE, decltype(&pclose)> lua(popen(("lua5.3 " + dir.File("rows.lua")).c_str(), "r"), &pclose);
    ASSERT_TRUE(lua);
    std::array<char, 4096> buffer{};
    for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), lua.get())) > 0;) reference.append(buffer.data(), n);
  }

  std::string ours;
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  for (const Chunk& c : chunks) {
    // Pushed before the chunk is loaded, because lua_pcall needs the handler to lie below the
    // function it calls.
    lua_pushcfunction(L, [](lua_State* state) {
      GetScriptErrorLog().Add(CaptureScriptError(state, ""));
      return 1;
    });
    const int handler = lua_gettop(L);
    const int loaded = c.name.empty() ? luaL_loadfile(L, file.c_str())
                                      : luaL_loadbuffer(L, c.code.data(), c.code.size(), c.name.c_str());
    ASSERT_EQ(loaded, LUA_OK);
    // Leaves the log with just this chunk's error, which the size check below depends on.
    GetScriptErrorLog().Clear();
    lua_pcall(L, 0, 0, handler);
    // Removes the handler and the error value, so the next chunk starts on an empty stack.
    lua_settop(L, 0);
    GetScriptErrorLog().Read([&](const std::deque<ScriptErrorEntry>& entries) {
      // A failed ASSERT leaves just this lambda; the loop over the chunks goes on.
      ASSERT_EQ(entries.size(), 1u);
      // The handler's own frame (a C function) comes first; lua5.3's script starts above it.
      for (size_t i = 1; i < entries[0].frames.size(); ++i) ours += ErrorFrameRowText(entries[0].frames[i]) + '\1';
    });
    ours += '\2';
  }
  lua_close(L);
  GetScriptErrorLog().Clear();
  EXPECT_EQ(ours, reference);
}

}  // namespace
