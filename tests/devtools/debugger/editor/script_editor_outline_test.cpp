// The outline and the pattern colours: the matches against pcre2grep over a Lua corpus, the
// entries they make, the provider's rows and selection, runs kept apart, and hostile patterns.
#include <gtest/gtest.h>

#include "devtools/debugger/editor/function_outline.h"
#include "devtools/debugger/editor/pattern_matches.h"
#include "gui/widgets/list_box.h"
#include "tests/devtools/debugger/editor/analysis_fixture.h"
#include "tests/devtools/debugger/editor/editor_fixture.h"
#include "tests/gui/widgets/widget_fixture.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

#include <filesystem>
#include <sstream>

namespace {

using Offsets = std::vector<std::pair<size_t, size_t>>;

Offsets OurMatches(const std::string& pattern, const std::string& text) {
  Offsets found;
  ForEachMatch(pattern, text, [&found](const PatternMatch& match) { found.emplace_back(match.Start(0), match.End(0) - match.Start(0)); });
  return found;
}

/// pcre2grep's matches over a whole file, lines joined (-M), invalid UTF-8 allowed (-U).
Offsets GrepMatches(const std::string& pattern, const std::string& file, const testsupport::TempDir& dir) {
  testsupport::WriteFileBytes(dir.File("pattern"), pattern + "\n");
  const testsupport::CommandResult result = testsupport::RunCommand(
      "pcre2grep -M -U --buffer-size=4M --file-offsets -f " + dir.File("pattern") + " '" + file + "'");
  Offsets found;
  std::stringstream lines(result.output);
  size_t offset = 0;
  size_t length = 0;
  char comma = 0;
  while (lines >> offset >> comma >> length) found.emplace_back(offset, length);
  return found;
}

/// Files of Lua that this machine has, and our own with the hard cases.
std::vector<std::string> Corpus(const testsupport::TempDir& dir) {
  std::vector<std::string> files;
  for (const char* folder : {"/usr/share/lua/5.3", "/usr/share/lua/5.4"})
    if (std::filesystem::is_directory(folder))
      for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.path().extension() == ".lua") files.push_back(entry.path().string());
  const std::string source = testsupport::SourceDir();
  for (const char* name : {"/demo/controller.lua", "/demo/lua_libraries.lua", "/devtools/debugger/editor/lua/script_analysis.lua"})
    files.push_back(source + name);
  testsupport::WriteFileBytes(dir.File("hard.lua"),
                              "function a.b:c(x, y) end\nt.f = function(a) end\ng=function()end\n"
                              "function\n  spread(a,\n  b)\nend\nlocal function\tinner ( ) end\n"
                              "obj.method = function (self, ...) end\nx.y.z:w = function(q) return q end\n"
                              "-- function commented(out)\ns = \"function quoted(x)\"\n"
                              "function caf\xC3\xA9(x) end\nfunction n\xFF\xFEme(x) end\nbad\xC3 = function(z) end\n"
                              "function _under_score9(a, b, c) end\nfunction unclosed(a\n");
  files.push_back(dir.File("hard.lua"));
  return files;
}

class ScriptEditorOutlineTest : public WidgetTest {
protected:
  void SetUp() override {
    WidgetTest::SetUp();
    ASSERT_TRUE(LoadCodeFont(16));
  }
  void TearDown() override {
    root.reset();
    WidgetTest::TearDown();
    UnloadCodeFont();
  }
  testsupport::TempDir dir;
};

TEST_F(ScriptEditorOutlineTest, BothPatternsMatchWherePcre2grepFindsThemOverALuaCorpus) {
  size_t total = 0;
  for (const std::string& file : Corpus(dir)) {
    const std::string text = testsupport::ReadFileBytes(file);
    for (const char* pattern : {kStatementFunctionPattern, kAssignedFunctionPattern}) {
      const Offsets ours = OurMatches(pattern, text);
      EXPECT_EQ(ours, GrepMatches(pattern, file, dir)) << file << "\n" << pattern;
      total += ours.size();
    }
  }
  EXPECT_GT(total, 100u) << "a corpus with functions in it";
}

TEST_F(ScriptEditorOutlineTest, EntriesAreTheNamesWithTheirParametersStatementsFirst) {
  const std::string text = "t.f = function(a) end\nfunction a.b:c(x, y) end\ng = function() end\nfunction top(v)\nend\n";
  const std::vector<FunctionEntry> entries = CollectOutline(text);
  struct Expected {
    const char* label;
    const char* at;
  };
  const std::vector<Expected> expected = {{"c(x, y)", "c(x, y)"}, {"top(v)", "top(v)"}, {"t.f(a)", "t.f ="}, {"g()", "g ="}};
  ASSERT_EQ(entries.size(), expected.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].label, expected[i].label);
    EXPECT_EQ(entries[i].position, text.find(expected[i].at)) << expected[i].label;
  }
  // Each entry follows from pcre2grep's matches of the hard cases too: a label starting where
  // the name does and ending with the match.
  const std::string hard = testsupport::ReadFileBytes(Corpus(dir).back());
  std::vector<FunctionEntry> statements;
  ScriptEditor::CollectFunctions(kStatementFunctionPattern, hard, OutlineForm::kStatement, statements);
  const Offsets grep = GrepMatches(kStatementFunctionPattern, dir.File("hard.lua"), dir);
  ASSERT_EQ(statements.size(), grep.size());
  for (size_t i = 0; i < grep.size(); ++i) {
    EXPECT_EQ(statements[i].position + statements[i].label.size(), grep[i].first + grep[i].second);
    EXPECT_EQ(hard.compare(statements[i].position, statements[i].label.size(), statements[i].label), 0);
  }
}

TEST_F(ScriptEditorOutlineTest, AThreadedEditorListsItsFunctionsAndARowChosenPutsTheCaretThere) {
  auto* editor = new ScriptEditor(true, nullptr);
  editor->bounds = {0, 0, 600, 200};
  editor->wordWrap = false;
  root->AppendChild(editor);
  std::string text;
  for (int i = 0; i < 60; ++i) text += "x = " + std::to_string(i) + "\n";
  text += "function far(a) end\n";
  editor->SetText(text);
  FunctionDataProvider* outline = editor->GetFunctionProvider();
  auto* list = new ListBox(outline);
  list->bounds = {0, 200, 200, 200};
  root->AppendChild(list);
  ASSERT_EQ(outline->GetCount(), 1);
  EXPECT_STREQ(outline->GetText(0), "far(a)");
  EXPECT_STREQ(outline->GetText(1), "");
  {
    TMutexLocker paused(&editor->luaLock);
    editor->commandQueue.clear();
    outline->SelectionChanged({0, 0});
    outline->SelectionChanged({5});
    EXPECT_TRUE(editor->commandQueue.empty()) << "several rows or one beyond: nothing";
    outline->SelectionChanged({0});
    EXPECT_EQ(editor->commandQueue, std::vector<std::string>{"M.OnUpdateUI()"});
    editor->commandQueue.clear();
  }
  const uint64_t at = text.find("far");
  ASSERT_EQ(editor->carets.size(), 1u);
  EXPECT_EQ(editor->carets[0].caret, at);
  EXPECT_EQ(editor->carets[0].selectionStart, at);
  const int pitch = ConsoleFont().lineHeight;
  EXPECT_EQ(editor->scrollOffset.y, (100 / pitch) * pitch - 60 * pitch) << "the row in the middle";
  // The list box owns the outline from now on; whichever goes first, the other forgets it.
  root->RemoveChild(list);
  delete list;
  EXPECT_EQ(editor->GetFunctionProvider(), nullptr);

  auto* plain = new ScriptEditor(false, nullptr);
  root->AppendChild(plain);
  plain->SetText("function f() end");
  EXPECT_EQ(plain->GetFunctionProvider()->GetCount(), 0) << "only threaded editors outline";
  auto* second = new ListBox(plain->GetFunctionProvider());
  root->RemoveChild(plain);
  delete plain;
  EXPECT_EQ(second->GetProvider(), nullptr);
  delete second;
}

TEST_F(ScriptEditorOutlineTest, PatternRunsKeepTheFirstOfOverlappingRunsAndThoseThatOnlyTouch) {
  ScriptColourSkin skin;
  auto* editor = new ScriptEditor(false, nullptr);
  root->AppendChild(editor);
  editor->stylePatterns = {{"\\bthen\\b|\\bif\\b", "keyword"}, {"i\\w+", "field"}, {"\\d+", "string"}};
  editor->SetText("if item then 42x7 end");
  struct Run {
    uint64_t start, end;
    const char* colour;
  };
  const std::vector<Run> expected = {{0, 2, "keyword"}, {3, 7, "field"}, {8, 12, "keyword"}, {13, 15, "string"}, {16, 17, "string"}};
  ASSERT_EQ(editor->styleRuns.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(editor->styleRuns[i].start, expected[i].start) << i;
    EXPECT_EQ(editor->styleRuns[i].end, expected[i].end) << i;
    EXPECT_EQ(editor->styleRuns[i].colour, ScriptColourSkin::Colour(expected[i].colour)) << i;
  }

  struct Case {
    std::vector<StyleRun> runs;
    std::vector<std::pair<uint64_t, uint64_t>> kept;
  };
  for (const Case& c : std::vector<Case>{{{}, {}},
                                         {{{0, 5, 1, 0}, {5, 8, 2, 0}}, {{0, 5}, {5, 8}}},
                                         {{{0, 5, 1, 0}, {4, 8, 2, 0}, {5, 6, 3, 0}}, {{0, 5}, {5, 6}}},
                                         {{{0, 5, 1, 0}, {0, 9, 2, 0}, {9, 10, 3, 0}}, {{0, 5}, {9, 10}}},
                                         {{{2, 3, 1, 0}, {2, 3, 2, 0}}, {{2, 3}}}}) {
    std::vector<StyleRun> runs = c.runs;
    ScriptEditor::RemoveOverlappingRuns(runs);
    std::vector<std::pair<uint64_t, uint64_t>> kept;
    for (const StyleRun& run : runs) kept.emplace_back(run.start, run.end);
    EXPECT_EQ(kept, c.kept);
  }
}

TEST_F(ScriptEditorOutlineTest, EmptyMatchesBrokenPatternsAndInvalidUtf8EndEverySearch) {
  struct Case {
    const char* pattern;
    std::string text;
    Offsets matches;
  };
  for (const Case& c : std::vector<Case>{
           {"a*", "baab", {{0, 0}, {1, 2}, {3, 0}}},
           {"", "ab", {{0, 0}, {1, 0}}},
           {"", "\xC3\xA9\xE2\x82\xAC", {{0, 0}, {2, 0}}},
           {"x*", "\xFF\xFE", {{0, 0}, {1, 0}}},
           {"b", "a\xFF" "b\xC3(b", {{2, 1}, {5, 1}}},
           {"(", "((", {}},
           {"\\w+", "", {}},
       }) {
    EXPECT_EQ(OurMatches(c.pattern, c.text), c.matches) << c.pattern;
  }
  std::vector<StyleRun> runs;
  ScriptEditor::AddPatternRuns("a*", "baab", runs, 1);
  ASSERT_EQ(runs.size(), 1u) << "empty matches colour nothing";
  std::vector<FunctionEntry> entries;
  ScriptEditor::CollectFunctions("(", "function f() end", OutlineForm::kStatement, entries);
  EXPECT_TRUE(entries.empty());
  ScriptEditor::CollectFunctions("function", "function f() end", OutlineForm::kAssignment, entries);
  EXPECT_TRUE(entries.empty()) << "a pattern without the groups makes no entry";
}

}  // namespace
