// Defining syntaxes, and the orders their hash maps show in messages, against a Python model.
#include "commands/command_syntax.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <sstream>

#include "commands/command_registry.h"
#include "tests/lua/lua_fixture.h"
#include "tests/support/test_paths.h"

namespace {

using luatest::Logged;

// What tests/commands/hash_order.py says a map of that many buckets visits, in order.
std::vector<std::string> ModelOrder(int buckets, const char* form, const std::vector<std::string>& names) {
  std::string line = std::string(testsupport::DebianPython()) + " " + testsupport::SourceDir() + "/tests/commands/hash_order.py " +
                     std::to_string(buckets) + " " + form;
  for (const std::string& name : names) line += " '" + name + "'";
  const testsupport::CommandResult result = testsupport::RunCommand(line);
  EXPECT_EQ(result.exitCode, 0);
  std::istringstream in(result.output);
  std::vector<std::string> order;
  for (std::string name; std::getline(in, name);) order.push_back(name);
  return order;
}

// The text after the log line's time stamp.
std::string LineText(const std::string& line) {
  // Cuts at the first ": " only, so a later one, as in " Flag: r", stays in the text. A line
  // without one comes back whole.
  const size_t at = line.find(": ");
  return at == std::string::npos ? line : line.substr(at + 2);
}

// The cases also fix the order of the checks: "rese" with the taken name "reset", and the taken
// "r" with "res", both get the length message, so lengths are tested before clashes. "abc" with
// "abcd" sits exactly on both limits and is accepted.
TEST(CommandSyntax, AddFlagRefusesBadAndTakenNamesAndLeavesTheSyntaxAlone) {
  struct Case {
    const wchar_t* shortName;
    const wchar_t* longName;
    bool added;
    const char* message;
  };
  const Case cases[] = {
      {L"", L"reset", false, "You must specify both short and long name for the flag."},
      {L"r", L"", false, "You must specify both short and long name for the flag."},
      {L"rese", L"reset", false, "Der Kurzname darf max. 3 Zeichen, der Langname muss mind. 4 Zeichen lang sein."},
      {L"r", L"res", false, "Der Kurzname darf max. 3 Zeichen, der Langname muss mind. 4 Zeichen lang sein."},
      {L"r", L"restart", false, "The flag \"restart\" already exists."},  // short name taken
      {L"rs", L"reset", false, "The flag \"reset\" already exists."},     // long name taken
      {L"abc", L"abcd", true, nullptr},
  };
  for (const Case& c : cases) {
    testsupport::TLogCapture log;
    TCommandSyntax syntax;
    ASSERT_TRUE(syntax.AddFlag(L"r", L"reset", cvBool, false));
    EXPECT_EQ(syntax.AddFlag(c.shortName, c.longName, cvInt, false), c.added) << ToUTF8(c.longName);
    EXPECT_EQ(syntax.GetFlagCount(), c.added ? 2 : 1);
    // After the refused "r" with "restart" the short name must still lead to the first flag, not
    // to a half-entered second one.
    EXPECT_EQ(syntax.FindShortFlag(L"r")->longName, L"reset");
    if (c.message) {
      EXPECT_EQ(LineText(log.Lines().at(0)), c.message);
    }
  }
}

TEST(CommandSyntax, ArgumentsAndDocsAttachInOrder) {
  testsupport::TLogCapture log;
  TCommandSyntax syntax;
  syntax.AddArgument(cvString, true);
  syntax.AddArgument(cvBool, false);
  syntax.AddArgument(cvInt, true);  // after an optional one: stays optional
  EXPECT_EQ(syntax.GetMandatoryCount(), 1);
  EXPECT_EQ(syntax.GetArgumentCount(), 3);
  EXPECT_TRUE(Logged(log, "Can't add mandatory argument after optional argument (argument added as optional)."));
  // Docs go to the arguments by position, whatever their names: the first three calls fill the
  // three arguments, and the fourth finds none left and only logs.
  for (const wchar_t* name : {L"a", L"b", L"c", L"d"}) syntax.DocumentArgument(name, L"text");
  ASSERT_EQ(syntax.GetArgumentDocs().size(), 3u);
  EXPECT_EQ(syntax.GetArgumentDocs()[2].first, L"c");
  EXPECT_TRUE(Logged(log, "Can't add doc, no undocumented arguments present"));
}

TEST(CommandSyntax, DocumentFlagFindsByEitherNameAndAnUnknownOneOnlyWarns) {
  TCommandSyntax syntax;
  syntax.AddFlag(L"r", L"reset", cvBool, false);
  syntax.DocumentFlag(L"reset", L"restarts", L"yes|no", L"");
  EXPECT_EQ(syntax.FindShortFlag(L"r")->displayName, L"r/reset");
  EXPECT_EQ(syntax.FindShortFlag(L"r")->valueSyntax, L"yes|no");
  {
    // With the level at error the warning about an unknown flag is filtered out. The level holds
    // for this block only, so the same mistake below is logged.
    luatest::ScopedLogLevel level(kLogError);
    testsupport::TLogCapture log;
    syntax.DocumentFlag(L"x", L"nothing", L"", L"");
    EXPECT_TRUE(log.Bytes().empty());
  }
  testsupport::TLogCapture log;
  syntax.DocumentFlag(L"xyzzy", L"nothing", L"", L"");
  EXPECT_TRUE(Logged(log, "Can't add doc, the flag \"xyzzy\" does not exist."));
  EXPECT_EQ(syntax.FindShortFlag(L"r")->description, L"restarts");
}

TEST(CommandSyntax, ACopyTakesFlagsArgumentsAndTheirDocsOnly) {
  TCommandSyntax syntax;
  syntax.AddFlag(L"r", L"reset", cvBool, true);
  syntax.DocumentFlag(L"r", L"restarts", L"", L"");
  syntax.AddArgument(cvString, true);
  syntax.DocumentArgument(L"path", L"where");
  syntax.AddExample(L"title", L"code");
  syntax.SetVersion(L"3.7");
  const TCommandSyntax copy(syntax);
  // Different addresses show that the copy has a flag object of its own, so a later change in one
  // syntax can't reach the other through it.
  ASSERT_NE(copy.FindShortFlag(L"r"), syntax.FindShortFlag(L"r"));
  EXPECT_EQ(copy.FindShortFlag(L"r")->description, L"restarts");
  EXPECT_TRUE(copy.FindShortFlag(L"r")->mandatory);
  EXPECT_EQ(copy.GetMandatoryCount(), 1);
  EXPECT_EQ(copy.GetArgumentDocs().size(), 1u);
  EXPECT_TRUE(copy.version.empty());
}

// Short names chosen so that several share a bucket and the order is not the adding order.
const std::vector<std::pair<std::string, std::string>> kFlags = {
    {"r", "reset"}, {"a", "alpha"}, {"b", "beta"}, {"g", "gamma"}, {"gr", "größe"},
    {"d", "delta"}, {"e", "edit"},  {"ep", "epsilon"}, {"z", "zeta"}, {"et", "etage"},
    {"th", "theta"}, {"io", "iota"}, {"k", "kappa"}, {"la", "lambda"}, {"mu", "muon"},
    {"nu", "nuance"}, {"xi", "xiphos"}, {"om", "omicron"}, {"pi", "piano"}, {"rh", "rhodium"},
};

TCommandSyntax MakeFlagSyntax(bool mandatory) {
  TCommandSyntax syntax;
  for (const auto& [shortName, longName] : kFlags)
    EXPECT_TRUE(syntax.AddFlag(FromUTF8(shortName), FromUTF8(longName), cvInt, mandatory));
  return syntax;
}

TEST(CommandSyntax, FormatTextListsFlagsInShortNameBucketOrder) {
  TCommandSyntax syntax = MakeFlagSyntax(false);
  syntax.AddArgument(cvObject, true);
  syntax.AddArgument(cvFloatList, false);
  std::vector<std::string> shortNames, expected;
  for (const auto& flag : kFlags) shortNames.push_back(flag.first);
  // The model returns short names only, so each is looked up again in kFlags to get the long name
  // for its line. Every flag shows as int because MakeFlagSyntax adds them all as cvInt.
  for (const std::string& name : ModelOrder(kCommandFlagBuckets, "wide", shortNames)) {
    for (const auto& flag : kFlags)
      if (flag.first == name) expected.push_back(" Flag: " + flag.first + "\t" + flag.second + "\ttype: int");
  }
  // The header goes in front once the flags are in place. Arguments follow in the order added,
  // numbered from 0, with no word on whether they are mandatory.
  expected.insert(expected.begin(), "command-syntax:");
  expected.push_back(" Arg[0]: qelobject");
  expected.push_back(" Arg[1]: floatlist");
  {
    luatest::ScopedLogLevel level(kLogInfo);
    testsupport::TLogCapture log;
    syntax.FormatText();
    std::vector<std::string> lines;
    for (const std::string& line : log.Lines()) lines.push_back(LineText(line));
    EXPECT_EQ(lines, expected);
  }
  // FormatText writes at info level, so at warning level it must leave no bytes in the log.
  luatest::ScopedLogLevel level(kLogWarning);
  testsupport::TLogCapture log;
  syntax.FormatText();
  EXPECT_TRUE(log.Bytes().empty());
}

class CommandSyntaxLua : public ::testing::Test {
protected:
  // Parses the values of the expressions against the syntax, as a call of them would.
  bool Parse(const TCommandSyntax& syntax, TCommandArguments& out, const std::string& values) {
    // Works relative to the current top, since the stack may hold other values. With an empty
    // stack and "'a', nil" the results sit at 1 and 2 and the thread at 3, so count is 3 - 0 - 1 =
    // 2.
    const int base = lua_gettop(L);
    EXPECT_EQ(luaL_dostring(L, ("return " + values).c_str()), LUA_OK) << values;
    lua_State* thread = lua_newthread(L);
    const int count = lua_gettop(L) - base - 1;
    // lua_xmove takes values from the top, but the thread lies above the results, so copies are
    // pushed over it first. The thread itself stays on this stack, which keeps the garbage
    // collector from taking it during the parse.
    for (int i = 1; i <= count; ++i) lua_pushvalue(L, base + i);
    lua_xmove(L, thread, count);
    const bool ok = syntax.ParseArguments(out, thread, lua_gettop(thread));
    // The parser has to leave the argument stack at the height it found.
    EXPECT_EQ(lua_gettop(thread), count);
    lua_settop(L, base);
    return ok;
  }

  luatest::LuaGameFixture game;
  lua_State* L = game.L;
};

TEST_F(CommandSyntaxLua, GivenFlagsAndTheFirstMissingMandatoryFlagFollowLongNameBucketOrder) {
  const TCommandSyntax optional = MakeFlagSyntax(false);
  TCommandArguments all;
  std::string table = "{flags=1";
  std::vector<std::string> longNames;
  for (const auto& [shortName, longName] : kFlags) {
    // Flags are given by short name here, but GetFlagName reports the long names, in the order of
    // a map keyed by them. The entry flags=1 is what marks the table as a flags table.
    table += ", " + shortName + "=1";
    longNames.push_back(longName);
  }
  ASSERT_TRUE(Parse(optional, all, table + "}"));
  std::vector<std::string> given;
  for (int i = 0; i < all.GetFlagCount(); ++i) {
    TString name;
    ASSERT_TRUE(all.GetFlagName(i, name));
    given.push_back(ToUTF8(name));
  }
  EXPECT_EQ(given, ModelOrder(kCommandFlagBuckets, "wide", longNames));

  // Two mandatory flags missing: the message names the one the map visits first.
  const std::pair<std::string, std::string> pairs[] = {
      {"alpha", "beta"}, {"größe", "delta"}, {"omicron", "piano"}, {"zeta", "etage"}, {"muon", "nuance"}};
  for (const auto& [first, second] : pairs) {
    for (const char* call : {"", "{flags=1}"}) {
      TCommandSyntax syntax;
      // The short names are the same for every pair, so only the long names decide which flag the
      // message names. The model gets them in the order they are added here.
      syntax.AddFlag(L"f", FromUTF8(first), cvInt, true);
      syntax.AddFlag(L"s", FromUTF8(second), cvInt, true);
      testsupport::TLogCapture log;
      TCommandArguments out;
      // The empty call stands for one without a flags table: a lone nil is passed instead, and
      // both forms must name the same flag.
      EXPECT_FALSE(Parse(syntax, out, *call ? call : "nil"));
      const std::string named = ModelOrder(kCommandFlagBuckets, "wide", {first, second}).at(0);
      EXPECT_EQ(LineText(log.Lines().at(0)), "Mandatory flag " + named + " is missing.") << first << call;
    }
  }
}

TEST_F(CommandSyntaxLua, FlagsAreFoundByEitherNameAndTheLongNameWins) {
  TCommandSyntax syntax;
  syntax.AddFlag(L"r", L"reset", cvBool, false);
  syntax.AddFlag(L"e", L"edit", cvBool, false);
  TCommandArguments out;
  // The table gives one flag twice, reset=true and r=false. The value under the long name is kept,
  // and both lookups return it.
  ASSERT_TRUE(Parse(syntax, out, "{flags=1, reset=true, r=false, e=true}"));
  EXPECT_TRUE(out.FindFlag(L"r")->GetBool());
  EXPECT_TRUE(out.FindFlag(L"reset")->GetBool());
  EXPECT_TRUE(out.IsEditFlagSet());
  testsupport::TLogCapture log;
  EXPECT_EQ(out.FindFlag(L"q"), nullptr);
  EXPECT_TRUE(Logged(log, "Invalid flag \"q\"."));
  EXPECT_EQ(out.FindFlag(L"unknown"), nullptr);
  TString name;
  // Positions count from 0, so with two flags given, 2 is the first one out of range.
  EXPECT_FALSE(out.GetFlagName(2, name));
  EXPECT_TRUE(Logged(log, "Position out of range."));
}

TEST_F(CommandSyntaxLua, TrailingNilsDoNotCountAndOptionalArgumentsMayBeLeftOut) {
  TCommandSyntax syntax;
  syntax.AddArgument(cvString, false);
  syntax.AddArgument(cvInt, false);
  TCommandArguments out;
  // The trailing nil is dropped, which leaves one argument; position 1, counted from 0, then
  // yields false.
  ASSERT_TRUE(Parse(syntax, out, "'a', nil"));
  EXPECT_EQ(out.GetArgumentCount(), 1);
  EXPECT_FALSE(out.GetArgument(1, nullptr));
  testsupport::TLogCapture log;
  TCommandArguments second;
  // This nil has a value after it, so it counts as argument 1 and fails the string check although
  // the argument is optional. Messages count from 1, GetArgument from 0.
  EXPECT_FALSE(Parse(syntax, second, "nil, 2"));
  EXPECT_TRUE(Logged(log, "Wrong argument type for Argument #1 (expected string)"));
  TCommandArguments table;
  EXPECT_FALSE(Parse(syntax, table, "{x=1}"));  // a table without "flags" is an argument
  EXPECT_TRUE(Logged(log, "Wrong argument type for Argument #1 (expected string)"));
}

TEST(CommandRegistry, VisitsNamesInByteBucketOrderAndDeletesARefusedSyntax) {
  const std::vector<std::string> names = {"getObject", "getTime", "startAction", "setVolume", "größe",
                                          "createHapticEffectLeftRight", "éclair", "x", "setWindowTitle"};
  TCommandRegistry registry;
  for (const std::string& name : names) EXPECT_TRUE(registry.Add(FromUTF8(name), new TCommandSyntax));
  // The model runs in its "bytes" form here, unlike for flags, so names such as "größe" are
  // ordered by their bytes instead of their wide characters.
  EXPECT_EQ(registry.Names(), ModelOrder(kCommandRegistryBuckets, "bytes", names));
  testsupport::TLogCapture log;
  EXPECT_FALSE(registry.Add(L"getTime", new TCommandSyntax));  // freed, or LSan tells
  // A null syntax is refused without a message, which is why one log line is expected below, from
  // the duplicate alone.
  EXPECT_FALSE(registry.Add(L"other", nullptr));
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(Logged(log, "Command \"getTime\" already defined."));
  EXPECT_EQ(registry.Count(), static_cast<int32_t>(names.size()));
  registry.Clear();
  EXPECT_EQ(registry.Count(), 0);
  EXPECT_FALSE(registry.Find("getTime", nullptr));
}

}  // namespace
