// The language service's parse: colour runs, token bytes, indicators, messages, the action
// part and its stored code.
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/qelobjref.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/stored_text.h"
#include "script/ast/tools/engine_types_double.h"
#include "script/ast/tree_io.h"
#include "script/frontend/orvex_lang_interface.h"
#include "script/frontend/tools/headless_editor.h"
#include "script/frontend/typekeywords.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

// Fixture that parses a text through an OrvexLangInterface bound to a headless editor, which keeps
// the style runs and indicators it is given. Tests then compare those lists with the interface's
// own tokens and errors. The editor is declared before the interface that points to it, so it is
// destroyed after it.
class LangInterfaceTest : public testing::Test {
protected:
  // A new fixture is built for each test, so both registrations have to bear being repeated within
  // one process.
  LangInterfaceTest() {
    RegisterBuiltinTypeKeywords();
    RegisterEngineTypesDouble();
  }

  // Replaces the interface of an earlier call, so a reference returned before no longer holds
  // after a second call. The callback is set before Parse runs, and it assigns, so messages holds
  // the last report and not a running log.
  OrvexLangInterface& Parse(const std::string& text, bool block = false, int32_t number = 0, bool returnsBool = false) {
    editor.text = text;
    language = std::make_unique<OrvexLangInterface>(&editor, block, number, returnsBool);
    language->onMessages = [this](const std::string& text) { messages = text; };
    language->Parse();
    return *language;
  }
  /// "start end class" of each run.
  std::vector<std::string> Runs() const {
    std::vector<std::string> rows;
    for (const StyleRun& run : editor.styleRuns)
      rows.push_back(std::to_string(run.start) + " " + std::to_string(run.end) + " " +
                     THeadlessScriptEditor::ColorName(run.colour));
    return rows;
  }
  // Relies on token n and style run n describing the same piece of text. The first token with the
  // text wins, so a name that occurs twice is judged by its first place.
  std::string ClassOfText(const std::string& text) const {
    const auto& tokens = language->Tokens();
    for (size_t n = 0; n < tokens.size(); ++n)
      if (tokens[n]->getText() == text) return THeadlessScriptEditor::ColorName(editor.styleRuns[n].colour);
    return "missing";
  }

  THeadlessScriptEditor editor;
  std::unique_ptr<OrvexLangInterface> language;
  std::string messages;
};

TEST_F(LangInterfaceTest, EmptyTextHasOnlyTheEndOfFileToken) {
  OrvexLangInterface& parsed = Parse("");
  // The list is flat, with a start and an end for each token, so one token gives two numbers. The
  // style run of the same token ends at 1, one past the empty text, which is why later bounds
  // allow the text size plus one.
  EXPECT_EQ(parsed.TokenRanges(), (std::vector<int32_t>{0, 0}));
  ASSERT_EQ(parsed.NodeAtToken().size(), 1u);
  EXPECT_EQ(parsed.NodeAtToken()[0], nullptr);
  EXPECT_EQ(Runs(), (std::vector<std::string>{"0 1 foreground"}));
  EXPECT_EQ(editor.removedMarkers, (std::vector<std::string>{""}));
}

TEST_F(LangInterfaceTest, HighlightClassesByTokenAndByCheck) {
  Parse("class A\n{\n  // note\n  int n;\n  virtual int F(int x) { string s = \"t\"; return x + n + 0x1F; }\n}\n");
  EXPECT_EQ(ClassOfText("class"), "keyword");
  EXPECT_EQ(ClassOfText("virtual"), "foreground");
  EXPECT_EQ(ClassOfText("0x1F"), "knownglobal");
  // Comments are in the token list too, so they take a run like other tokens.
  EXPECT_EQ(ClassOfText("// note"), "comment");
  EXPECT_EQ(ClassOfText("return"), "keyword");
  EXPECT_EQ(ClassOfText("int"), "keyword");  // a type-name token of a basic kind
  EXPECT_EQ(ClassOfText("x"), "foreground");  // the parameter's declaration
}

TEST_F(LangInterfaceTest, TokenBytesCountEveryByteOfWideCharacters) {
  // Two-, three- and four-byte characters in a comment and a string before later tokens.
  const std::string text = "class \xC3\xA9t\xE2\x82\xAC /* \xF0\x9F\x98\x80 */ { }";
  // The '{' is byte 24 but only character 18 of this text, so a range counted in characters would
  // miss every token after the first wide one.
  OrvexLangInterface& parsed = Parse(text);
  const auto& tokens = parsed.Tokens();
  // Stops before the last token, the end of input, whose text does not stand in the source.
  for (size_t n = 0; n + 1 < tokens.size(); ++n) {
    const std::string token = tokens[n]->getText();
    const size_t start = size_t(parsed.TokenRanges()[2 * n]);
    EXPECT_EQ(text.compare(start, token.size(), token), 0) << token << " at " << start;
  }
  // Blanks are not in the token list, so the last three tokens are '{', '}' and the end of input.
  EXPECT_EQ(parsed.TokenIndexContaining(int64_t(text.find('{'))), int32_t(tokens.size() - 3));
  EXPECT_EQ(parsed.TokenIndexContaining(int64_t(text.size() + 5)), -1);
}

TEST_F(LangInterfaceTest, ASecondParseGivesTheSameRangesAsTheFirst) {
  const std::string text = "class B { int F() { return 1 + 2; } }";
  Parse(text);
  const std::vector<std::string> first = Runs();
  // Reads the editor's text again through the same interface. Runs appended to the old ones,
  // instead of replacing them, would make the lists differ.
  language->Parse();
  EXPECT_EQ(Runs(), first);
  // A shorter text at the same interface: no range of the earlier tokens survives.
  editor.text = "class C { }";
  // The new text has 11 bytes where the old one had 37, so a run left over from the first text
  // would end past the bound of 12.
  language->Parse();
  for (const StyleRun& run : editor.styleRuns) EXPECT_LE(run.end, editor.text.size() + 1);
}

TEST_F(LangInterfaceTest, ErrorsBecomeIndicatorsAndMessages) {
  // An undefined name: one error at its token, coloured "error", kind 1.
  Parse("class A { int F() { return missing; } }");
  ASSERT_EQ(editor.indicators.size(), 1u);
  // The name starts at byte 27 and has seven letters, so the indicator covers 27 to 34 with the
  // end not included.
  const size_t at = editor.text.find("missing");
  EXPECT_EQ(editor.indicators[0].start, at);
  EXPECT_EQ(editor.indicators[0].end, at + 7);
  EXPECT_STREQ(THeadlessScriptEditor::ColorName(editor.indicators[0].colour), "error");
  EXPECT_EQ(editor.indicators[0].underline, 1u);
  EXPECT_EQ(messages, editor.indicators[0].text + "\n");
}

TEST_F(LangInterfaceTest, SyntaxErrorsAreWarningsAndAPositionlessOneOnlyAMessage) {
  // A character the lexer knows no token for has no token position.
  Parse("class A { int F() { return 1 ` ; } }");
  bool positionless = false;
  // A negative first token marks an error without a place in the token list. With no range to
  // underline, it is reported in the messages alone.
  for (const CompileError& error : language->Context().errors) positionless |= error.range.firstToken < 0;
  EXPECT_TRUE(positionless);
  EXPECT_NE(messages.find("token recognition error"), std::string::npos) << messages;
  for (const EditorIndicator& indicator : editor.indicators) {
    EXPECT_STREQ(THeadlessScriptEditor::ColorName(indicator.colour), "warning");
    EXPECT_EQ(indicator.text.find("token recognition error"), std::string::npos);
  }
}

TEST_F(LangInterfaceTest, OneIndicatorPerRangeInStartOrder) {
  // Both unknown field types are reported at the class's range.
  Parse("class A { B b; B c; }");
  // Guards the two indexed reads below. Errors that share a range share one indicator, yet each
  // still adds its own line to the messages.
  ASSERT_GE(language->Context().errors.size(), 2u);
  EXPECT_EQ(language->Context().errors[0].range.firstToken, language->Context().errors[1].range.firstToken);
  EXPECT_EQ(editor.indicators.size(), 1u);
  EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), int(language->Context().errors.size()));
  // An indicator goes after those that start where it starts.
  editor.indicators.clear();
  // Added straight to the cleared list: 5-8 goes in first, 2-3 is put before it, and 5-9 goes
  // behind 5-8 because equal starts keep the order of adding.
  language->AddAnnotation(EditorIndicator{5, 8, 1, 1, "first"});
  language->AddAnnotation(EditorIndicator{2, 3, 1, 1, "earlier"});
  language->AddAnnotation(EditorIndicator{5, 9, 1, 1, "same start"});
  ASSERT_EQ(editor.indicators.size(), 3u);
  EXPECT_EQ(editor.indicators[0].text, "earlier");
  EXPECT_EQ(editor.indicators[2].text, "same start");
}

// Adds a game with one block container whose code is preset to "old", so a test can tell a stored
// block from one that was refused.
class StoredCodeTest : public LangInterfaceTest {
protected:
  StoredCodeTest() {
    game.NewGame();
    container = game.CreateObject(eBlockContainers, TQelObjRef(), -1, false);
    container.SetStringRaw(fBlockContainerCode, TCharString("old"), smAlways);
  }
  // The target has to be set before Parse, since the parse is what writes the code. No message
  // callback is set here, so these tests read the errors from the context.
  void Store(const std::string& text, int32_t number, bool returnsBool) {
    editor.text = text;
    language = std::make_unique<OrvexLangInterface>(&editor, true, number, returnsBool);
    language->SetCodeTarget(container.Get());
    language->Parse();
  }
  std::string Code() const { return container.GetStringRaw(fBlockContainerCode).CStr(); }

  TQuenvalineGame game;
  TQelObjRef container;
};

TEST_F(StoredCodeTest, AnActionPartIsAStaticFunctionAndItsBlockIsStored) {
  for (bool returnsBool : {true, false}) {
    // Number 3 becomes the function name __ap3, and the flag picks its return type, bool or void.
    // Both rounds write to the same container, the second over the code of the first.
    Store(returnsBool ? "int n = 2; return n > 1;" : "int n = 2; n = n + 1;", 3, returnsBool);
    auto* entry = language->Context().localClasses.Find("__ActionPartsOX");
    ASSERT_TRUE(entry);
    ASSERT_EQ(entry->value->methods.size(), 1u);
    // The cast is unchecked and relies on the one method being a plain function.
    const auto& part = static_cast<const FunctionDef&>(*entry->value->methods[0]);
    EXPECT_EQ(part.name, "__ap3");
    EXPECT_TRUE(part.isStatic);
    EXPECT_EQ(part.returnType.kind, returnsBool ? kBoolKind : kVoidKind);
    for (const CompileError& error : language->Context().errors) ADD_FAILURE() << error.message;

    const std::string code = Code();
    ASSERT_EQ(code.substr(0, 1), "#");
    std::string bytes, error;
    ASSERT_TRUE(DecodeStoredText(code, bytes, error)) << error;
    // The size is checked before the first byte is read. That byte is compared as unsigned because
    // a signed char would hold 0xFF as -1.
    ASSERT_GE(bytes.size(), 5u);
    EXPECT_EQ(uint8_t(bytes[0]), 0xFF);
    TreeStream stream;
    ASSERT_TRUE(ReadTreeStream(bytes, stream, error)) << error;
    // The action-part class is left out; the block is the one record.
    ASSERT_EQ(stream.records.size(), 1u);
    EXPECT_EQ(stream.records[0]->kind, kBlockNode);
  }
}

TEST_F(StoredCodeTest, ASyntaxErrorKeepsTheOldCode) {
  Store("int n = ;", 1, false);
  EXPECT_EQ(Code(), "old");
}

TEST_F(StoredCodeTest, BadTextNeverThrowsNorStoresAndStaysInItsBounds) {
  std::string manyErrors;
  // Lexer errors without a position and syntax errors at one, over 10,000 in all.
  for (int n = 0; n < 3400; ++n) manyErrors += "`\nint a = ;\n";
  // The explicit length keeps the zero byte of the second text, which would otherwise end the
  // string after "in".
  const std::vector<std::string> texts = {std::string("int a = 1;\xFF\xC3(\x80", 12), std::string("in\0t a;", 7), "",
                                          manyErrors, "\xF0\x9F"};
  for (const std::string& text : texts) {
    // Reset in each round, because a text may be stored and the next check needs "old" to start
    // from.
    container.SetStringRaw(fBlockContainerCode, TCharString("old"), smAlways);
    ASSERT_NO_THROW(Store(text, 1, false));
    // Compares addresses to find the fourth text, which works because the loop variable is a
    // reference and not a copy. With 3400 repeats, 10,000 errors need nearly three in each.
    if (&text == &texts[3]) {
      EXPECT_GE(language->Context().errors.size(), 10000u);
      EXPECT_GE(editor.indicators.size(), 3400u);
    }
    // An empty text has no error in it, so the old code is not required to survive.
    if (text.empty()) continue;
    EXPECT_EQ(Code(), "old") << text.substr(0, 20);
    for (const StyleRun& run : editor.styleRuns) {
      // A run may start at the text's size, as the end of input does, and end one further.
      EXPECT_LE(run.start, text.size());
      EXPECT_LE(run.end, text.size() + 1);
    }
    for (const EditorIndicator& indicator : editor.indicators) EXPECT_LE(indicator.end, text.size() + 1);
  }
}

}  // namespace
