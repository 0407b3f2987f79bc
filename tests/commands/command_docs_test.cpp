// The HTML call line of a syntax, checked by bytes and by xmllint.
#include "commands/command_syntax.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <iterator>
#include <span>
#include <utility>

#include "base/file.h"
#include "commands/command_docs.h"
#include "commands/command_registry.h"
#include "tests/commands/commands_fixture.h"
#include "tests/commands/test_commands.h"
#include "tests/support/log_capture.h"

namespace {

// Writes the call line to a file named after the command and returns its bytes. The file stays in
// the directory, where the xmllint test picks it up by the same name.
std::string Html(const TCommandSyntax& syntax, const char* name, const testsupport::TempDir& dir) {
  const std::string path = dir.File(std::string(name) + ".html");
  wxFile file;
  // EXPECT and not ASSERT, since ASSERT returns without a value and this function has to return a
  // string.
  EXPECT_TRUE(file.Open(FromUTF8(path), L"wb"));
  syntax.FormatHtml(FromUTF8(name), file);
  file.Close();
  return testsupport::ReadFileBytes(path);
}

TEST(CommandDocs, GetTimesLineIsExact) {
  commandstest::CommandsFixture binding;
  TCommandSyntax* syntax = nullptr;
  ASSERT_TRUE(CommandRegistry().Find("getTime", &syntax));
  testsupport::TempDir dir;
  // The bytes are compared raw, so the mixed line ends are part of the result: LF inside the flags
  // and after the closing tag, then CRLF.
  EXPECT_EQ(Html(*syntax, "getTime", dir),
            "<pre class=\"command-syntax\">getTime({flags=1, \n    reset = true|false})</pre>\n\r\n");
  ASSERT_TRUE(CommandRegistry().Find("getObject", &syntax));
  EXPECT_EQ(Html(*syntax, "getObject", dir),
            "<pre class=\"command-syntax\">getObject(path_or_tuple [, logWarning])</pre>\n\r\n");
}

TEST(CommandDocs, ArgumentsShowWhenDocumentedAndFlagsByTheirValueSyntax) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, because the lambdas below capture nothing.
    void (*define)(TCommandSyntax&);
    const char* line;
  };
  const Case cases[] = {
      {"bare", [](TCommandSyntax&) {}, "bare()"},
      {"optional",
       [](TCommandSyntax& s) {
         s.AddArgument(cvInt, false);
         // DocumentArgument takes no index; it is called right after the AddArgument it describes.
         s.DocumentArgument(L"a", L"");
         s.AddArgument(cvInt, false);
         s.DocumentArgument(L"b", L"");
       },
       "optional( [a, b])"},
      {"undocumented",
       [](TCommandSyntax& s) {
         s.AddArgument(cvInt, true);
         s.DocumentArgument(L"a", L"");
         // This argument gets no documentation, so it is part of the syntax but missing from the
         // line.
         s.AddArgument(cvInt, false);
       },
       "undocumented(a)"},
      {"flagged",
       [](TCommandSyntax& s) {
         s.AddArgument(cvString, true);
         s.DocumentArgument(L"path", L"");
         // This flag has no value text of its own, so the line shows the form of its kind,
         // {x=int,y=int}. The volume flag is documented as 0..100, and that is shown in place of
         // its kind.
         s.AddFlag(L"p", L"point", cvPoint, false);
         s.AddFlag(L"v", L"volume", cvInt, false);
         s.DocumentFlag(L"v", L"", L"0..100", L"");
       },
       "flagged(path, {flags=1, \n    point = {x=int,y=int}, \n    volume = 0..100})"},
  };
  testsupport::TempDir dir;
  for (const Case& c : cases) {
    // A new syntax for each case, or the arguments would pile up from one case to the next.
    TCommandSyntax syntax;
    c.define(syntax);
    EXPECT_EQ(Html(syntax, c.name, dir), std::string("<pre class=\"command-syntax\">") + c.line + "</pre>\n\r\n");
  }
}

// The row named is the one taken, its arguments are added in order with their kinds, and a
// row without a version leaves the syntax's own.
TEST(CommandDocs, ARowDefinesItsCommandsSyntax) {
  // The row wanted comes second, and the first one has a version and a description of its own, so
  // taking the wrong row would show in both.
  const TCommandDoc rows[] = {
      {.name = L"other", .version = L"1.0", .description = L"not this one"},
      {.name = L"move",
       .description = L"Moves.",
       .description2 = L"Walks there.",
       .arguments = {{cvPoint, true, L"to", L"where"}, {cvInt, false, L"speed", L""}},
       .flags = {{L"w", L"wait", cvBool, false, L"waits"}},
       .returnValues = {{L"done", L"true when moved"}},
       .examples = {{L"", L"move({x=1,y=2})"}}},
  };
  TCommandSyntax syntax;
  // Kept from before the call, because the row for move names no version and must not change it.
  const TString version = syntax.version;
  DefineDocumentedSyntax(syntax, rows, L"move", L"group");
  EXPECT_EQ(syntax.version, version);
  EXPECT_EQ(syntax.description, L"Moves.");
  EXPECT_EQ(syntax.description2, L"Walks there.");
  ASSERT_EQ(syntax.GetArgumentCount(), 2);
  EXPECT_EQ(syntax.GetArgumentKind(0), cvPoint);
  EXPECT_EQ(syntax.GetArgumentKind(1), cvInt);
  // Only the first of the two arguments is marked as mandatory.
  EXPECT_EQ(syntax.GetMandatoryCount(), 1);
  ASSERT_NE(syntax.FindShortFlag(L"w"), nullptr);
  EXPECT_EQ(syntax.FindShortFlag(L"w")->description, L"waits");
  EXPECT_EQ(syntax.ReturnValues(), (TCommandDocs{{L"done", L"true when moved"}}));
  EXPECT_EQ(syntax.Examples(), (TCommandDocs{{L"", L"move({x=1,y=2})"}}));
  testsupport::TempDir dir;
  EXPECT_EQ(Html(syntax, "move", dir),
            "<pre class=\"command-syntax\">move(to [, speed], {flags=1, \n    wait = true|false})</pre>\n\r\n");
}

// The head's terminator goes and the tail's stays: nothing lost, nothing doubled.
TEST(CommandDocs, JoinedTextsAreTheHeadThenTheTail) {
  constexpr TJoinedDocText joined{L"The type:", L" music."};
  EXPECT_EQ(TString(joined.text), L"The type: music.");
  // The size shows what the text alone might not, a terminator too many: 10 and 8 characters with
  // their terminators make 17 once the head's is dropped.
  EXPECT_EQ(std::size(joined.text), std::size(L"The type: music."));
}

TEST(CommandDocs, ANameWithoutARowIsAnErrorAndDefinesNothing) {
  const TCommandDoc rows[] = {{.name = L"move", .description = L"Moves.", .arguments = {{cvInt, true, L"a", L""}}}};
  // The capture has to exist before the call whose message it is to catch.
  testsupport::TLogCapture log;
  TCommandSyntax syntax;
  DefineDocumentedSyntax(syntax, rows, L"jump", L"group");
  EXPECT_EQ(syntax.GetArgumentCount(), 0);
  EXPECT_EQ(syntax.description, L"");
  EXPECT_NE(log.Bytes().find("No documentation row for the command jump."), std::string::npos);
}

std::span<const TCommandDoc> MoveRows() {
  // Static, because the span returned only points to the rows and they must outlive the call. The
  // row for move is the second, so it has to be found by name and not by position.
  static const TCommandDoc rows[] = {{.name = L"jump", .description = L"Jumps."},
                                     {.name = L"move", .description = L"Moves."}};
  return rows;
}

std::span<const TCommandDoc> TurnRows() {
  static const TCommandDoc rows[] = {{.name = L"turn", .description = L"Turns."}};
  return rows;
}

int NoResults(lua_State*) { return 0; }

// Each command is bound as a global and its syntax is the row of its name in its own table.
TEST(CommandDocs, DocumentedCommandsAreBoundWithTheirRows) {
  commandstest::CommandsFixture binding;
  // Each entry carries the function that supplies its rows, so the two commands can draw on
  // different tables.
  const TDocumentedCommand commands[] = {{"move", NoResults, MoveRows}, {"turn", NoResults, TurnRows}};
  RegisterDocumentedCommands(binding.L, commands, L"group");
  for (const auto& [name, description] : {std::pair{"move", L"Moves."}, std::pair{"turn", L"Turns."}}) {
    // lua_getglobal pushes the value and returns its type. The pop below it keeps the Lua stack
    // level over the loop.
    EXPECT_EQ(lua_getglobal(binding.L, name), LUA_TFUNCTION) << name;
    lua_pop(binding.L, 1);
    TCommandSyntax* syntax = nullptr;
    ASSERT_TRUE(CommandRegistry().Find(name, &syntax)) << name;
    EXPECT_EQ(syntax->description, description) << name;
  }
}

TEST(CommandDocs, EveryRegisteredSyntaxIsValidHtml) {
  commandstest::CommandsFixture binding;
  commandstest::RegisterTestCommands(binding.L);
  testsupport::TempDir dir;
  const std::vector<std::string> names = CommandRegistry().Names();
  // Without this check an empty registry would pass, as the loop would have nothing to look at.
  ASSERT_GE(names.size(), 2u);
  for (const std::string& name : names) {
    TCommandSyntax* syntax = nullptr;
    ASSERT_TRUE(CommandRegistry().Find(name.c_str(), &syntax));
    // Called for the file it writes; the bytes returned aren't needed here.
    Html(*syntax, name.c_str(), dir);
    // Error output is joined to the normal output, so a message from xmllint fails the test even
    // when the exit code is 0.
    const testsupport::CommandResult lint =
        testsupport::RunCommand("xmllint --html --noout '" + dir.File(name + ".html") + "' 2>&1");
    EXPECT_EQ(lint.exitCode, 0) << name;
    EXPECT_EQ(lint.output, "") << name;
  }
}

}  // namespace
