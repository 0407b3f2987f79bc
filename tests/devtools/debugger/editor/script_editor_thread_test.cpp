// "ScriptEditorThread": commands run newest first in the editor's own state, failures are
// logged and survived, destruction waits for the running command and drops the rest, a pass
// left open frees the styling lock, and the bundled analysis script against lua5.3.
#include <gtest/gtest.h>

#include "data/game/game_tables.h"
#include "devtools/debugger/editor/function_outline.h"
#include "devtools/debugger/editor/script_editor_thread.h"
#include "tests/devtools/debugger/editor/analysis_fixture.h"
#include "tests/devtools/debugger/editor/editor_fixture.h"
#include "tests/gui/widgets/widget_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// Each command the script is given appends its name to "ran.txt" beside the resources.
constexpr const char* kRecordingScript = R"(
local log = resourcesDir .. "ran.txt"
function record(name)
  local file = io.open(log, "a")
  file:write(name, "\n")
  file:close()
end
M = setmetatable({}, {__index = function(_, name) return function() record(name) end end})
function cleanUp() record("cleanUp") end
function slow(seconds)
  record("slow started")
  local from = os.clock()
  while os.clock() - from < seconds do end
  record("slow ended")
end
function M.OpenPass() editor:StartStyling(0, editor.Length) editor:SetState(4) editor:Forward() end
)";

// std::getline drops the newline and gives no extra entry after a final one: "A\nB\n" yields two
// lines and "" yields none. The tests that count Ran() depend on this.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

/// lua5.3's own words for a chunk: what load gives, or "" when it loads.
std::string LuaLoadMessage(const std::filesystem::path& file) {
  // The checking script goes beside the chunk and is overwritten on each call, so the chunk itself
  // must not be called "load_message.lua".
  const std::filesystem::path check = file.parent_path() / "load_message.lua";
  // The chunk is loaded but not run, so one with an endless loop would be harmless here. The "="
  // in '=script' makes Lua use the rest as the chunk's name unchanged, so messages begin
  // "script:LINE:".
  testsupport::WriteFileBytes(check.string(), "local f = io.open(arg[1], 'rb') local _, m = load(f:read('a'), '=script') io.write(m or '')");
  return testsupport::RunCommand("lua5.3 " + check.string() + " " + file.string()).output;
}

// Gives each test its own temporary folder tree, a code font and a list of editors to own. A
// script has to be in place before Make(), as the editor's thread begins work on its own. The
// tests read the editor's fields directly, so they hold luaLock to keep commands from running and
// EditorStyleLock() while looking at runs, marks or completions.
class ScriptEditorThreadTest : public WidgetTest {
protected:
  void SetUp() override {
    WidgetTest::SetUp();
    // A failure here ends SetUp and GoogleTest then skips the test body, but TearDown still runs.
    ASSERT_TRUE(LoadCodeFont(16));
    std::filesystem::create_directories(dir.Path() / "a/b/c");
    // Neither std::ofstream nor copy_file creates missing folders, so they have to exist before a
    // test puts a script in place.
    std::filesystem::create_directories(dir.Path() / "lua");
    // The resources sit three folders below the developer tools' folder.
    SetDevResourceBaseDir(FromUTF8((dir.Path() / "a/b/c").string()));
  }
  void TearDown() override {
    // Their threads end before the log listener goes.
    editors.clear();
    WidgetTest::TearDown();
    UnloadCodeFont();
    SetDevResourceBaseDir(L"");
  }
  // The temporary stream is closed at the end of the statement, so the file is complete before a
  // following Make() starts an editor.
  void WriteScript(const std::string& source) { std::ofstream(dir.Path() / kAnalysisScriptName) << source; }
  // copy_file throws when the target exists, so a test calls either this or WriteScript, and calls
  // this just once.
  void UseBundledScript() {
    std::filesystem::copy_file(testsupport::SourceDir() + "/devtools/debugger/editor/lua/script_analysis.lua",
                               dir.Path() / kAnalysisScriptName);
  }
  // The vector owns the editors through pointers, so a returned reference survives later calls of
  // Make(). It ends when its entry is erased or the list is cleared.
  ScriptEditor& Make() {
    editors.push_back(std::make_unique<ScriptEditor>(true, nullptr));
    editors.back()->bounds = {0, 0, 600, 400};
    return *editors.back();
  }
  // No file yet means that no command has recorded anything, which reads as an empty list instead
  // of a failed read. The file is read afresh on each call, so this can be polled.
  std::vector<std::string> Ran() const { return SplitLines(std::filesystem::exists(dir.Path() / "ran.txt") ? testsupport::ReadFileBytes(dir.File("ran.txt")) : ""); }
  /// Polls for up to 20 s.
  static bool WaitFor(const std::function<bool()>& done) {
    // 4000 rounds of 5 ms make the 20 s. The condition is tested before the first sleep, so one
    // that already holds costs no wait.
    for (int i = 0; i < 4000; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  /// Returns once the queue is empty and no command runs.
  static void WaitUntilIdle(ScriptEditor& editor) {
    // An ASSERT in a helper leaves just the helper: after a timeout the test is marked failed but
    // its body goes on.
    ASSERT_TRUE(WaitFor([&editor] {
      TMutexLocker lock(&editor.queueLock);
      return editor.commandQueue.empty();
    }));
    // The last command can still be running when the queue is already empty, and taking luaLock
    // waits for it. Asking in the other order would miss a command that starts between the two
    // checks. The lock is released on return, so commands posted later run freely.
    TMutexLocker lock(&editor.luaLock);
  }

  // Members are destroyed in reverse order, so any editors left would go before the skin and the
  // folder they use.
  testsupport::TempDir dir;
  ScriptColourSkin skin;
  std::vector<std::unique_ptr<ScriptEditor>> editors;
};

// The script's M answers any unknown name with a function that records that name. That is why the
// editor's own calls show up in ran.txt without being defined in the script.
TEST_F(ScriptEditorThreadTest, CommandsQueuedBeforeTheThreadWakesRunNewestFirst) {
  WriteScript(kRecordingScript);
  ScriptEditor& editor = Make();
  WaitUntilIdle(editor);
  EXPECT_EQ(Ran(), (std::vector<std::string>{"cleanUp", "list_warnings", "OnStyle"})) << "the thread's own, then the rebuild's";
  {
    // With luaLock held the thread cannot run a command between two posts, so A, B and C are all
    // waiting when it is released. Without it, A could run before C was posted and the order would
    // depend on timing.
    TMutexLocker hold(&editor.luaLock);
    for (const char* name : {"A", "B", "C"}) editor.PostLuaCommand(std::string("record('") + name + "')");
  }
  // Three startup entries and three posted ones make six. The comparison below skips the first
  // three.
  ASSERT_TRUE(WaitFor([this] { return Ran().size() == 6; }));
  const std::vector<std::string> ran = Ran();
  EXPECT_EQ(std::vector<std::string>(ran.begin() + 3, ran.end()), (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(ScriptEditorThreadTest, AFailingCommandIsLoggedAndTheStateGoesOn) {
  WriteScript(kRecordingScript);
  ScriptEditor& editor = Make();
  WaitUntilIdle(editor);
  std::vector<std::string> logged;
  {
    // The log is emptied while no command can run, so what is found afterwards comes from the
    // command posted here.
    TMutexLocker hold(&editor.luaLock);
    LoggedLines().clear();
    editor.PostLuaCommand("this is not lua");
  }
  WaitUntilIdle(editor);
  {
    TMutexLocker hold(&editor.luaLock);
    logged = LoggedLines();
    LoggedLines().clear();
  }
  const std::filesystem::path chunk = dir.Path() / "chunk.lua";
  std::ofstream(chunk) << "this is not lua";
  // lua5.3 names a string chunk as luaL_loadstring does.
  std::string expected = LuaLoadMessage(chunk);
  ASSERT_EQ(expected.rfind("script:1:", 0), 0u) << expected;
  // Replaces the six characters of "script", which the check above has confirmed. "script:1: ..."
  // becomes "[string \"this is not lua\"]:1: ...", the form that the editor's message is expected
  // to have.
  expected.replace(0, 6, "[string \"this is not lua\"]");
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_NE(logged[0].find("Failed to run string in Lua: " + expected), std::string::npos) << logged[0];
  EXPECT_NE(logged[1].find("String content: this is not lua"), std::string::npos) << logged[1];

  // This one compiles and fails while running, so it takes the path through the error handler
  // instead of the load error above.
  editor.PostLuaCommand("error('at run time')");
  WaitUntilIdle(editor);
  {
    TMutexLocker hold(&editor.luaLock);
    logged = LoggedLines();
  }
  // The traceback, then the failure without a message (the handler returns none).
  ASSERT_EQ(logged.size(), 3u);
  EXPECT_NE(logged[0].find("stack traceback:"), std::string::npos) << logged[0];
  EXPECT_EQ(logged[1].substr(logged[1].size() - std::strlen("Failed to run string in Lua: ")), "Failed to run string in Lua: ");
  EXPECT_NE(logged[2].find("String content: error('at run time')"), std::string::npos);

  editor.PostLuaCommand("record('still here')");
  ASSERT_TRUE(WaitFor([this] { return !Ran().empty() && Ran().back() == "still here"; }));
}

TEST_F(ScriptEditorThreadTest, TheStateLogsPrintedLinesAndNamesTheGameTablesByTheirIndices) {
  WriteScript(kRecordingScript);
  ScriptEditor& editor = Make();
  WaitUntilIdle(editor);
  {
    testsupport::TLogCapture log;
    EXPECT_EQ(editor.EvaluateLua(L"print('a', 1, nil, true) return 'printed'"), "printed");
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    // Cuts the log's time prefix at the first ": ". What remains shows that print joins its
    // arguments with tabs and writes nil and true as words.
    EXPECT_EQ(lines[0].substr(lines[0].find(": ") + 2), "a\t1\tnil\ttrue");
  }
  // The count and the lookup of each name below complement each other: the lookups find missing or
  // wrong entries, the count finds extra ones.
  EXPECT_EQ(editor.EvaluateLua(L"local n = 0 for _ in pairs(_editor_QelTable()) do n = n + 1 end return n"),
            std::to_string(kGameTableCount));
  for (const TGameTableInfo& table : kGameTables)
    EXPECT_EQ(editor.EvaluateLua(FromUTF8(std::string("return _editor_QelTable()['") + table.plural + "']")),
              std::to_string(table.tableId))
        << table.plural;
  EXPECT_EQ(editor.EvaluateLua(L"return tostring(_editor_QelTable() ~= _editor_QelTable())"), "true") << "a new table each call";
}

TEST_F(ScriptEditorThreadTest, DestroyingTheEditorWaitsForTheRunningCommandAndDropsTheQueue) {
  WriteScript(kRecordingScript);
  ScriptEditor& editor = Make();
  WaitUntilIdle(editor);
  // The script's slow() spins on os.clock, which counts processor time, so the command lasts at
  // least 0.3 s of computing.
  editor.PostLuaCommand("slow(0.3)");
  // The late commands must be posted while slow() is running. Posted earlier, they could run
  // before it, as the newest goes first.
  ASSERT_TRUE(WaitFor([this] { return !Ran().empty() && Ran().back() == "slow started"; }));
  editor.PostLuaCommand("record('late 1')");
  editor.PostLuaCommand("record('late 2')");
  // The destructor has to wait for the thread, so ran.txt no longer changes when it is read next.
  // Without that wait the last line could still be "slow started".
  editors.clear();
  const std::vector<std::string> ran = Ran();
  EXPECT_EQ(ran.back(), "slow ended");
  EXPECT_EQ(std::count(ran.begin(), ran.end(), "late 1") + std::count(ran.begin(), ran.end(), "late 2"), 0);
}

TEST_F(ScriptEditorThreadTest, ACommandThatNeverEndsIsStoppedByItsInstructionLimit) {
  WriteScript(kRecordingScript);
  ScriptEditor& editor = Make();
  WaitUntilIdle(editor);
  editor.PostLuaCommand("while true do end");
  // The inner pcall catches the error that stops its loop, and the outer loop then starts another
  // one. The limit must therefore also end a command that swallows its error.
  editor.PostLuaCommand("x = 0 while true do x = pcall(function() while true do end end) end");
  WaitUntilIdle(editor);
  // A stopped evaluation gives an empty result, and the next line shows that the same state still
  // answers.
  EXPECT_EQ(editor.EvaluateLua(L"while true do end"), "");
  EXPECT_EQ(editor.EvaluateLua(L"return 'usable'"), "usable");
  editor.PostLuaCommand("while true do end");
  // The destructor waits at most for the limit.
}

TEST_F(ScriptEditorThreadTest, APassThatIsNeverEndedFreesTheStyleLockWhenItsCommandReturns) {
  WriteScript(kRecordingScript);
  ScriptEditor& editor = Make();
  editor.SetText("-- abc");
  WaitUntilIdle(editor);
  editor.PostLuaCommand("M.OpenPass()");
  WaitUntilIdle(editor);
  bool free = false;
  // A new thread holds no lock itself, so its TryLock shows whether anyone else still has the
  // style lock. join() comes before free is read, so the two threads do not touch it at once.
  std::thread([&free] {
    free = EditorStyleLock().TryLock();
    if (free) EditorStyleLock().Unlock();
  }).join();
  EXPECT_TRUE(free);
  editor.Draw();
  EXPECT_EQ(editor.styleRuns.size(), 0u) << "the open run was never closed";
}

TEST_F(ScriptEditorThreadTest, WithoutTheScriptEveryCommandFailsAndTheEditorStillEditsAndDraws) {
  ScriptEditor& editor = Make();
  WaitUntilIdle(editor);
  // Each character arrives as an event of its own, as typing would deliver it, so a command for
  // each one is posted and fails.
  for (int32_t code : {'p', 'r', 'i', 'n', 't'}) {
    Event event(kEventTextInput, nullptr);
    event.code = code;
    editor.HandleEvent(&event);
  }
  editor.Draw();
  WaitUntilIdle(editor);
  EXPECT_EQ(editor.GetText(), "print");
  TMutexLocker hold(&editor.luaLock);
  // The commands are looked for anywhere in the log, since their order is not the point here.
  // "M.OnChar('t')" belongs to the last character typed.
  for (const char* command : {"cleanUp()", "M.OnStyle(editor)", "M.list_warnings()", "M.OnChar('t')"})
    EXPECT_TRUE(std::any_of(LoggedLines().begin(), LoggedLines().end(), [command](const std::string& line) {
      return line.find(std::string("String content: ") + command) != std::string::npos;
    })) << command;
}

TEST_F(ScriptEditorThreadTest, TheBundledScriptColoursMarksTheFirstSyntaxErrorAsLuaSeesItAndCompletesGlobals) {
  UseBundledScript();
  ScriptEditor& editor = Make();
  editor.SetText("local s = 'x' -- note\nprint(s.len, 42)");
  WaitUntilIdle(editor);
  {
    TMutexLocker lock(&EditorStyleLock());
    std::map<std::string, uint32_t> colours;
    // The map is keyed by the run's text, so a word that occurs twice keeps the colour of its last
    // run: "s" stands for the one in "s.len". A word without a run reads as colour 0.
    for (const StyleRun& run : editor.styleRuns) colours[editor.text.substr(run.start, run.end - run.start)] = run.colour;
    EXPECT_EQ(colours["local"], ScriptColourSkin::Colour("keyword"));
    EXPECT_EQ(colours["'x'"], ScriptColourSkin::Colour("string"));
    EXPECT_EQ(colours["-- note"], ScriptColourSkin::Colour("comment"));
    EXPECT_EQ(colours["print"], ScriptColourSkin::Colour("knownglobal"));
    EXPECT_EQ(colours["len"], ScriptColourSkin::Colour("field"));
    EXPECT_EQ(colours["s"], ScriptColourSkin::Colour("unknown"));
    EXPECT_TRUE(editor.indicators.empty());
  }
  // The first line has 21 bytes and a newline, so "print" covers 22 to 26 and 24 is its "i".
  // Position 31 is the "e" of "len", and there the whole path "s.len" is given.
  EXPECT_EQ(editor.EvaluateLua(L"return getvariableatpos(24)"), "print");
  EXPECT_EQ(editor.EvaluateLua(L"return getvariableatpos(31)"), "s.len");

  // Broken chunks: the mark sits on the line lua5.3 names and carries its message.
  const std::vector<std::string> broken = {"x = = 1",       "local function f(\n  return 1\nend", "if x then\n\nprint(1)",
                                           "s = 'open\nt = 1", "for i = 1 do end", "a.b:c = 1",
                                           "--[[ long\n\n comment", "return return", "x = }\n"};
  for (const std::string& source : broken) {
    const std::filesystem::path file = dir.Path() / "broken.lua";
    std::ofstream(file) << source;
    const std::string message = LuaLoadMessage(file);
    int line = 0;
    char rest[256] = {};
    ASSERT_EQ(std::sscanf(message.c_str(), "script:%d: %255[^\n]", &line, rest), 2) << message;
    editor.SetText(source);
    WaitUntilIdle(editor);
    // Taken after the wait and released at the end of each round, so the analysis of the next
    // source can get the lock.
    TMutexLocker lock(&EditorStyleLock());
    ASSERT_EQ(editor.indicators.size(), 1u) << source;
    const EditorIndicator& mark = editor.indicators[0];
    EXPECT_EQ(mark.text, rest) << source;
    EXPECT_EQ(mark.colour, ScriptColourSkin::Colour("error"));
    // Lua counts lines from 1 and the editor's list from 0. The upper bound keeps the index inside
    // the list should the message name a line past the last one.
    const size_t lineIndex = std::min<size_t>(line - 1, editor.lines.size() - 1);
    EXPECT_EQ(mark.start, editor.lines[lineIndex].start) << source;
  }

  // Invalid UTF-8 is styled byte by byte like anything else.
  editor.SetText("s = '\xFF\xC3' .. \xE2\x82");
  WaitUntilIdle(editor);
  {
    TMutexLocker lock(&EditorStyleLock());
    ASSERT_FALSE(editor.styleRuns.empty());
    // The text has 14 bytes, four of them stray. A last run ending there shows that styling did
    // not stop at the first invalid byte.
    EXPECT_EQ(editor.styleRuns.back().end, editor.text.size());
    EXPECT_EQ(editor.indicators.size(), 1u) << "lua5.3 refuses the stray bytes too";
  }

  editor.SetText("");
  // Its "cleanUp()" would run after the characters' commands, newest first.
  WaitUntilIdle(editor);
  for (int32_t code : {'p', 'r'}) {
    Event event(kEventTextInput, nullptr);
    event.code = code;
    editor.HandleEvent(&event);
  }
  WaitUntilIdle(editor);
  TMutexLocker lock(&EditorStyleLock());
  EXPECT_EQ(editor.completionTyped, "pr");
  EXPECT_EQ(editor.completions, std::vector<std::string>{"print"});
}

TEST_F(ScriptEditorThreadTest, TheOutlineFollowsEditsOfTheAnalysisThreadAtTheNextDraw) {
  WriteScript(kRecordingScript);
  ScriptEditor& editor = Make();
  editor.SetText("function a() end");
  ASSERT_EQ(editor.GetFunctionProvider()->GetCount(), 1);
  // The doubled backslash leaves "\n" for Lua to turn into a newline inside its own string. The
  // edit thus happens on the analysis thread, unlike the SetText above.
  editor.PostLuaCommand("editor:InsertText(editor.Length, '\\nfunction b(x) end')");
  WaitUntilIdle(editor);
  EXPECT_EQ(editor.GetFunctionProvider()->GetCount(), 1) << "the list box is the main thread's";
  // Drawing on the main thread is what brings the outline up to date with the other thread's edit.
  editor.Draw();
  ASSERT_EQ(editor.GetFunctionProvider()->GetCount(), 2);
  EXPECT_STREQ(editor.GetFunctionProvider()->GetText(1), "b(x)");
}

// For ThreadSanitizer and helgrind: typing, styling, hovering, outline choices and drawing on
// this thread while three analysis threads style, mark and complete, and editors going away
// in the middle of it.
TEST_F(ScriptEditorThreadTest, EditorsTypedStyledHoveredAndDestroyedTogetherStayConsistent) {
  UseBundledScript();
  for (int i = 0; i < 3; ++i) Make().SetText("local t = {}\nfunction t.f(a) return a end\n");
  const std::string typed = "print(t.f('x')) -- done\nif";
  for (size_t step = 0; step < typed.size(); ++step) {
    for (auto& editor : editors) {
      Event event(kEventTextInput, nullptr);
      event.code = static_cast<unsigned char>(typed[step]);
      editor->HandleEvent(&event);
      editor->GetVariableAtPoint(static_cast<float>(editor->gutterWidth + 20), 3);
      editor->GetIndicatorTextAtPoint(static_cast<float>(editor->gutterWidth + 20), 3);
      // With 26 characters typed, this happens at steps 0, 7, 14 and 21, so choices from the
      // outline fall between edits.
      if (step % 7 == 0) editor->GetFunctionProvider()->SelectionChanged({0});
      editor->Draw();
    }
    // After step 13 the first editor goes while its thread may still have commands to run. The
    // erase stands outside the loop over editors, whose iterators it would invalidate.
    if (step == typed.size() / 2) editors.erase(editors.begin());
  }
  for (auto& editor : editors) {
    WaitUntilIdle(*editor);
    TMutexLocker lock(&EditorStyleLock());
    const uint64_t length = editor->text.size();
    // Runs and marks made for an earlier state of the text must not reach past its present end or
    // be left empty.
    for (const StyleRun& run : editor->styleRuns) EXPECT_TRUE(run.start < run.end && run.end <= length);
    for (const EditorIndicator& mark : editor->indicators) EXPECT_LE(mark.end, length);
    EXPECT_EQ(editor->indicators.size(), 1u) << "the unfinished \"if\" is marked";
  }
}

}  // namespace
