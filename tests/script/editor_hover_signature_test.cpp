// The signature tooltip of calls and constructions, and the hover text with its scope marks.
#include "tests/script/editor_services_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

// Types into a parsed script and compares the signature tooltip, then hovers over words and
// compares the text and the scope marks. Each test begins with Open, which makes a new language
// service for its text, so no tooltip or parse carries over between cases. Tooltip tests go
// through typed characters, while hover tests ask GetHoverInfo directly by text offset.
struct SignatureCase {
  const char* name;
  const char* text;  ///< the caret at "|"
  const char* typed;
  const char* tooltip;
};

class SignatureTest : public EditorServicesTest, public testing::WithParamInterface<SignatureCase> {};

TEST_P(SignatureTest, TooltipText) {
  Open(GetParam().text);
  Type(GetParam().typed);
  EXPECT_EQ(TooltipText(), GetParam().tooltip);
}

// The texts already hold the closing parenthesis, so typing "(" completes the call. In
// CommaShowsTheCallAgain the call is there from the start, and the comma alone has to bring up its
// signature.
const SignatureCase kSignatureCases[] = {
    {"MethodWithoutItsReceiver", "class Bag { void Add(int value) {} }\nclass A { void F() { Bag b = new Bag(); b.Add|); } }",
     "(", "void Bag.Add(int value)"},
    {"EveryConstructorInOrder",
     "class P { P() {} P(int a) {} P(int a, string s) {} }\nclass A { void F() { P p = new P|); } }", "(",
     "P new P()\nP new P(int a)\nP new P(int a, string s)"},
    {"EveryOverloadWithoutACount",
     "class Bag { void Put(int a) {} void Put(string s) {} }\nclass A { void F() { Bag b = new Bag(); b.Put|); } }", "(",
     "void Bag.Put(string s)\nvoid Bag.Put(int a)"},  // the set's order: the last declared first
    {"CommaShowsTheCallAgain",
     "class Bag { int Mix(int a, float b) { return a; } }\nclass A { void F() { Bag b = new Bag(); b.Mix(1|); } }", ",",
     "int Bag.Mix(int a, float b)"},
    {"NoCallNoTooltip", "class A { void F() { int x = (|); } }", "(", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, SignatureTest, testing::ValuesIn(kSignatureCases),
                         [](const testing::TestParamInfo<SignatureCase>& info) { return std::string(info.param.name); });

TEST_F(EditorServicesTest, LeavingTheCallHidesTheTooltip) {
  Open("class Bag { void Add(int value) {} }\nclass A { void F() { Bag b = new Bag(); b.Add|); int after = 2; } }");
  Type("(");
  ASSERT_EQ(TooltipText(), "void Bag.Add(int value)");
  Type("1");
  EXPECT_EQ(TooltipText(), "void Bag.Add(int value)");
  // PlaceCaret writes the caret without sending an event, so UpdateCompletion is called by hand to
  // let the service notice the move.
  PlaceCaret(editor->text.find("after"));
  language->UpdateCompletion();
  EXPECT_EQ(TooltipText(), "");
  EXPECT_EQ(language->SignatureToken(), -1);
}

TEST_F(EditorServicesTest, ATooltipWhoseTokenIsGoneIsForgotten) {
  Open("class Bag { void Add(int value) {} }\nclass A { void F() { Bag b = new Bag(); b.Add|); } }");
  Type("(");
  ASSERT_NE(language->SignatureToken(), -1);
  // The remembered token index belongs to the parse dropped here. With the text emptied too,
  // UpdateCompletion must give up the index instead of looking it up.
  language->ClearParseState();
  editor->text = "";
  editor->RebuildLines();
  PlaceCaret(0);
  language->UpdateCompletion();
  EXPECT_EQ(TooltipText(), "");
  EXPECT_EQ(language->SignatureToken(), -1);
}

class HoverTest : public EditorServicesTest {
protected:
  /// The hover text at the n-th (from 0) occurrence of the word.
  std::string HoverAt(const std::string& word, int n = 0) {
    // The word must occur at least n + 1 times. Each search restarts one character after the last
    // match, so "x" with n = 2 in the first hover test gives offset 36.
    size_t at = editor->text.find(word);
    while (n-- > 0) at = editor->text.find(word, at + 1);
    hovered = int64_t(at);
    return language->GetHoverInfo(hovered);
  }
  /// "start end" of each scope mark.
  std::vector<std::string> ScopeMarks() const {
    std::vector<std::string> marks;
    for (const EditorIndicator& mark : editor->indicators)
      if (THeadlessScriptEditor::ColorName(mark.colour) == std::string("scope"))
        marks.push_back(std::to_string(mark.start) + " " + std::to_string(mark.end));
    return marks;
  }
  /// "position token" of the last hover.
  std::string Head() const { return std::to_string(hovered) + " " + std::to_string(language->TokenIndexContaining(hovered)); }

  int64_t hovered = 0;
};

TEST_F(HoverTest, LocalVariableMarksItsDeclarationAndUses) {
  Open("class A { void F() { int x = 1; x = x + 2; } }");
  const std::string text = HoverAt("x", 2);
  // Type names appear as the compiler's typeid spelling, the length followed by the name: 7 and
  // VarNode.
  EXPECT_EQ(text, Head() + " Var: int x 7VarNode -> int");
  // The two uses, then the declaration from its type to its initial value.
  EXPECT_EQ(ScopeMarks(), (std::vector<std::string>{"21 30", "32 33", "36 37"}));
  HoverAt("x", 1);
  EXPECT_EQ(ScopeMarks().size(), 3u);
  // The match begins at the blank before the declared x, offset 24, so this hovers over no token
  // and must also clear the earlier marks.
  EXPECT_EQ(HoverAt(" x "), "");
  EXPECT_TRUE(ScopeMarks().empty());
}

TEST_F(HoverTest, ParameterTypeMemberAndNothing) {
  Open("class Bag { int count; }\nclass A { int F(int arg, Bag b) { return arg + b.count; } }");
  const struct {
    const char* word;
    int occurrence;
    const char* text;
  } cases[] = {{"arg", 1, " Arg: int arg 7VarNode -> int"},
               {"count", 1, " 10StringNode -> int"},
               {"Bag", 1, " Type: Bag 11FunctionDef"},
               {"class", 0, " 8ClassDef"}};
  for (const auto& c : cases) {
    const std::string text = HoverAt(c.word, c.occurrence);
    EXPECT_EQ(text, Head() + c.text) << c.word;
  }
}

TEST_F(HoverTest, DescriptionsAreTheCompilersTypeNames) {
  Open("class Bag { string name; }\nclass A { string F(Bag b) { return b.name + \"s\"; } }");
  std::string names;
  for (const std::string& word : {std::string("b.name"), std::string("name +"), std::string("\"s\"")}) {
    const std::string text = HoverAt(word);
    // The search starts behind Head(), whose position and token index are digits too. The next
    // digit is then the length in front of the type name, as no script name here contains one.
    const size_t start = text.find_first_of("0123456789", Head().size());
    names += text.substr(start, text.find(' ', start) - start) + "\n";
  }
  EXPECT_EQ(names, "7VarNode\n10StringNode\n10StringNode\n");
  // The doubled backslashes leave \n for the shell's printf to expand. Without -t, c++filt would
  // leave bare type names as they are.
  const std::string command = "printf '7VarNode\\n9IndexNode\\n10StringNode\\n' | c++filt -t";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string demangled;
  char buffer[256];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) demangled.append(buffer, n);
  // popen succeeds even if c++filt cannot be run; the exit status read here shows that.
  ASSERT_EQ(pclose(pipe), 0);
  EXPECT_EQ(demangled, "VarNode\nIndexNode\nStringNode\n");
}

}  // namespace
