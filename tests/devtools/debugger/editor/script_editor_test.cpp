// The script editor without a GPU: the gutter, events and zoom, the commands a threaded editor
// queues, change tracking, markers, line backgrounds, sizes and hover queries.
#include <gtest/gtest.h>

#include "gui/widgets/scroll_pane.h"
#include "tests/devtools/debugger/editor/editor_fixture.h"
#include "tests/gui/widgets/widget_fixture.h"

#include <memory>

namespace {

constexpr int kCodeFontSize = 16;

class ScriptEditorTest : public WidgetTest {
protected:
  void SetUp() override {
    WidgetTest::SetUp();
    ASSERT_TRUE(LoadCodeFont(kCodeFontSize));
    advance = ConsoleFont().GetTextWidth("0");
  }
  void TearDown() override {
    // The editors' threads end before the log listener goes.
    root.reset();
    WidgetTest::TearDown();
    UnloadCodeFont();
  }
  /// Owned by the root, which the fixture deletes.
  ScriptEditor* Make(bool threaded, LangInterface* language = nullptr) {
    auto* editor = new ScriptEditor(threaded, language);
    editor->bounds = {0, 0, 600, 400};
    root->AppendChild(editor);
    editor->FireChangeEvent();
    return editor;
  }
  static bool Send(ScriptEditor& editor, int32_t type, int32_t code = 0, bool command = false) {
    Event event(type, nullptr);
    event.code = code;
    event.control = command;
    return editor.HandleEvent(&event);
  }
  /// Keeps a threaded editor's thread from taking commands for as long as it lives; released
  /// before the editor goes.
  static std::unique_ptr<TMutexLocker> Pause(ScriptEditor& editor) { return std::make_unique<TMutexLocker>(&editor.luaLock); }
  static std::vector<std::string> TakeQueue(ScriptEditor& editor) {
    std::vector<std::string> queued;
    queued.swap(editor.commandQueue);
    return queued;
  }

  int advance = 0;
};

std::string Lines(size_t count) {
  std::string text;
  for (size_t i = 1; i < count; ++i) text += "x\n";
  return text + "x";
}

TEST_F(ScriptEditorTest, TheGutterHoldsOneDigitMoreThanTheLastLineNumberNeeds) {
  ScriptEditor* editor = Make(false);
  struct Case {
    size_t lines;
    int digits;
  };
  for (const Case& c : std::vector<Case>{{1, 2}, {10, 2}, {11, 3}, {100, 3}, {101, 4}, {1000, 4}, {1001, 5}}) {
    editor->SetText(Lines(c.lines));
    ASSERT_EQ(editor->lines.size(), c.lines);
    EXPECT_EQ(editor->gutterWidth, c.digits * advance + 30) << c.lines << " lines";
  }
}

TEST_F(ScriptEditorTest, TheWheelWithTheCommandKeyZoomsWithinItsLimitsAndAlwaysAsksForALayout) {
  ScriptEditor* editor = Make(false);
  std::vector<int> told;
  editor->fontSizeChanged = [&told](int size) { told.push_back(size); };
  editor->SetText("a\nb");
  editor->indicators.push_back({0, 1, 0xFF, 1, "gone after a zoom"});
  struct Case {
    int from;
    int32_t wheel;
    bool command;
    int to;
  };
  for (const Case& c : std::vector<Case>{{16, kEventWheelUp, true, 17},
                                         {99, kEventWheelUp, true, 100},
                                         {100, kEventWheelUp, true, 100},
                                         {7, kEventWheelDown, true, 6},
                                         {6, kEventWheelDown, true, 6},
                                         {16, kEventWheelUp, false, 16},
                                         {16, kEventWheelDown, false, 16}}) {
    editor->fontSize = c.from;
    ASSERT_TRUE(LoadCodeFont(c.from));
    told.clear();
    root->layoutDirty = false;
    EXPECT_TRUE(Send(*editor, c.wheel, 0, c.command));
    EXPECT_EQ(editor->fontSize, c.to) << c.from;
    EXPECT_EQ(ConsoleFont().GetPixelSize(), c.to) << c.from;
    EXPECT_EQ(told, c.to == c.from ? std::vector<int>{} : std::vector<int>{c.to}) << c.from;
    EXPECT_TRUE(root->layoutDirty) << c.from;
  }
  EXPECT_EQ(editor->GetText(), "a\nb");
  EXPECT_TRUE(editor->indicators.empty()) << "the zoom sets the text again";
  EXPECT_EQ(editor->font, &ConsoleFont());
}

TEST_F(ScriptEditorTest, KeysCloseTheCompletionPopUpButShiftKeepsIt) {
  ScriptEditor* editor = Make(false);
  struct Case {
    int32_t type;
    int32_t code;
    bool kept;
  };
  for (const Case& c : std::vector<Case>{{kEventKeyDown, kKeyLeftShift, true},
                                         {kEventKeyDown, kKeyRightShift, true},
                                         {kEventKeyUp, kKeyA, true},
                                         {kEventKeyDown, kKeyA, false},
                                         {kEventKeyDown, kKeyLeftControl, false},
                                         {kEventKeyDown, kKeyDownArrow, false}}) {
    editor->completions = {"print", "pairs"};
    Send(*editor, c.type, c.code);
    EXPECT_EQ(editor->completions.empty(), !c.kept) << c.type << " " << c.code;
  }
}

TEST_F(ScriptEditorTest, ATypedCharacterQueuesItsCommandWithTheWholeCharacterEscapedForLua) {
  ScriptEditor* editor = Make(true);
  const auto paused = Pause(*editor);
  struct Case {
    int32_t code;
    std::string command;
  };
  for (const Case& c : std::vector<Case>{{'a', "M.OnChar('a')"},
                                         {'\'', "M.OnChar('\\'')"},
                                         {'\\', "M.OnChar('\\\\')"},
                                         {13, "M.OnChar('\\n')"},
                                         {10, "M.OnChar('\\n')"},
                                         {'"', "M.OnChar('\"')"},
                                         {0xE9, "M.OnChar('\xC3\xA9')"},
                                         {0x20AC, "M.OnChar('\xE2\x82\xAC')"},
                                         {0x1F600, "M.OnChar('\xF0\x9F\x98\x80')"}}) {
    TakeQueue(*editor);
    Send(*editor, kEventTextInput, c.code);
    const std::vector<std::string> queued = TakeQueue(*editor);
    // The character, then the rebuild of its insertion.
    ASSERT_EQ(queued.size(), 3u) << c.code;
    EXPECT_EQ(queued[0], "M.OnStyle(editor)");
    EXPECT_EQ(queued[1], "M.list_warnings()");
    EXPECT_EQ(queued[2], c.command) << c.code;
    EXPECT_EQ(CharacterCommand(c.code), c.command);
  }
  EXPECT_EQ(editor->GetText(), "a'\\\n\n\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  for (int32_t code : {0, -5, 0xD800, 0x110000}) {
    Send(*editor, kEventTextInput, code);
    EXPECT_TRUE(TakeQueue(*editor).empty()) << code;
    EXPECT_EQ(CharacterCommand(code), "");
  }
}

TEST_F(ScriptEditorTest, EventsReachTheLanguageInterfaceAndTheThreadsCommands) {
  RecordingLanguage language;
  ScriptEditor* plain = Make(false, &language);
  ScriptEditor* threaded = Make(true);
  const auto paused = Pause(*threaded);
  struct Case {
    int32_t type;
    int32_t code;
    std::vector<std::string> calls;
    std::vector<std::string> queued;
  };
  const int32_t f11 = kKeyF1 + 10;
  for (const Case& c : std::vector<Case>{{kEventKeyUp, f11, {"definition"}, {"M.goto_definition()"}},
                                         {kEventKeyUp, kKeyF1 + 9, {}, {}},
                                         {kEventLeftUp, 0, {"update"}, {"M.OnUpdateUI()"}},
                                         {kEventMouseMove, 0, {}, {}}}) {
    language.calls.clear();
    TakeQueue(*threaded);
    threaded->completions = {"x"};
    Send(*plain, c.type, c.code);
    Send(*threaded, c.type, c.code);
    EXPECT_EQ(language.calls, c.calls) << c.type;
    EXPECT_EQ(TakeQueue(*threaded), c.queued) << c.type;
    if (c.type == kEventLeftUp) {
      EXPECT_TRUE(threaded->completions.empty());
    }
  }
  language.calls.clear();
  Send(*plain, kEventTextInput, 'q');
  EXPECT_EQ(language.calls, (std::vector<std::string>{"parse", "char 113"}));
  Send(*plain, kEventMouseEnter);
  EXPECT_EQ(plain->cursorKind, kCursorIBeam);
  Send(*plain, kEventMouseLeave);
  EXPECT_EQ(plain->cursorKind, kCursorNone);
}

TEST_F(ScriptEditorTest, AHookThatSaysNoSwallowsTheEventBeforeTheTextBoxSeesIt) {
  ScriptEditor* editor = Make(true);
  std::vector<int32_t> seen;
  editor->preEventHook = [&seen](Event* event) {
    seen.push_back(event->type);
    return event->type != kEventTextInput;
  };
  const auto paused = Pause(*editor);
  TakeQueue(*editor);
  EXPECT_FALSE(Send(*editor, kEventTextInput, 'a'));
  EXPECT_EQ(editor->GetText(), "");
  EXPECT_TRUE(TakeQueue(*editor).empty());
  editor->completions = {"x"};
  EXPECT_TRUE(Send(*editor, kEventKeyDown, kKeyA));
  EXPECT_TRUE(editor->completions.empty());
  EXPECT_EQ(seen, (std::vector<int32_t>{kEventTextInput, kEventKeyDown}));
}

TEST_F(ScriptEditorTest, AThreadedEditorQueuesItsStylingAtEachRebuildAndCleansUpForANewText) {
  ScriptEditor* editor = Make(true);
  const auto paused = Pause(*editor);
  // What the construction queued may have run already (the thread test sees it run).
  TakeQueue(*editor);
  editor->indicators.push_back({0, 1, 1, 1, "x"});
  editor->styleRuns.push_back({0, 1, 1, 0});
  editor->completions = {"a"};
  editor->AddMarkerIcon(0, "bp.png");
  editor->SetText("print(1)");
  EXPECT_EQ(TakeQueue(*editor), (std::vector<std::string>{"cleanUp()", "M.OnStyle(editor)", "M.list_warnings()",
                                                           "M.OnStyle(editor)", "M.list_warnings()"}));
  EXPECT_TRUE(editor->indicators.empty());
  EXPECT_TRUE(editor->styleRuns.empty());
  EXPECT_TRUE(editor->completions.empty());
  EXPECT_TRUE(editor->markers.empty());

  RecordingLanguage language;
  ScriptEditor* served = Make(false, &language);
  language.calls.clear();
  served->SetText("x");
  EXPECT_EQ(language.calls, (std::vector<std::string>{"clear", "parse", "parse"}));
  EXPECT_TRUE(TakeQueue(*served).empty());
}

TEST_F(ScriptEditorTest, ChangesMoveRunsAndIndicatorsAndRangesInsideRemovedBytesCloseUp) {
  ScriptEditor* editor = Make(false);
  struct Range {
    uint64_t start, end;
    bool operator==(const Range&) const = default;
  };
  struct Case {
    int64_t position, length;
    std::vector<Range> before, after;
  };
  for (const Case& c : std::vector<Case>{
           {10, 3, {{12, 20}, {4, 10}, {8, 14}, {10, 10}}, {{15, 23}, {4, 10}, {8, 17}, {10, 10}}},
           // Bytes [4, 13) removed: what lay inside them closes up at 4.
           {4, -9, {{2, 5}, {6, 9}, {12, 15}, {3, 14}, {13, 20}}, {{2, 4}, {4, 4}, {4, 6}, {3, 5}, {4, 11}}},
           {0, -3, {{0, 3}, {1, 2}, {3, 5}}, {{0, 0}, {0, 0}, {0, 2}}},
       }) {
    editor->styleRuns.clear();
    editor->indicators.clear();
    for (const Range& r : c.before) {
      editor->styleRuns.push_back({r.start, r.end, 0, 0});
      editor->indicators.push_back({r.start, r.end, 0, 0, ""});
    }
    editor->FireTextChanged(c.position, c.length);
    for (size_t i = 0; i < c.after.size(); ++i) {
      EXPECT_EQ((Range{editor->styleRuns[i].start, editor->styleRuns[i].end}), c.after[i]) << c.position << " " << i;
      EXPECT_EQ((Range{editor->indicators[i].start, editor->indicators[i].end}), c.after[i]) << c.position << " " << i;
    }
  }
}

TEST_F(ScriptEditorTest, ARemovalThroughTheKeysKeepsEveryRangeInsideTheText) {
  ScriptEditor* editor = Make(false);
  std::vector<TextChange> changes;
  editor->textChangedHandlers.push_back([&changes](TextChange change) { changes.push_back(change); });
  editor->SetText("abcdefghijklmnopqrst");
  editor->styleRuns = {{2, 5, 1, 0}, {6, 9, 2, 0}, {12, 15, 3, 0}};
  editor->indicators = {{3, 14, 4, 1, "spans"}};
  editor->carets.front() = {13, 4, 13, 0};
  Send(*editor, kEventKeyDown, kKeyBackspace);
  EXPECT_EQ(editor->GetText(), "abcdnopqrst");
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].length, -9);
  EXPECT_EQ(changes[0].text, "efghijklm");
  for (const StyleRun& run : editor->styleRuns) EXPECT_LE(run.end, editor->GetText().size());
  EXPECT_EQ(editor->styleRuns[2].start, 4u);
  EXPECT_EQ(editor->styleRuns[2].end, 6u);
  EXPECT_EQ(editor->indicators[0].start, 3u);
  EXPECT_EQ(editor->indicators[0].end, 5u);
}

TEST_F(ScriptEditorTest, MarkersFillTheFreeIconOfTheirLineAndGoWhenBothAreEmpty) {
  ScriptEditor* editor = Make(false);
  editor->AddMarkerIcon(9, "late.png");
  editor->AddMarkerIcon(4, "a.png");
  editor->AddMarkerIcon(4, "b.png");
  editor->AddMarkerIcon(4, "c.png");
  editor->AddMarkerIcon(1, "early.png");
  const auto described = [editor] {
    std::vector<std::string> out;
    for (const LineMarker& m : editor->markers) out.push_back(std::to_string(m.line) + ":" + m.icon1 + "," + m.icon2);
    return out;
  };
  EXPECT_EQ(described(), (std::vector<std::string>{"1:early.png,", "4:a.png,b.png", "4:c.png,", "9:late.png,"}));
  editor->RemoveMarkerIcon("a.png");
  editor->RemoveMarkerIcon("c.png");
  EXPECT_EQ(described(), (std::vector<std::string>{"1:early.png,", "4:,b.png", "9:late.png,"}));
  editor->AddMarkerIcon(4, "d.png");
  EXPECT_EQ(described(), (std::vector<std::string>{"1:early.png,", "4:d.png,b.png", "9:late.png,"}));
  editor->RemoveMarkerIcon("");
  EXPECT_TRUE(editor->markers.empty());
}

TEST_F(ScriptEditorTest, LineBackgroundsMarkLinesInsideTheListOnly) {
  ScriptEditor* editor = Make(false);
  editor->SetText("a\nb\nc");
  editor->SetLineBackground(1, 0x220000);
  editor->SetLineBackground(3, 0x123456);
  editor->SetLineBackground(-1, 0x123456);
  ASSERT_EQ(editor->lines.size(), 3u);
  EXPECT_EQ(editor->lines[1].colour, 0x220000u);
  EXPECT_EQ(editor->lines[1].flag, 1);
  EXPECT_EQ(editor->lines[0].flag + editor->lines[2].flag, 0);
  editor->ClearLineBackgrounds();
  EXPECT_EQ(editor->lines[1].colour, 0u);
  EXPECT_EQ(editor->lines[1].flag, 0);
  editor->SetLineBackground(2, 1);
  editor->RebuildLines();
  EXPECT_EQ(editor->lines[2].flag, 0) << "a rebuild drops them";
}

TEST_F(ScriptEditorTest, TheMinimumSizeIsEveryRowHighAndAWheelNotchScrollsThreeRows) {
  auto* pane = new ScrollPane;
  pane->bounds = {0, 0, 300, 100};
  root->AppendChild(pane);
  auto* editor = new ScriptEditor(false, nullptr);
  pane->SetChild(editor);
  editor->SetText("1\n2\n3\n4\n5");
  editor->CalcMinSize();
  const int pitch = ConsoleFont().lineHeight + editor->lineSpacing;
  EXPECT_EQ(pane->scrollStep, 3 * pitch);
  EXPECT_EQ(editor->GetMinSize().width, kSizeNotSet);
  EXPECT_EQ(editor->GetMinSize().height, editor->paddingTop + editor->paddingBottom + 5.0f * static_cast<float>(pitch));
}

TEST_F(ScriptEditorTest, HoverQueriesFindTheByteUnderThePointRightOfTheGutter) {
  RecordingLanguage language;
  ScriptEditor* editor = Make(false, &language);
  editor->SetText("abc def ghi\nsecond");
  editor->indicators = {{4, 7, 0xFF, 1, "unused d"}, {8, 9, 0xFF, 0, ""}, {12, 18, 0xFF, 1, "line two"}};
  const int g = editor->gutterWidth;
  const int pitch = ConsoleFont().lineHeight;
  const auto x = [&](double column) { return static_cast<float>(g + column * advance); };
  struct Case {
    float x, y;
    std::string indicator;
    int64_t position;
  };
  for (const Case& c : std::vector<Case>{{x(0.5), 2, "", 0},
                                         {x(4.5), 2, "unused d", 4},
                                         {x(6.5), 2, "unused d", 6},
                                         {x(7.5), 2, "", 7},
                                         {x(8.5), 2, "", 8},
                                         {x(2.5), static_cast<float>(pitch + 2), "line two", 14},
                                         {x(2.5), 10000, "line two", 14},
                                         {x(50), 2, "", 11}}) {
    EXPECT_EQ(editor->GetIndicatorTextAtPoint(c.x, c.y), c.indicator) << c.x << "," << c.y;
    language.calls.clear();
    EXPECT_EQ(editor->GetVariableAtPoint(c.x, c.y), "hover text");
    EXPECT_EQ(language.calls, std::vector<std::string>{"hover " + std::to_string(c.position)}) << c.x << "," << c.y;
  }
  editor->scrollOffset.y = -pitch;
  EXPECT_EQ(editor->GetIndicatorTextAtPoint(x(2.5), 2), "line two") << "the scroll counts";
}

TEST_F(ScriptEditorTest, WithoutALanguageTheHoverTextComesFromTheEditorsLuaStateCountingFromOne) {
  ScriptEditor* editor = Make(true);
  const auto paused = Pause(*editor);
  editor->SetText("local value = 1");
  EXPECT_EQ(editor->EvaluateLua(L"function getvariableatpos(p) return 'at ' .. p end"), "");
  const float x = static_cast<float>(editor->gutterWidth + 6.5 * advance);
  EXPECT_EQ(editor->GetVariableAtPoint(x, 2), "at 7");
  EXPECT_EQ(editor->EvaluateLua(L"return 1, 'last'"), "last");
  EXPECT_EQ(editor->EvaluateLua(L"return {}"), "");
  EXPECT_EQ(editor->EvaluateLua(L"return 42"), "42");
  LoggedLines().clear();
  EXPECT_EQ(editor->EvaluateLua(L"return getvariableatpos("), "");
  ASSERT_EQ(LoggedLines().size(), 2u);
  EXPECT_NE(LoggedLines()[0].find("Failed to run string in Lua: [string \"return getvariableatpos(\"]:1:"),
            std::string::npos)
      << LoggedLines()[0];
  EXPECT_NE(LoggedLines()[1].find("String content: return getvariableatpos("), std::string::npos);
  EXPECT_EQ(editor->EvaluateLua(L"error({})"), "");
  EXPECT_EQ(editor->EvaluateLua(L"return 'still usable'"), "still usable");

  ScriptEditor* plain = Make(false);
  EXPECT_EQ(plain->GetVariableAtPoint(x, 2), "") << "no state, no analysis";
}

TEST_F(ScriptEditorTest, AZoomMakesEveryEditorLayItsRowsOutAgainBeforeItDraws) {
  ScriptEditor* zoomed = Make(false);
  ScriptEditor* other = Make(false);
  other->SetText(Lines(50));
  const int before = other->gutterWidth;
  zoomed->fontSize = 30;
  Send(*zoomed, kEventWheelUp, 0, true);
  ASSERT_EQ(ConsoleFont().GetPixelSize(), 31);
  other->Draw();  // no renderer: only the layout
  EXPECT_EQ(other->gutterWidth, ConsoleFont().GetTextWidth("000") + 30);
  EXPECT_GT(other->gutterWidth, before);
}

TEST_F(ScriptEditorTest, ThePopUpChoosesFivePrefixMatchesFirstThenMatchesFurtherIn) {
  const std::vector<std::string> eight = {"a", "b", "c", "d", "e", "f", "g", "h"};
  struct Case {
    std::vector<std::string> list;
    std::string typed;
    std::vector<std::string> chosen;
  };
  for (const Case& c : std::vector<Case>{
           {{"print", "Print", "sprintf", "pairs"}, "pr", {"print", "Print", "sprintf"}},
           {{"sprintf", "PRINT", "pr"}, "Pr", {"PRINT", "pr", "sprintf"}},
           {eight, ".", {"a", "b", "c", "d", "e"}},
           {eight, "", {"a", "b", "c", "d", "e"}},
           {{"x", "y"}, "", {"x", "y"}},
           {{"", "aa", "", "ba"}, "a", {"aa", "ba"}},
           {{"pp", "pq", "ap", "pr", "bp", "ps", "pt", "pu"}, "p", {"pp", "pq", "pr", "ps", "pt"}},
           {{"xyz"}, "q", {}},
       }) {
    EXPECT_EQ(ChooseCompletions(c.list, c.typed), c.chosen) << c.typed;
  }
}

}  // namespace
