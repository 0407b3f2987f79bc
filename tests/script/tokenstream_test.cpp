// The token stream beside the runtime's CommonTokenStream over the same tokens: equal on every
// row but the stated ones, where index 0 counts as a boundary.
#include <gtest/gtest.h>

#include <CommonTokenStream.h>
#include <Exceptions.h>

#include <sstream>

#include "script/frontend/scriptinput.h"
#include "script/frontend/tokenstream.h"
#include "script/grammar/OrvexLexer.h"

namespace {

// RunScript is one template for both streams, so this class gives the runtime's stream the
// interface the script needs: LB, protected in the runtime, becomes public, and the two-index get
// is reachable as getRange.
class TOpenCommonTokenStream : public antlr4::CommonTokenStream {
public:
  using antlr4::CommonTokenStream::CommonTokenStream;
  using antlr4::CommonTokenStream::LB;
  std::vector<antlr4::Token*> getRange(size_t start, size_t stop) { return get(start, stop); }
};

// Tokens are described by index and type, not by address: the two streams hold different token
// objects from separate lexers, so only such text can be compared.
std::string Describe(antlr4::Token* token) {
  if (!token)
    return "null";
  return "#" + std::to_string(token->getTokenIndex()) + ":" + std::to_string(token->getType());
}

std::string Describe(const std::vector<antlr4::Token*>& tokens) {
  std::string out = "[";
  // The separator test looks for more than the opening bracket, so the first token gets no space
  // before it and an empty list reads "[]".
  for (antlr4::Token* token : tokens)
    out += (out.size() > 1 ? " " : "") + Describe(token);
  return out + "]";
}

// Runs a script of operations ("seek:3 consume LT:1 text:0:4 ...") and reports each result.
template <class TStream>
std::string RunScript(TStream& stream, const std::string& script) {
  std::istringstream words(script);
  std::string out;
  // Each word acts on the position the words before it left, so the order within a script matters
  // and one wrong step can change the later results too.
  for (std::string word; words >> word;) {
    std::vector<std::string> parts;
    std::istringstream fields(word);
    for (std::string field; std::getline(fields, field, ':');)
      parts.push_back(field);
    // Field 0 is the operation, so arguments count from 1. They are signed for rows such as LT:-2
    // and text:-1:3, and a missing field throws from at() instead of reading past the end.
    auto arg = [&](size_t i) { return std::stol(parts.at(i)); };
    const std::string& op = parts[0];
    std::string result;
    // The index is read back because a seek may land further on: in kComments, seek:6 hits a
    // comment and ends at 7, the next visible token.
    if (op == "seek")
      stream.seek(arg(1)), result = std::to_string(stream.index());
    else if (op == "consume") {
      // Consuming at EOF throws, as the empty text does at once. Turning that into a result lets
      // the script go on and compares the message as well.
      try {
        stream.consume();
        result = std::to_string(stream.index());
      } catch (const antlr4::IllegalStateException& e) {
        result = std::string("throw ") + e.what();
      }
    } else if (op == "LT")
      result = Describe(stream.LT(arg(1)));
    else if (op == "LA")
      result = std::to_string(ssize_t(stream.LA(arg(1))));
    else if (op == "LB")
      result = Describe(stream.LB(arg(1)));
    else if (op == "text")
      result = "'" + stream.getText(antlr4::misc::Interval(ssize_t(arg(1)), ssize_t(arg(2)))) + "'";
    else if (op == "all")
      result = "'" + stream.getText() + "'";
    else if (op == "right")
      result = Describe(stream.getHiddenTokensToRight(arg(1)));
    else if (op == "left")
      result = Describe(stream.getHiddenTokensToLeft(arg(1)));
    else if (op == "tokens")
      result = Describe(stream.getTokens(arg(1), arg(2), size_t(arg(3))));
    else if (op == "range")
      result = Describe(stream.getRange(arg(1), arg(2)));
    else
      ADD_FAILURE() << "unknown operation " << op;
    // Every result ends in a space, the last one included, so a literal in TRow::ours must end in
    // one too.
    out += word + "=" + result + " ";
  }
  return out;
}

struct TRow {
  const char* text;
  const char* script;
  const char* ours;  // null: the same as the runtime's stream
};

// Token indexes: 0 COMMENT, 1 LINE_COMMENT, 2 x, 3 '=', 4 1, 5 ';', 6 COMMENT, 7 y, 8 LINE_COMMENT, 9 EOF.
constexpr const char* kComments = "/* a */ // b\nx = 1; /* c */ y // d\n";
// 0 string start, 1 '${' hidden, 2 x, 3 '}' hidden, 4 closing quote, 5 z, 6 EOF.
constexpr const char* kString = "\"${x}\" z";

// In the last row left:2 yields token 1 but not token 0, and left:1 yields nothing although token
// 0 is a comment.
const TRow kRows[] = {
    {kComments, "LT:1 LT:2 LT:3 LA:1 LA:3", nullptr},
    {kComments, "consume LT:1 LB:1 consume consume consume LT:1 LB:1 LB:3 LT:-2", nullptr},
    {kComments, "seek:6 LT:1 LT:2 LT:3 seek:8 LT:1 consume", nullptr},
    {kComments, "seek:40 LT:1 LA:1 consume", nullptr},
    {kComments, "text:0:9 text:2:5 text:4:40 text:-1:3 text:7:7 all", nullptr},
    {kComments, "right:2 right:5 right:7 right:8 right:9", nullptr},
    {kComments, "left:7 left:4 left:9", nullptr},
    {kComments, "tokens:0:9:100 tokens:2:9:93 range:0:40 range:3:5", nullptr},
    {kString, "LT:1 LT:2 LT:3 LT:4 seek:1 seek:3 consume LB:1 LB:2", nullptr},
    {kString, "right:0 right:2 left:4 left:5 tokens:0:6:107", nullptr},
    {"a b c", "LB:1 seek:1 LB:1 LB:2 seek:2 LT:-2", nullptr},
    {"", "LT:1 LA:1 LB:1 consume text:0:0", nullptr},
    // The first real token after leading comments: the runtime counts them to its left.
    {kComments, "left:2 left:1",
     "left:2=[#1:101] left:1=[] "},
};

TEST(TTokenStream, MatchesCommonTokenStreamButAtTheIndexZeroBoundary) {
  for (const TRow& row : kRows) {
    TScriptInput input(row.text);
    OrvexLexer lexer(&input);
    TTokenStream::TokenList tokens = lexer.getAllTokens();
    TTokenStream ours(&lexer, tokens);

    // A lexer uses up its input, so the runtime's stream needs an input and a lexer of its own.
    TScriptInput runtimeInput(row.text);
    OrvexLexer runtimeLexer(&runtimeInput);
    TOpenCommonTokenStream runtime(&runtimeLexer);
    // The runtime's stream fetches tokens lazily; fill loads them all first, so that range and
    // type queries see the whole text. The seek then settles it on the first visible token, index
    // 2 in kComments.
    runtime.fill();
    runtime.seek(0);

    std::string expected = RunScript(runtime, row.script);
    std::string got = RunScript(ours, row.script);
    if (row.ours) {
      // A stated difference has to stay real: once both streams agree, the row fails here and its
      // ours entry should go back to null.
      EXPECT_NE(got, expected) << row.script << " no longer differs from the runtime";
      expected = row.ours;
    }
    EXPECT_EQ(got, expected) << row.text << " / " << row.script;
  }
}

TEST(TTokenStream, PlainOperationsOfTheStream) {
  TScriptInput input("// lead\na b");
  OrvexLexer lexer(&input);
  TTokenStream::TokenList tokens = lexer.getAllTokens();
  TTokenStream stream(&lexer, tokens);
  EXPECT_EQ(stream.index(), 1u);  // past the leading comment
  EXPECT_EQ(stream.size(), 4u);
  EXPECT_EQ(stream.mark(), 0);
  EXPECT_EQ(stream.getSourceName(), "");
  EXPECT_EQ(stream.getTokenSource(), &lexer);
  EXPECT_EQ(stream.getTokens().size(), 4u);
  EXPECT_EQ(stream.getTokens(1, 2).size(), 2u);
  // The tokens are 0 comment, 1 a, 2 b and 3 EOF. The blank between the names belongs to no token,
  // so the joined text lacks it. The list is still read here after the stream was built from it,
  // so the stream must leave its pointers in place.
  EXPECT_EQ(stream.getText(tokens[1].get(), tokens[2].get()), "ab");
  EXPECT_EQ(stream.getText(nullptr, tokens[2].get()), "");
  EXPECT_THROW(stream.get(4), std::out_of_range);
  EXPECT_EQ(stream.getTokens(0, 99, size_t(OrvexLexer::NAME)).size(), 2u);  // stops at the array's end
  stream.consume();
  // From index 2, reset returns to the first visible token, not to index 0, where the comment is.
  stream.reset();
  EXPECT_EQ(stream.index(), 1u);
}

}  // namespace
