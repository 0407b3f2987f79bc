// The base lexer: the regular-expression predicate, the token list, strict scopes, and the
// interpolated-string state held safe against stray closings.
#include <gtest/gtest.h>

#include "script/frontend/scriptinput.h"
#include "script/grammar/OrvexLexer.h"

namespace {

// Opens the actions of the grammar to the tests.
class TProbeLexer : public OrvexLexer {
public:
  using OrvexLexer::OrvexLexer;
  using OrvexBaseLexer::CloseInterpolation;
  using OrvexBaseLexer::CloseString;
  using OrvexBaseLexer::IsVerbatim;
  using OrvexBaseLexer::OnBlockClose;
  using OrvexBaseLexer::OnBlockOpen;
  using OrvexBaseLexer::OpenString;
};

bool RegexAllowedAfter(const std::string& text) {
  TScriptInput input(text);
  OrvexLexer lexer(&input);
  lexer.removeErrorListeners();
  // Asked before the end-of-file token, which is a default-channel token too.
  for (;;) {
    bool allowed = lexer.RegexAllowed();
    if (lexer.nextToken()->getType() == antlr4::Token::EOF)
      return allowed;
  }
}

TEST(OrvexBaseLexer, RegexMayStartAnywhereButAfterAnOperand) {
  struct TCase {
    const char* before;
    bool allowed;
  };
  const TCase cases[] = {
      {"", true}, {"// only a comment\n/* and another */", true}, {"#!/usr/bin/orvex", true},
      {"=", true}, {"(", true}, {",", true}, {"return", true}, {"[", true}, {"]", true}, {"{", true},
      {"+", true}, {"\"${v | f}\"", true}, {"'a'", true},
      {"x", false}, {"(a)", false}, {"{}", false}, {"1", false}, {"0x1F", false}, {"1.5", false},
      {"0x1p3", false}, {"true", false}, {"false", false}, {"null", false}, {"i++", false},
      {"i--", false}, {"x // a comment after the name", false},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(RegexAllowedAfter(c.before), c.allowed) << c.before;
}

TEST(OrvexBaseLexer, AllTokensEndWithEndOfFileAndCarryTheirPositions) {
  TScriptInput input("a /* c */ b");
  OrvexLexer lexer(&input);
  auto tokens = lexer.getAllTokens();
  ASSERT_EQ(tokens.size(), 4u);
  for (size_t i = 0; i < tokens.size(); ++i)
    EXPECT_EQ(tokens[i]->getTokenIndex(), i);
  EXPECT_EQ(tokens.back()->getType(), antlr4::Token::EOF);
}

TEST(OrvexBaseLexer, StrictScopesInheritAndFallBackToTheDefault) {
  TScriptInput input("");
  OrvexLexer lexer(&input);
  EXPECT_FALSE(lexer.IsStrict());
  lexer.SetStrict(true);
  EXPECT_TRUE(lexer.IsDefaultStrict());
  lexer.PushStrictScope();
  EXPECT_TRUE(lexer.IsStrict());
  lexer.SetStrict(false);
  lexer.PushStrictScope();  // inherits the enclosing strict scope
  EXPECT_TRUE(lexer.IsStrict());
  lexer.PopStrictScope();
  lexer.PopStrictScope();
  EXPECT_TRUE(lexer.IsStrict());  // the flag of the scope left
  lexer.PopStrictScope();         // none left: the default
  EXPECT_FALSE(lexer.IsStrict());
}

TEST(OrvexBaseLexer, UseStrictMarksTheScopeOnlyInItsExactSpelling) {
  const std::pair<const char*, bool> cases[] = {
      {"\"use strict\"", true}, {"'use strict'", true}, {"\"use  strict\"", false}, {"use strict", false}};
  for (const auto& [text, strict] : cases) {
    TScriptInput input("");
    OrvexLexer lexer(&input);
    lexer.setText(text);
    lexer.CheckUseStrict();
    EXPECT_EQ(lexer.IsStrict(), strict) << text;
  }
  TScriptInput input("x");
  OrvexLexer lexer(&input);
  lexer.nextToken();
  lexer.setText("'use strict'");
  lexer.CheckUseStrict();  // not at the start, nor after '('
  EXPECT_FALSE(lexer.IsStrict());
}

// Closings with nothing open leave the state as it was instead of popping empty stacks.
TEST(OrvexBaseLexer, StrayClosingsLeaveTheStringStateIntact) {
  TScriptInput input("}");
  TProbeLexer lexer(&input);
  lexer.CloseString();
  lexer.CloseInterpolation();
  lexer.OnBlockOpen();
  EXPECT_FALSE(lexer.IsVerbatim());
  lexer.OpenString(true);
  lexer.CloseInterpolation();
  lexer.OnBlockClose();  // a string is open but no expression part: an ordinary '}'
  EXPECT_TRUE(lexer.IsVerbatim());
  lexer.CloseString();
  lexer.CloseString();
  EXPECT_FALSE(lexer.IsVerbatim());
  auto token = lexer.nextToken();
  EXPECT_EQ(token->getType(), OrvexLexer::BLOCK_CLOSE);
  EXPECT_EQ(token->getChannel(), antlr4::Token::DEFAULT_CHANNEL);
}

// A lexer given a new text (as ANTLR's TestRig does for each file) forgets the string the
// last one left open: its '}' would otherwise pop the mode stack empty.
TEST(OrvexBaseLexer, NewInputStartsWithNoStringOpen) {
  TScriptInput unterminated("x \"${a");
  OrvexLexer lexer(&unterminated);
  lexer.getAllTokens();
  TScriptInput next("/re/ }");
  lexer.setInputStream(&next);
  auto tokens = lexer.getAllTokens();
  ASSERT_EQ(tokens.size(), 3u);
  EXPECT_EQ(tokens[0]->getType(), OrvexLexer::REGEX);
  EXPECT_EQ(tokens[1]->getType(), OrvexLexer::BLOCK_CLOSE);
  EXPECT_EQ(tokens[1]->getChannel(), antlr4::Token::DEFAULT_CHANNEL);
}

}  // namespace
