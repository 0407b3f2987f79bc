// The generated lexer against its vocabulary, its golden dumps and its name tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "script/frontend/scriptinput.h"
#include "script/frontend/tokendump.h"
#include "script/grammar/OrvexLexer.h"
#include "tests/support/test_paths.h"

namespace {

// Compares the generated lexer with a vocabulary typed by hand, with golden files and with
// decoding results written out in the tests. Dump joins tokens and recognition errors into one
// string, so a single comparison covers both. ReadFile opens files in binary mode, so line ends
// count, and gives an empty string for a file it cannot open, which then shows up as a mismatch
// against any text that is not empty.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Errors follow the tokens, one per line with the prefix "error: ", and a golden file has to use
// the same layout.
std::string Dump(std::string_view text) {
  std::vector<std::string> errors;
  std::string dump = DumpTokens(text, &errors);
  for (const std::string& error : errors)
    dump += "error: " + error + "\n";
  return dump;
}

// Initialized before main runs, so SourceDir has to work without any test set-up.
const std::filesystem::path kTestDir = std::filesystem::path(testsupport::SourceDir()) / "tests/script";

// The vocabulary, typed from the language's definition: type, symbolic name, literal.
struct TVocabularyEntry {
  // Types run from 1 to 117 without a gap, and a type is also the index into the lexer's token
  // names.
  int type;
  const char* symbolic;
  // Null when the token has no fixed spelling in the vocabulary; its symbolic name is then
  // displayed instead.
  const char* literal;
};
// Kept by hand apart from the grammar, so that an unintended renumbering is noticed. A token added
// in the middle shifts the types after it, and the rows here, the maximum checked below and the
// golden files must follow.
constexpr TVocabularyEntry kVocabulary[] = {
    {1, "REGEX", nullptr}, {2, "T0", "^"}, {3, "T1", "~"}, {4, "T2", "%"}, {5, "T3", ";"}, {6, "T4", "&"},
    {7, "T5", "|"}, {8, "TAM", "%="}, {9, "TASL", "<<="}, {10, "TASR", ">>="}, {11, "TABA", "&="},
    {12, "TABO", "|="}, {13, "TAP", "^="}, {14, "T7", "<<"}, {15, "T11", "||"}, {16, "T12", "&&"},
    {17, "T13", "??"}, {18, "T14", "?"}, {19, "TQIndex", "?."}, {20, "T15", "!="}, {21, "T16", "=="},
    {22, "T17", "=>"}, {23, "T18", "<="}, {24, "T19", ">="}, {25, "T20", "<"}, {26, "T21", ">"},
    {27, "T22", "/"}, {28, "T23", "-"}, {29, "T24", "--"}, {30, "T25", "+"}, {31, "T26", "++"},
    {32, "T27", "*"}, {33, "T28", "!"}, {34, "T29", "#"}, {35, "T30", "+="}, {36, "T31", "-="},
    {37, "T32", "/="}, {38, "T33", "*="}, {39, "T34", "="}, {40, "T35", ":"}, {41, "T36", ","},
    {42, "T37", "."}, {43, "T38", "["}, {44, "T39", "]"}, {45, "T40", "try"}, {46, "T41", "catch"},
    {47, "T42", "is"}, {48, "TAS", "as"}, {49, "T43", "break"}, {50, "TCONT", "continue"},
    {51, "T44", "while"}, {52, "T45", "repeat"}, {53, "T46", "until"}, {54, "T47", "if"},
    {55, "T48", "else"}, {56, "T50", "for"}, {57, "T51", "function"}, {58, "T52", "null"},
    {59, "T53", "false"}, {60, "T54", "true"}, {61, "T55", "in"}, {62, "T56", "return"},
    {63, "TENUM", "enum"}, {64, "TCLASS", "class"}, {65, "TSTRUCT", "struct"},
    {66, "TINTERFACE", "interface"}, {67, "TOVERRIDE", "override"}, {68, "TUNOWNED", "unowned"},
    {69, "TWEAK", "weak"}, {70, "TVIRTUAL", "virtual"}, {71, "TEXT", "extension"},
    {72, "TOUTLET", "outlet"}, {73, "TDO", "do"}, {74, "TVAR", "var"}, {75, "TRANGE", "..."},
    {76, "TRANGEL", "..<"}, {77, "TRANGER", "..>"}, {78, "TNEW", "new"}, {79, "TSWITCH", "switch"},
    {80, "TCASE", "case"}, {81, "TDEFAULT", "default"}, {82, "TGET", "get"}, {83, "TSET", "set"},
    {84, "TREF", "ref"}, {85, "TSTATIC", "static"}, {86, "TARR", "[]"}, {87, "TYIELD", "yield"},
    {88, "TSEALED", "sealed"}, {89, "EXP_OPEN", "("}, {90, "BLOCK_OPEN", "{"}, {91, "EXP_CLOSE", ")"},
    {92, "BLOCK_CLOSE", "}"}, {93, "NAME", nullptr}, {94, "INT", nullptr}, {95, "HEX", nullptr},
    {96, "FLOAT", nullptr}, {97, "HEX_FLOAT", nullptr}, {98, "WS", nullptr}, {99, "SHEBANG", nullptr},
    {100, "COMMENT", nullptr}, {101, "LINE_COMMENT", nullptr},
    {102, "INTERPOLATED_REGULAR_WSTRING_START", nullptr}, {103, "INTERPOLATED_VERBATIM_WSTRING_START", nullptr},
    {104, "INTERPOLATED_REGULAR_STRING_START", nullptr}, {105, "INTERPOLATED_VERBATIM_STRING_START", nullptr},
    {106, "ONECHAR_STRING", nullptr}, {107, "OPEN_BRACE_INSIDE", nullptr}, {108, "SIMPLE_NAME", nullptr},
    {109, "DOUBLE_DOLLAR", "$$"}, {110, "REGULAR_CHAR_INSIDE", nullptr},
    {111, "VERBATIM_DOUBLE_QUOTE_INSIDE", nullptr}, {112, "DOUBLE_QUOTE_INSIDE", nullptr},
    {113, "REGULAR_STRING_INSIDE", nullptr}, {114, "VERBATIM_INSIDE_STRING", nullptr},
    {115, "CLOSE_BRACE_INSIDE", nullptr}, {116, "FORMAT_STRING", nullptr},
    {117, "DOUBLE_CURLY_CLOSE_INSIDE", "}}"},
};

// A row gives one or two lines of the generated file: {2, "T0", "^"} expects T0=2 and '^'=2, while
// REGEX without a literal expects just REGEX=1. Sets are compared, so the order of lines does not
// matter, but a missing or extra line fails.
TEST(OrvexLexerVocabulary, GeneratedTokensFileEqualsTheTypedTable) {
  std::set<std::string> expected;
  for (const TVocabularyEntry& entry : kVocabulary) {
    expected.insert(std::string(entry.symbolic) + "=" + std::to_string(entry.type));
    if (entry.literal)
      expected.insert("'" + std::string(entry.literal) + "'=" + std::to_string(entry.type));
  }
  // This file comes from the build directory, not the source tree; if it is absent, the set stays
  // empty and the comparison fails.
  std::istringstream file(ReadFile(std::filesystem::path(testsupport::BinaryDir()) / "script/grammar/OrvexLexer.tokens"));
  std::set<std::string> generated;
  for (std::string line; std::getline(file, line);)
    generated.insert(line);
  EXPECT_EQ(generated, expected);
}

TEST(OrvexLexerVocabulary, VocabularyNamesEveryTypeAsTheTableDoes) {
  TScriptInput input("");
  OrvexLexer lexer(&input);
  const antlr4::dfa::Vocabulary& vocabulary = lexer.getVocabulary();
  EXPECT_EQ(vocabulary.getMaxTokenType(), 117u);
  for (const TVocabularyEntry& entry : kVocabulary) {
    EXPECT_EQ(vocabulary.getSymbolicName(entry.type), entry.symbolic);
    // Literals are displayed in single quotes, so type 2 shows as '^' and type 1 as REGEX.
    std::string display = entry.literal ? "'" + std::string(entry.literal) + "'" : entry.symbolic;
    EXPECT_EQ(lexer.getTokenNames()[entry.type], display) << entry.type;
  }
  // Index 0 is not a token type; its placeholder is what lets the names be indexed by type without
  // an offset.
  EXPECT_EQ(lexer.getTokenNames()[0], "<INVALID>");
  EXPECT_EQ(lexer.getGrammarFileName(), "OrvexLexer.g4");
}

TEST(OrvexLexerTables, NameTablesEqualTheirGoldenFile) {
  EXPECT_EQ(DumpLexerTables(), ReadFile(kTestDir / "golden/lexer_tables.txt"));
}

// Building the lexer deserializes its state machine, and these sizes show that it was read whole.
// They follow from the grammar, so adding a rule, mode or lexer action changes them.
TEST(OrvexLexerTables, RuntimeReadsBackTheSerializedMachine) {
  TScriptInput input("");
  OrvexLexer lexer(&input);
  const antlr4::atn::ATN& atn = lexer.getATN();
  EXPECT_EQ(atn.ruleToStartState.size(), 129u);
  // The default mode is 0, which leaves 1 and 2 for the two interpolation modes checked below.
  EXPECT_EQ(atn.modeToStartState.size(), 3u);
  EXPECT_EQ(atn.getNumberOfDecisions(), 47u);
  EXPECT_EQ(atn.lexerActions.size(), 16u);
  EXPECT_EQ(OrvexLexer::INTERPOLATION_STRING, 1);
  EXPECT_EQ(OrvexLexer::INTERPOLATION_FORMAT, 2);
}

// Every case beside its golden dump: the language's lexing examples, the regular-expression
// cases and bad input, whose recognition errors follow the tokens.
TEST(OrvexLexerGolden, EveryCaseLexesAsItsGoldenDump) {
  int cases = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kTestDir / "lexer_cases")) {
    // The golden dumps lie in the same directory and are passed over here; a case x.ox is compared
    // with x.tokens.
    if (entry.path().extension() != ".ox")
      continue;
    std::filesystem::path golden = entry.path();
    golden.replace_extension(".tokens");
    EXPECT_EQ(Dump(ReadFile(entry.path())), ReadFile(golden)) << entry.path().filename();
    ++cases;
  }
  // Without this the test would pass on a directory that holds no cases.
  EXPECT_GT(cases, 0);
}

// The lead byte alone decides how many bytes are taken, and a bad sequence becomes one U+FFFD
// however long it is. 0xF4 takes four bytes and yields one replacement, whereas 0xF5 cannot begin
// a sequence and takes only itself, so the a and b after it survive.
TEST(OrvexLexerInput, BadBytesReadAsOneReplacementEachByTheirLeadByte) {
  struct TCase {
    const char* bytes;
    std::u32string expected;
  };
  // Some literals are split because a hex escape takes every hex digit that follows: "\x80b" would
  // be read as a single escape.
  const TCase cases[] = {
      {"a\xC3\xA9z", U"a\u00E9z"},
      {"\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u20AC\U0001F600"},
      {"\xFF", U"\uFFFD"},
      {"a\x80" "b", U"a\uFFFDb"},
      {"\xC3" "A", U"\uFFFD"},                  // the lead byte claims the next byte too
      {"x\xE2\x82", U"x\uFFFD"},                // a cut final sequence
      {"\xC0\xAF", U"\uFFFD"},                  // overlong
      {"\xED\xA0\x80", U"\uFFFD"},              // a surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD"},          // past U+10FFFF
      {"\xF5" "ab", U"\uFFFDab"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(DecodeScriptText(c.bytes), c.expected) << c.bytes;
}

// The runtime's own stream throws on a stray byte; the script input lexes it as one error.
TEST(OrvexLexerInput, InvalidBytesNeverReachTheRuntimeDecoder) {
  EXPECT_THROW(antlr4::ANTLRInputStream("\xFF"), std::range_error);
  std::vector<std::string> errors;
  // 0xC3 claims the blank after it: "a", " ", U+FFFD, U+FFFD, "b", " ", U+FFFD.
  std::string dump = DumpTokens("a \xFF\xC3 b \xE2\x82", &errors);
  // Positions count decoded characters, not bytes: b is byte 5 of the input but character 4,
  // because 0xC3 and the blank after it became one. The nine bytes give seven characters, so EOF
  // starts at 7 and, being empty, ends at 6.
  EXPECT_EQ(dump,
            "[@0,0:0='a',<NAME>,1:0]\n"
            "[@1,4:4='b',<NAME>,1:4]\n"
            "[@2,7:6='<EOF>',<EOF>,1:7]\n");
  // One error for each of the three replacement characters.
  EXPECT_EQ(errors.size(), 3u);
}

}  // namespace
