// The language service's editor services typed into a headless script editor: completion,
// indentation, accepting rows and method stubs, and the keys of the list.
#include "tests/script/editor_services_fixture.h"

#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/type_names.h"
#include "script/frontend/completion_rows.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>

namespace {

// Drives the language service through a headless editor and checks the text, the caret and the
// completion list after each step. Characters go in as text events and list keys as key events,
// and both pass through the editor, which hands them to the service while its langInterface is
// set. Accepting a row rewrites the editor's text, so most tests compare the whole text. The last
// tests leave the editor out and check the order of rows alone, against fixed names and against a
// Python model.
const char* const kBag = "class Bag { int count; void Add(int value) {} void Fold() {} }\n";

// Both text and finalText mark the caret with "|". finalText must contain one, because the test
// erases it at the found place and erase throws when there is none.
struct TypingCase {
  const char* name;
  const char* text;  ///< the caret at "|"
  const char* typed;
  const char* finalText;
  const char* selected;  ///< after typing, before the keys
  int32_t key;           ///< pressed after typing; 0 for none
};

class TypingTest : public EditorServicesTest, public testing::WithParamInterface<TypingCase> {};

TEST_P(TypingTest, TextCaretAndSelection) {
  const TypingCase& c = GetParam();
  Open(c.text);
  Type(c.typed);
  // Read before the key is pressed, since Tab and Escape close the list and the selection would
  // then read "hidden".
  EXPECT_EQ(Selected(), c.selected);
  if (c.key) Press(c.key);
  std::string expected = c.finalText;
  const size_t caret = expected.find('|');
  expected.erase(caret, 1);
  EXPECT_EQ(editor->text, expected);
  EXPECT_EQ(Caret(), caret);
}

// Indents are counted in columns, with a tab as two: a tab and two spaces give four spaces on the
// next line. An opening brace adds two, so "  {" also leads to four, and a closing brace typed
// after four spaces takes two away. A Tab that reaches the editor inserts two spaces. For the enum
// case, Green is selected because it sorts before Red, and accepting it adds the "Color." in
// front.
const TypingCase kTypingCases[] = {
    {"KeywordReplacesTheTypedLetters", "class A { void F() { | } }", "wh", "class A { void F() { while| } }", "while",
     kKeyTab},
    {"MemberReplacesTheWordAfterThePoint", "class Bag { int count; void Foo() {} }\nclass A { void F() { Bag obj = new Bag(); obj|; } }",
     ".Fo", "class Bag { int count; void Foo() {} }\nclass A { void F() { Bag obj = new Bag(); obj.Foo|; } }",
     "Foo", kKeyTab},
    {"SelectionIsCaseSensitiveAndKeepsEveryRow", "class Bag { int count; void Foo() {} void fold() {} }\nclass A { void F() { Bag obj = new Bag(); obj|; } }",
     ".fo", "class Bag { int count; void Foo() {} void fold() {} }\nclass A { void F() { Bag obj = new Bag(); obj.fo|; } }",
     "fold", 0},
    {"EnumValueAfterCaseGetsTheEnumName", "enum Color { Red, Green }\nclass A { void F(Color c) { switch (c) { case| } } }",
     " ", "enum Color { Red, Green }\nclass A { void F(Color c) { switch (c) { case Color.Green| } } }", "Green",
     kKeyTab},
    {"EnterAfterATabAndTwoSpacesIndentsFour", "class A {\n\t  int n;|\n}", "\n", "class A {\n\t  int n;\n    |\n}",
     "hidden", 0},
    {"EnterAfterTwoSpacesAndABraceIndentsFour", "class A {\n  {|\n}", "\n", "class A {\n  {\n    |\n}", "hidden", 0},
    {"EnterAfterALineStartingWithABraceIndentsTwo", "class A\n{|\n}", "\n", "class A\n{\n  |\n}", "hidden", 0},
    {"EnterOnTheFirstLineAddsNothing", "class A {|", "\n", "class A {\n|", "hidden", 0},
    {"BraceAfterFourSpacesRemovesTwo", "class A {\n    |", "}", "class A {\n  }|", "hidden", 0},
    {"BraceAfterASpaceAndALetterChangesNothing", "class A {\n  x |", "}", "class A {\n  x }|", "hidden", 0},
    {"UnderscoreClosesTheList", "class A { void F() { | } }", "w_", "class A { void F() { w_| } }", "hidden", 0},
    {"UnderscoreNeverOpensIt", "class A { void F() { | } }", "_w", "class A { void F() { _w| } }", "hidden", 0},
    {"DigitNeverOpensIt", "class A { void F() { | } }", "2w", "class A { void F() { 2w| } }", "hidden", 0},
    {"TabWhileHiddenReachesTheEditor", "class A { void F() { | } }", "", "class A { void F() {   | } }", "hidden",
     kKeyTab},
    {"EscapeClosesWithoutChangingTheText", "class A { void F() { | } }", "wh", "class A { void F() { wh| } }",
     "while", kKeyEscape},
};

INSTANTIATE_TEST_SUITE_P(Cases, TypingTest, testing::ValuesIn(kTypingCases),
                         [](const testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.name); });

TEST_F(EditorServicesTest, PointListsEveryMemberSortedWithoutCase) {
  Open(std::string(kBag) + "class A { void F() { Bag b = new Bag(); b|; } }");
  Type(".");
  // Assign and ToString are not declared in kBag and are still offered as members. Ignoring case
  // puts count between Assign and Fold; by bytes it would come last.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Add", "Assign", "count", "Fold", "ToString"}));
  EXPECT_EQ(Selected(), "Add");
  Type("F");
  EXPECT_EQ(Selected(), "Fold");
  // Typing moves the selection but does not filter, so all five rows stay.
  EXPECT_EQ(Rows().size(), 5u);
}

TEST_F(EditorServicesTest, FirstLetterOffersLocalsClassesGlobalsAndKeywords) {
  Open(std::string(kBag) + "class A { int field; void F(int arg) { int local = 1; | } }");
  Type("l");
  const std::vector<std::string> rows = Rows();
  for (const char* name : {"local", "arg", "field", "Bag", "A", "int", "string", "object", "var", "outlet", "override"})
    EXPECT_NE(std::find(rows.begin(), rows.end(), name), rows.end()) << name;
  EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), CompletionTextLess));
  EXPECT_EQ(Selected(), "local");
}

TEST_F(EditorServicesTest, OverrideStubOnALineIndentedByFour) {
  Open("class Base { virtual void Update(float dt) {} }\nclass Derived : Base\n{\n    |\n}");
  Type("Upd");
  ASSERT_EQ(Selected(), "Update");
  // The plain name and its stub are neighbouring rows, and typing selects the plain one first, so
  // one step down reaches the stub.
  Press(kKeyDownArrow);
  ASSERT_EQ(Selected(), "Update (Create Override)");
  Press(kKeyTab);
  const std::string stub = "override void Update(float dt)\n    {\n      \n    }";
  EXPECT_EQ(editor->text, "class Base { virtual void Update(float dt) {} }\nclass Derived : Base\n{\n    " + stub + "\n}");
  // The match needs six spaces after the brace, which only the stub's body line has; the class's
  // own brace is followed by four. Adding 8 skips the brace, the line break and the six spaces, to
  // the end of the empty body line.
  const size_t body = editor->text.find("{\n      ") + 8;
  EXPECT_EQ(Caret(), body);
  EXPECT_EQ(Selected(), "hidden");
}

/// A native interface whose method has no parameter nodes: its signature is the receiver, an
/// int and void.
class NativeInterfaceTest : public EditorServicesTest {
protected:
  void SetUp() override {
    EditorServicesTest::SetUp();
    native = ClassDefNative();
    native->isInterface = 1;
    native->nameId = InternTypeName("INative");
    auto method = MakeNode<IFunctionDef>();
    method->name = "Do";
    method->returnType = VoidType;
    method->functionType = bpType(kMemFuncPtrKind);
    // The argument list holds the receiver first and the return type last, so the method has one
    // int parameter. With no parameter nodes there is no name for it, and the stub has to make one
    // up.
    method->functionType.templateArgs = {bpType::Named(kClassKind, uint16_t(native->nameId)), IntType, VoidType};
    native->interfaceMethods.push_back(std::move(method));
    LibraryClasses()["INative"] = native.get();
  }
  // The service and the widgets go first, then the table entry. The entry must be erased before
  // native is destroyed with the fixture, or later tests in the process would find a pointer to a
  // dead class.
  void TearDown() override {
    EditorServicesTest::TearDown();
    LibraryClasses().Erase("INative");
  }
  Owned<ClassDef> native;
};

TEST_F(NativeInterfaceTest, ImplementationStubNamesThePlaceholders) {
  Open("class C : INative\n{\n  |\n}");
  Type("Do");
  ASSERT_EQ(Selected(), "Do (Create Implementation)");
  Press(kKeyTab);
  // The receiver is left out and the numbering starts at the first real parameter, hence a1. The
  // lines of the stub follow the two spaces of the line it was typed on.
  EXPECT_EQ(editor->text, "class C : INative\n{\n  void Do(int a1)\n  {\n    \n  }\n}");
}

TEST_F(EditorServicesTest, UpAndDownMoveTheListAndNotTheCaret) {
  Open(std::string(kBag) + "class A { void F() { Bag b = new Bag(); b|; } }");
  Type(".");
  const uint64_t caret = Caret();
  Press(kKeyDownArrow);
  Press(kKeyDownArrow);
  // From Add the two steps down pass Assign and stop at count; the step up returns to Assign.
  EXPECT_EQ(Selected(), "count");
  Press(kKeyUpArrow);
  EXPECT_EQ(Selected(), "Assign");
  EXPECT_EQ(Caret(), caret);
  EXPECT_NE(editor->text.find("b.;"), std::string::npos);  // nothing accepted
}

TEST_F(EditorServicesTest, EscapeReachesTheEditorOnlyWhileTheListIsHidden) {
  Open("class A { void F() { | } }");
  int escapes = 0;
  // Counts the Escape presses that get past the service. The first comes while no list is shown
  // and is counted; the second closes the list and must not arrive here.
  editor->AddHandler(kEventKeyDown, [&](Event* event) {
    escapes += event->code == kKeyEscape;
    return false;
  });
  Press(kKeyEscape);
  EXPECT_EQ(escapes, 1);
  Type("w");
  Press(kKeyEscape);
  EXPECT_EQ(escapes, 1);
  EXPECT_EQ(Selected(), "hidden");
}

TEST_F(EditorServicesTest, ListOpensBelowTheCaretsLine) {
  Open(std::string(kBag) + "class A\n{\n  void F() { Bag b = new Bag(); b|; }\n}");
  Type(".");
  const TFloatRect bounds = language->CompletionPopup()->bounds;
  const int lineHeight = editor->LineHeight();
  ASSERT_GT(lineHeight, 0);
  EXPECT_EQ(bounds.y, 20 + 4 * lineHeight);  // the editor's top, then the caret's line and one more
  // Finds the start of the caret's line, so that only the text between it and the caret is
  // measured for the popup's left edge.
  const size_t rowStart = editor->text.rfind('\n', Caret()) + 1;
  const int prefix = editor->font->GetPrefixWidth(editor->text, int(rowStart), int(editor->text.size() - rowStart),
                                                  int(Caret() - rowStart));
  EXPECT_GT(prefix, 0);
  EXPECT_EQ(bounds.x, 10 + int(editor->paddingLeft) + editor->gutterWidth + prefix);
  EXPECT_EQ(bounds.width, 500);
  ListBox* list = language->CompletionList();
  // Five rows, one for each member of Bag offered after the point.
  EXPECT_EQ(bounds.height, int(5 * list->GetRowHeight() + list->VerticalPadding()));
}

TEST_F(EditorServicesTest, TypedLettersWithKeyCodesOfTheListKeysAreText) {
  // "I" and "J" carry the codes of Up and Down, "<" that of Tab, "$" that of Escape.
  Open("class A { void F() { | } }");
  // The first "i" opens the list, so the characters after it arrive while Up, Down, Tab and Escape
  // would act on it. The service must tell text events from key events and not go by the code
  // alone.
  Type("iIJ<$");
  EXPECT_EQ(editor->text, "class A { void F() { iIJ<$ } }");
}

TEST_F(EditorServicesTest, TapOnARowAcceptsIt) {
  Open(std::string(kBag) + "class A { void F() { Bag b = new Bag(); b|; } }");
  Type(".");
  ListBox* list = language->CompletionList();
  const int rowHeight = list->GetRowHeight();
  Event press(kEventLeftDown, nullptr);
  // The middle of the third row, measured from the list's own top. Add is selected until then, so
  // getting count shows that the tap picks the row and not the earlier selection.
  press.y = int(list->paddingTop) + 2 * rowHeight + rowHeight / 2;
  list->HandleEvent(&press);
  EXPECT_NE(editor->text.find("b.count;"), std::string::npos);
  EXPECT_EQ(Selected(), "hidden");
}

TEST_F(EditorServicesTest, PressBesideTheRowsAcceptsNothing) {
  Open(std::string(kBag) + "class A { void F() { Bag b = new Bag(); b|; } }");
  Type(".");
  const std::string before = editor->text;
  Event press(kEventLeftDown, nullptr);
  // Far below the five rows, so the press hits none and clears the selection.
  press.y = 100000;
  language->CompletionList()->HandleEvent(&press);
  EXPECT_EQ(editor->text, before);
  EXPECT_EQ(Selected(), "-");
  // The list is still shown without a selection. Tab then accepts nothing and does not reach the
  // editor either, which would have inserted two spaces.
  Press(kKeyTab);
  EXPECT_EQ(editor->text, before);
}

TEST_F(EditorServicesTest, ServicesAfterClearParseStateDoNothing) {
  Open("class A { void F() { int x = 1; x = x + 2; } }");
  language->ClearParseState();
  EXPECT_EQ(language->GetHoverInfo(30), "");
  // OnChar is called on the service directly, so no text is inserted and the parse is simply
  // absent when a letter, a point and a parenthesis ask for it.
  language->OnChar('x');
  language->OnChar('.');
  language->OnChar('(');
  language->UpdateCompletion();
  EXPECT_EQ(Selected(), "hidden");
  EXPECT_EQ(TooltipText(), "");
}

TEST_F(EditorServicesTest, EventsAfterTheInterfaceIsGoneReachOnlyTheEditor) {
  Open("class A { void F() { | } }");
  Type("w");
  ASSERT_TRUE(root->IsWindow(language->CompletionPopup()));
  // The editor holds a plain pointer to the service, so it is cleared before the service is
  // destroyed. The service takes its popup out of the root as it goes, and the later Tab is plain
  // input that adds two spaces.
  editor->langInterface = nullptr;
  language.reset();
  EXPECT_EQ(root->windows.size(), 0u);
  Type("h");
  Press(kKeyTab);
  EXPECT_EQ(editor->text, "class A { void F() { wh   } }");
}

TEST_F(EditorServicesTest, CaretPastTheEndOfTheText) {
  Open("class A { void F() { w } }");
  // The caret is 40 past the end, and each call must cope without reading or changing text there.
  // '\r' and '}' are the characters that would otherwise adjust the indentation.
  PlaceCaret(editor->text.size() + 40);
  language->OnChar('w');
  language->OnChar('.');
  language->OnChar('\r');
  language->OnChar('}');
  language->UpdateCompletion();
  EXPECT_EQ(editor->text, "class A { void F() { w } }");
}

TEST_F(EditorServicesTest, AnAcceptedStubRowIsDrawnFromItsNewText) {
  Open("class Base { virtual void Update(float dt) {} }\nclass Derived : Base\n{\n  |\n}");
  Type("Upd");
  auto* data = const_cast<AutocompleteData*>(language->CompletionData());
  const std::vector<std::string> rows = Rows();
  const auto row = size_t(std::find(rows.begin(), rows.end(), "Update (Create Override)") - rows.begin());
  // The displayed text is the row's text, a space and the detail, so an empty detail leaves the
  // space at the end.
  EXPECT_EQ(data->DisplayText(row), "Update (Create Override) ");
  // An empty detail greys nothing, and the range never passes the text.
  EXPECT_EQ(data->detailColourRanges.front().start, data->detailColourRanges.front().end);
  language->CompletionList()->Select(int64_t(row));
  Press(kKeyTab);
  // Accepting replaced the entry's text with the stub, and the drawn text must follow it instead
  // of keeping the one asked for earlier.
  EXPECT_EQ(data->DisplayText(row), data->entries[row].text + " ");
}

TEST_F(EditorServicesTest, DetailIsGreyUpToTheEndOfTheText) {
  Open(std::string(kBag) + "class A { void F() { Bag b = new Bag(); b|; } }");
  Type(".");
  auto* data = const_cast<AutocompleteData*>(language->CompletionData());
  const std::vector<std::string> rows = Rows();
  const auto row = size_t(std::find(rows.begin(), rows.end(), "count") - rows.begin());
  // Asked for before the ranges are read, as they describe this row: "count" and the space fill 0
  // to 5, so "int" is grey from 6 up to, not including, 9.
  EXPECT_EQ(data->DisplayText(row), "count int");
  EXPECT_EQ(data->detailColourRanges.front().start, 6u);
  EXPECT_EQ(data->detailColourRanges.front().end, 9u);
}

TEST(CompletionIcons, PicturesByUiScale) {
  EXPECT_STREQ(CompletionIconNames(1.0f)[kCompletionMethod], "autocompl/method.png");
  EXPECT_STREQ(CompletionIconNames(2.0f)[kCompletionInterface], "autocompl/interface.svg");
}

}  // namespace

namespace {

/// Random non-empty names of letters of both cases, digits, '_' and a two-byte letter, many of them
/// prefixes of others.
std::vector<std::string> RandomNames(uint32_t seed, size_t count) {
  // A small set of pieces with short names makes prefixes and duplicates frequent. The two-byte
  // letter brings in bytes above 0x7F, where signed and unsigned char comparisons differ.
  static const char* const kPieces[] = {"a", "B", "b", "z", "Z", "_", "0", "9", "\xC3\xA9", "m", "M"};
  std::mt19937 random(seed);
  std::vector<std::string> names;
  for (size_t n = 0; n < count; ++n) {
    std::string name;
    for (size_t length = 1 + random() % 5; length > 0; --length) name += kPieces[random() % std::size(kPieces)];
    names.push_back(name);
  }
  return names;
}

TEST(CompletionOrder, MatchesThePythonModel) {
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    const std::vector<std::string> names = RandomNames(seed, 300);
    CompletionRows rows;
    for (const std::string& name : names) rows.push_back(CompletionEntry{name, "", kCompletionLocal, {}, {}});
    SortCompletionRows(rows);
    const std::string input = testsupport::BinaryDir() + "/completion_order_" + std::to_string(seed) + ".txt";
    {
      // The inner block closes the file, so everything is written out before Python reads it.
      std::ofstream file(input, std::ios::binary);
      for (size_t n = 0; n < names.size(); ++n) file << (n ? "\n" : "") << names[n];
      // Ends the last name and adds an empty line between the unsorted and the sorted names. Names
      // are never empty, so that line cannot be mistaken for one.
      file << "\n\n";
      for (const CompletionEntry& row : rows) file << row.text << "\n";
    }
    const std::string command =
        "python3 " + testsupport::SourceDir() + "/tests/script/completion_order_model.py < " + input;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char verdict[512] = {};
    const size_t read = fread(verdict, 1, sizeof verdict - 1, pipe);
    pclose(pipe);
    std::remove(input.c_str());
    // If Python cannot be started, the output is empty and the comparison fails, so its exit
    // status is not needed.
    EXPECT_EQ(std::string(verdict, read), "ok\n") << "seed " << seed;
  }
}

TEST(CompletionOrder, UnderscoreAfterLettersDigitsBefore) {
  CompletionRows rows;
  for (const char* name : {"_x", "ab", "Z", "a", "9", "aB_", "abc"}) rows.push_back(CompletionEntry{name, "", 0, {}, {}});
  SortCompletionRows(rows);
  std::vector<std::string> texts;
  for (const CompletionEntry& row : rows) texts.push_back(row.text);
  EXPECT_EQ(texts[0], "9");
  EXPECT_EQ(texts[1], "a");
  EXPECT_EQ(texts.back(), "_x");
  // Z is next to last, after all the names starting with a and before "_x". By bytes it would come
  // before them.
  EXPECT_EQ(texts[5], "Z");
}

}  // namespace
