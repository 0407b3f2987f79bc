// "Quenvaline.Editor" called from Lua on this thread: the styler's runs, indicators and
// annotations, text and caret operations, properties, argument errors and hostile positions.
#include <gtest/gtest.h>

#include "devtools/debugger/editor/editor_lua_interface.h"
#include "tests/devtools/debugger/editor/analysis_fixture.h"
#include "tests/devtools/debugger/editor/editor_fixture.h"
#include "tests/gui/widgets/widget_fixture.h"

#include <lua.hpp>

#include <climits>
#include <thread>

namespace {

class EditorLuaInterfaceTest : public WidgetTest {
protected:
  void SetUp() override {
    WidgetTest::SetUp();
    ASSERT_TRUE(LoadCodeFont(16));
    editor = new ScriptEditor(false, nullptr);
    editor->bounds = {0, 0, 600, 400};
    root->AppendChild(editor);
    L = luaL_newstate();
    luaL_openlibs(L);
    RegisterEditorInterface(L);
    PushEditorObject(L, editor);
    lua_setglobal(L, "editor");
  }
  void TearDown() override {
    lua_close(L);
    // The styler and its lock are shared by the process, and a test may end in the middle of a
    // pass. The lock is given back and the styler reset, or the next test would begin with the
    // state this one left.
    ReleaseStylerLock();
    EditorStyler() = TEditorStyler{};
    WidgetTest::TearDown();
    UnloadCodeFont();
  }
  /// The error message, or "" when the chunk ran.
  std::string Run(const std::string& chunk) {
    if (luaL_dostring(L, chunk.c_str()) == LUA_OK) {
      lua_settop(L, 0);
      return "";
    }
    std::string message = lua_tostring(L, -1);
    lua_settop(L, 0);
    return message;
  }
  /// The expression's first value as text, "nothing" when it gives none.
  std::string Eval(const std::string& expression) {
    // The expression becomes the argument list of a vararg function, which tells no value from
    // nil: editor:PositionFromLine(-1) gives "nothing", editor.Unknown gives "nil". The inner
    // parentheses in tostring((...)) cut the list to its first value. The answer comes back
    // through the global result, since Run clears the stack.
    EXPECT_EQ(Run("result = (function(...) return select('#', ...) == 0 and 'nothing' or tostring((...)) end)(" +
                  expression + ")"),
              "")
        << expression;
    lua_getglobal(L, "result");
    std::string text = lua_tostring(L, -1);
    lua_settop(L, 0);
    return text;
  }
  /// Whether another thread can take the lock now.
  static bool StyleLockIsFree() {
    bool free = false;
    // The test's own thread holds the lock during a pass, so a try from it would not show what
    // others meet. The helper thread unlocks what it took, and the join makes its answer readable
    // here.
    std::thread([&free] {
      free = EditorStyleLock().TryLock();
      if (free) EditorStyleLock().Unlock();
    }).join();
    return free;
  }

  ScriptColourSkin skin;
  ScriptEditor* editor = nullptr;
  lua_State* L = nullptr;
};

uint32_t Colour(const char* name) { return ScriptColourSkin::Colour(name); }

// Sets one state for each position and steps on. More() turns false at the last character, so a
// text of n characters takes n - 1 states: two for "a=1". A further round would pass nil to
// SetState, which raises an error.
constexpr const char* kStylingLoop = R"(
  local states = ...
  editor:StartStyling(0, editor.Length)
  local i = 1
  while editor:More() do
    editor:SetState(states[i])
    editor:Forward()
    i = i + 1
  end
  editor:EndStyling()
)";

std::string StylingPass(const std::string& states) { return "(function(...) " + std::string(kStylingLoop) + " end)(" + states + ")"; }

TEST_F(EditorLuaInterfaceTest, AStylingPassMakesARunWhereverTheStateChanges) {
  editor->SetText("a=1");
  // State 11 covers [0, 1) and state 0 covers [1, 2). Ends are exclusive, and the last character
  // gets no run.
  ASSERT_EQ(Run(StylingPass("{11, 0}")), "");
  ASSERT_EQ(editor->styleRuns.size(), 2u);
  EXPECT_EQ(editor->styleRuns[0].start, 0u);
  EXPECT_EQ(editor->styleRuns[0].end, 1u);
  EXPECT_EQ(editor->styleRuns[0].colour, Colour("field"));
  EXPECT_EQ(editor->styleRuns[1].start, 1u);
  EXPECT_EQ(editor->styleRuns[1].end, 2u);
  EXPECT_EQ(editor->styleRuns[1].colour, Colour("foreground"));
  EXPECT_TRUE(StyleLockIsFree());

  // The same state again extends the run; the next pass starts with no runs.
  editor->SetText("abcd");
  ASSERT_EQ(Run(StylingPass("{5, 5, 14}")), "");
  ASSERT_EQ(editor->styleRuns.size(), 2u);
  EXPECT_EQ(editor->styleRuns[0].end, 2u);
  EXPECT_EQ(editor->styleRuns[0].colour, Colour("string"));
  EXPECT_EQ(editor->styleRuns[1].colour, Colour("keyword"));

  struct Case {
    int state;
    const char* colour;
  };
  // Several numbers share a colour, and those without one of their own, such as 7, -1 and 99, fall
  // back to the foreground.
  for (const Case& c : std::vector<Case>{{2, "knownglobal"}, {3, "unknown"}, {4, "comment"}, {5, "string"}, {9, "error"},
                                         {10, "upvalue"}, {13, "upvalue"}, {15, "upvalue"}, {11, "field"}, {12, "field"},
                                         {14, "keyword"}, {0, "foreground"}, {1, "foreground"}, {7, "foreground"},
                                         {-1, "foreground"}, {99, "foreground"}}) {
    editor->SetText("xy");
    // The second state has to differ from the one under test: it is 0, or 1 when that is 0 itself.
    // With no Forward after it, it covers nothing, so one run for the first character is left.
    ASSERT_EQ(Run("editor:StartStyling(0, 2) editor:SetState(" + std::to_string(c.state) +
                  ") editor:Forward() editor:SetState(" + std::to_string(c.state == 0 ? 1 : 0) + ") editor:EndStyling()"),
              "");
    ASSERT_EQ(editor->styleRuns.size(), 1u) << c.state;
    EXPECT_EQ(editor->styleRuns[0].colour, Colour(c.colour)) << c.state;
  }
}

TEST_F(EditorLuaInterfaceTest, TwoStartsAndOneEndLeaveTheStyleLockFreeAndAnUnendedPassIsReleasedAfterwards) {
  editor->SetText("abc");
  // Both starts come from one thread and must not block each other; the single EndStyling lets go
  // of all that was taken.
  ASSERT_EQ(Run("editor:StartStyling(0, 3) editor:StartStyling(0, 3)"), "");
  EXPECT_FALSE(StyleLockIsFree());
  ASSERT_EQ(Run("editor:EndStyling()"), "");
  EXPECT_TRUE(StyleLockIsFree());
  // error() leaves the chunk before EndStyling, so the lock stays held after Run has caught the
  // error. ReleaseStylerLock is how the C++ side ends such a pass.
  EXPECT_NE(Run("editor:StartStyling(0, 3) editor:SetState(4) editor:Forward() error('gone')").find(":1: gone"), std::string::npos);
  EXPECT_FALSE(StyleLockIsFree());
  ReleaseStylerLock();
  EXPECT_TRUE(StyleLockIsFree());
  ReleaseStylerLock();  // a second release has nothing left to free
  EXPECT_TRUE(StyleLockIsFree());
}

TEST_F(EditorLuaInterfaceTest, IndicatorsAndAnnotationsKeepTheirOrderTextAndColour) {
  editor->SetText("a\nbb\nccc");
  ASSERT_EQ(Run("editor:AnnotationSetText(2, 'three') editor:AnnotationSetText(3, 'none') editor:AnnotationSetText(-1, 'none')"), "");
  ASSERT_EQ(editor->indicators.size(), 1u);
  EXPECT_EQ(editor->indicators[0].start, 5u);
  EXPECT_EQ(editor->indicators[0].end, 8u);
  EXPECT_EQ(editor->indicators[0].colour, Colour("error"));
  EXPECT_EQ(editor->indicators[0].underline, 1u);
  EXPECT_EQ(editor->indicators[0].text, "three");
  EXPECT_EQ(EditorStyler().indicatorColour, Colour("error")) << "indicator 0 stays current";
  // The end position 8 still counts as inside, 4 lies before the start, and indicator 1 has
  // another colour than the one found at 6.
  EXPECT_EQ(Eval("editor:IndicatorValueAt(0, 8)"), "1");
  EXPECT_EQ(Eval("editor:IndicatorValueAt(0, 4)"), "0");
  EXPECT_EQ(Eval("editor:IndicatorValueAt(1, 6)"), "0");

  editor->SetText("0123456789");
  // The fills in turn give [5, 8) with the text, [5, 6) without, and [2, 4) in the colour of
  // indicator 6. The list is kept ordered by start, so the last fill comes first: 2, 5, 5.
  ASSERT_EQ(Run("editor.IndicatorCurrent = 1 editor.IndicatorText = 'x' editor:IndicatorFillRange(5, 3)"
                " editor:IndicatorFillRange(5, 1) editor.IndicatorCurrent = 6 editor:IndicatorFillRange(2, 2)"),
            "");
  ASSERT_EQ(editor->indicators.size(), 3u);
  EXPECT_EQ(editor->indicators[0].colour, Colour("warning"));
  EXPECT_EQ(editor->indicators[0].underline, 1u);
  EXPECT_EQ(editor->indicators[1].text, "x");
  EXPECT_EQ(editor->indicators[1].underline, 0u);
  EXPECT_EQ(editor->indicators[1].end, 8u);
  EXPECT_EQ(editor->indicators[2].text, "") << "the text goes with the first fill";
  EXPECT_EQ(editor->indicators[2].end, 6u) << "equal starts keep their insertion order";

  // Only ranges wholly inside, of the current colour.
  ASSERT_EQ(Run("editor.IndicatorCurrent = 1 editor:IndicatorClearRange(5, 1)"), "");
  EXPECT_EQ(editor->indicators.size(), 2u);
  ASSERT_EQ(Run("editor:IndicatorClearRange(0, 10)"), "");
  ASSERT_EQ(editor->indicators.size(), 1u);
  EXPECT_EQ(editor->indicators[0].colour, Colour("warning"));
  ASSERT_EQ(Run("editor.IndicatorCurrent = 42 editor:IndicatorFillRange(0, 1)"), "");
  EXPECT_EQ(editor->indicators[0].colour, 0u) << "an unknown indicator has no colour";
}

TEST_F(EditorLuaInterfaceTest, TextLinesAndCaretsAnswerAsTheTableSays) {
  editor->SetText("abcdefg");
  // Position and length: the three characters from 2, "cde", give way to "xy".
  ASSERT_EQ(Run("editor:Replace(2, 3, 'xy')"), "");
  EXPECT_EQ(editor->GetText(), "abxyfg");
  editor->wordWrap = false;
  editor->SetText("a\nbb\nccc");
  struct Case {
    const char* expression;
    const char* value;
  };
  // The order of the last rows matters, as the styling position carries over from row to row.
  // Forward gives no value, so the or-chain steps twice, from "a" over the line break to the first
  // "b". Eight more steps pass the end, where Current gives no value: an or turns that into one
  // nil, counted as 1, while the bare call counts 0.
  for (const Case& c : std::vector<Case>{{"editor:LineFromPosition(editor.Length)", "2"},
                                         {"editor:LineFromPosition(0)", "1"},
                                         {"editor:LineFromPosition(6)", "3"},
                                         {"editor:LineFromPosition(-1)", "2"},
                                         {"editor:CharAt(-1)", " "},
                                         {"editor:CharAt(8)", " "},
                                         {"editor:CharAt(2)", "b"},
                                         {"editor:GetText()", "a\nbb\nccc"},
                                         {"editor:textrange(2, 4)", "bb"},
                                         {"editor:textrange(-5, 1)", "a"},
                                         {"editor:textrange(5, 1)", "ccc"},
                                         {"editor:textrange(9, 12)", ""},
                                         {"editor:PositionFromLine(1)", "2"},
                                         {"editor:PositionFromLine(99)", "5"},
                                         {"editor:PositionFromLine(-1)", "nothing"},
                                         {"editor:WordStartPosition(4)", "2"},
                                         {"editor.Length", "8"},
                                         {"editor.LineCount", "3"},
                                         {"editor.IndicStyle == editor.IndicStyle", "false"},
                                         {"type(editor.AnnotationStyle)", "table"},
                                         {"editor.Unknown", "nil"},
                                         {"editor[1]", "nil"},
                                         {"editor:AutoCActive()", "true"},
                                         {"editor:More()", "false"},
                                         {"editor:Current()", "a"},
                                         {"editor:Forward() or editor:Forward() or editor:Current()", "b"},
                                         {"select('#', (function() for i = 1, 8 do editor:Forward() end end)() or editor:Current())", "1"},
                                         {"select('#', editor:Current())", "0"}}) {
    EXPECT_EQ(Eval(c.expression), c.value) << c.expression;
  }
  ASSERT_EQ(Run("editor:GotoPos(4)"), "");
  ASSERT_EQ(editor->carets.size(), 1u);
  EXPECT_EQ(editor->carets[0].caret, 4u);
  EXPECT_EQ(editor->carets[0].selectionStart, 4u);
  EXPECT_EQ(editor->carets[0].selectionEnd, 4u);
  EXPECT_EQ(Eval("editor.Anchor == editor.CurrentPos and editor.CurrentPos"), "4");
  ASSERT_EQ(Run("editor:GotoLine(2) editor:GotoLine(3) editor:GotoLine(-1)"), "");
  EXPECT_EQ(editor->carets[0].caret, 5u);

  ASSERT_EQ(Run("editor:InsertText(1, 'XY')"), "");
  EXPECT_EQ(editor->GetText(), "aXY\nbb\nccc");
  EXPECT_EQ(editor->lines.size(), 3u);
  // The number becomes the text "7" and the table among the words is left out. The call tip loses
  // its line break.
  ASSERT_EQ(Run("editor:AutoCShow(3, {'print', 7, {}, 'pairs'}) editor.AutoCTyped = 'pr' editor:CallTipShow(0, 'f(a,\\nb)')"), "");
  EXPECT_EQ(editor->completions, (std::vector<std::string>{"print", "7", "pairs"}));
  EXPECT_EQ(editor->completionTyped, "pr");
  EXPECT_EQ(editor->callTip, "f(a,b)");
  ASSERT_EQ(Run("editor:AutoCShow(0, 'no table')"), "");
  EXPECT_TRUE(editor->completions.empty());
}

TEST_F(EditorLuaInterfaceTest, TheTableHoldsItsThirtyNineEntriesAndChecksItsArguments) {
  const char* const names[] = {"MarkerSetFore", "MarkerDefine", "MarkerSetBack", "MarkerSetAlpha", "MarkerDeleteAll", "MarkerAdd",
                               "LineFromPosition", "PositionFromLine", "GetText", "textrange", "WordStartPosition",
                               "IndicatorClearRange", "IndicatorFillRange", "IndicatorValueAt", "AnnotationClearAll", "GotoPos",
                               "GotoLine", "AnnotationSetText", "CharAt", "AutoCActive", "AutoCShow", "CallTipShow", "InsertText",
                               "Replace", "Open", "FieldByName", "FieldsForId", "FieldForId", "StartStyling", "EndStyling", "More",
                               "SetState", "Current", "SetLevelAt", "Forward", "FieldsOfQelObj", "__index", "__newindex", "__gc"};
  ASSERT_EQ(std::size(names), 39u);
  for (const char* name : names) EXPECT_EQ(Eval("type(getmetatable(editor)." + std::string(name) + ")"), "function") << name;
  // The loop above finds a missing or renamed entry; counting the functions in the metatable finds
  // an added one.
  EXPECT_EQ(Eval("(function() local n = 0 for _, v in pairs(getmetatable(editor)) do"
                 " if type(v) == 'function' then n = n + 1 end end return n end)()"),
            "39");

  struct Case {
    const char* chunk;
    const char* error;
  };
  // Calls with a dot put a wrong value where the editor belongs. io.stdout is userdata too, so
  // being userdata is not enough; the type must match. Positions must be whole numbers: 1.5 is
  // refused, not rounded.
  for (const Case& c : std::vector<Case>{{"editor.GetText(5)", "bad argument #1 to 'GetText' (invalid object)"},
                                         {"editor.CharAt({}, 1)", "bad argument #1 to 'CharAt' (invalid object)"},
                                         {"editor.StartStyling(io.stdout, 0, 1)", "(invalid object)"},
                                         {"editor:GotoPos(1.5)", "number has no integer representation"},
                                         {"editor:CharAt('x')", "number expected, got string"},
                                         {"editor:InsertText(0)", "string expected, got no value"},
                                         {"editor:MarkerAdd(1)", "number expected, got no value"},
                                         {"editor:SetState()", "number expected, got no value"}}) {
    const std::string message = Run(c.chunk);
    EXPECT_NE(message.find(c.error), std::string::npos) << c.chunk << ": " << message;
  }
  // Those that do not look at the editor take anything.
  EXPECT_EQ(Run("local m = getmetatable(editor) m.More() m.Forward() m.SetLevelAt() m.MarkerDeleteAll()"
                " m.AnnotationClearAll() m.AutoCActive() m.FieldByName() m.FieldsOfQelObj() m.__gc()"),
            "");
  EXPECT_TRUE(StyleLockIsFree());
}

// Every position-taking entry with positions and lengths at and beyond both ends: each call
// returns, and every range it leaves lies inside the text.
TEST_F(EditorLuaInterfaceTest, HostilePositionsAreClampedOrRefusedAndNothingLeavesTheText) {
  // The text has five characters: 5 is its end, 6 and 7 lie past it, and the two extreme integers
  // can overflow a plain sum of start and length. 14 calls with 8 by 8 values make 896 chunks,
  // those without %b repeated for each b.
  const std::vector<std::string> values = {"-1", "-2", "0", "5", "6", "7", "math.mininteger", "math.maxinteger"};
  const std::vector<std::string> calls = {"editor:GotoPos(%a)",  "editor:InsertText(%a, 'zz')", "editor:Replace(%a, %b, 'q')",
                                          "editor:IndicatorFillRange(%a, %b)", "editor:IndicatorClearRange(%a, %b)",
                                          "editor:StartStyling(%a, %b) for i = 1, 9 do editor:SetState(i % 3) "
                                          "editor:Current() editor:Forward() end editor:EndStyling()",
                                          "editor:CharAt(%a)", "editor:textrange(%a, %b)", "editor:LineFromPosition(%a)",
                                          "editor:PositionFromLine(%a)", "editor:WordStartPosition(%a)", "editor:GotoLine(%a)",
                                          "editor:IndicatorValueAt(%a, %b)", "editor:AnnotationSetText(%a, 'x')"};
  for (const std::string& call : calls)
    for (const std::string& a : values)
      for (const std::string& b : values) {
        editor->SetText("abcde");
        std::string chunk = call;
        for (auto [mark, value] : {std::pair<const char*, const std::string*>{"%a", &a}, {"%b", &b}})
          for (size_t at = chunk.find(mark); at != std::string::npos; at = chunk.find(mark))
            chunk.replace(at, 2, *value);
        EXPECT_EQ(Run(chunk), "") << chunk;
        // Taken after the chunk, since the text may have grown. Runs must hold at least one
        // character; an indicator may be empty.
        const uint64_t length = editor->text.size();
        for (const StyleRun& run : editor->styleRuns) EXPECT_TRUE(run.start < run.end && run.end <= length) << chunk;
        for (const EditorIndicator& mark : editor->indicators) EXPECT_TRUE(mark.start <= mark.end && mark.end <= length) << chunk;
        for (const TextCursor& caret : editor->carets) EXPECT_LE(caret.caret, length) << chunk;
        EXPECT_TRUE(StyleLockIsFree()) << chunk;
      }
  editor->SetText("abcde");
  // Here -1 and 6 are refused rather than clamped: the text stays as it is.
  ASSERT_EQ(Run("editor:InsertText(-1, 'x') editor:InsertText(6, 'x') editor:Replace(-1, 1, 'x') editor:Replace(6, 1, 'x')"), "");
  EXPECT_EQ(editor->GetText(), "abcde");
  // The length is cut to what is left, "de", giving "abc!". Position 4 is then the end of the
  // text, which is still a valid place to insert.
  ASSERT_EQ(Run("editor:Replace(3, math.maxinteger, '!') editor:InsertText(4, '?')"), "");
  EXPECT_EQ(editor->GetText(), "abc!?");
}

}  // namespace
