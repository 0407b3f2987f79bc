/*
 * Checks how the player's command line becomes start settings, from the option table through the
 * parser to the applied values. The table is compared entry by entry; then short argument lists
 * are parsed with it and applied to fresh TStartSettings and TStartupValues, whose fields, given
 * marks and log lines are inspected. Some options also write process-wide state, which the fixture
 * puts back after each test. The last two tests stop after parsing and look at the text a user
 * sees: reported mistakes and the option help.
 */
#include "app/startup/command_line.h"

#include "app/startup/standard_paths.h"
#include "app/startup/start_settings.h"
#include "app/startup/startup_values.h"
#include "base/log.h"
#include "base/remotefile.h"
#include "files/containerpasswords.h"
#include "tests/support/log_capture.h"
#include "tests/app/paths_fixture.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Expected content of one table entry. Kind 0 is an option without a value, 1 one that takes the
// next argument, 2 the bare input file. Rows are compared by index, so an option moved in the
// table must move here too.
struct Row {
  int kind;
  const char* shortName;
  const char* longName;
  const char* help;
  int valueType;
};

TEST(PlayerOptions, TableHoldsTheOptionsNamesAndHelpTexts) {
  const Row rows[] = {
      {0, "w", "window", "no full screen", 0},
      {0, "re", "resizeable", "window is resizeable", 0},
      {0, "tc", "compression", "texture compression", 0},
      {0, "ns", "nosounds", "disable sounds", 0},
      {0, "nv", "novideos", "disable videos", 0},
      {1, "prof", "profile", "profiling mode", 0},
      {1, "r", "resolution",
       "resolution of full screen mode (game|auto|desktop) or window size in windowed mode "
       "(e.g. 640x480 for a game with resolution 320x240)",
       0},
      {1, "utw", "usetexforwidescreen",
       "Defines if internally a texture is used for widescreen support (r=auto|desktop). "
       "Currently in development because both techniques make problem on some hardware. "
       "Possible settings: true|false",
       0},
      {1, "ll", "loglevel", "log level for log messages (error|warning|info)", 0},
      {1, "lf", "logfile",
       "optional path and filename for log file. this can be useful to create a log file "
       "before the input file is loaded. Otherwise the log file is created after the input "
       "file was loaded.",
       0},
      {1, "s", "savegame", "load savegame", 1},
      {1, "g", "graphics", "graphics interface", 0},
      {1, "l", "language", "game language", 0},
      {1, "uld", "uselocaldir",
       "use local directory (default) for savegames, otherwise a common directory will be "
       "used (true|false)",
       0},
      {1, "dbo", "depthbufferopt", "", 0},
      {1, "dev", "device", "graphics device: dx11 | dx9 | gl", 0},
      {1, "p", "password", "", 0},
      {1, "sc", "scene", "name of start scene", 0},
      {1, "deb", "debugger", "debugger adress", 0},
      {0, "net", "network", "network files", 0},
      {1, "sp", "savepath", "override save path", 0},
      {2, nullptr, nullptr, "input file", 0},
      {1, "NSDocumentRevisionsDebugMode", "", "", 0},
  };
  // A null name and an empty one are different contents: the input file has null names, the last
  // row an empty long name. Building a std::string from null would also be undefined.
  auto text = [](const char* s) { return s ? std::string(s) : std::string("(null)"); };
  for (size_t i = 0; i < std::size(rows); ++i) {
    const TCmdLineEntryDesc& e = kPlayerOptions[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(e.kind, rows[i].kind);
    EXPECT_EQ(text(e.shortName), text(rows[i].shortName));
    EXPECT_EQ(text(e.longName), text(rows[i].longName));
    EXPECT_EQ(text(e.description), text(rows[i].help));
    EXPECT_EQ(e.valueType, rows[i].valueType);
    EXPECT_EQ(e.flags, 0);
  }
  // The 23 rows fill indexes 0 to 22, so the end mark must sit at 23. An option added behind the
  // last row fails here, where the loop does not reach.
  EXPECT_EQ(kPlayerOptions[23].kind, TCmdLineEntryDesc::kEnd);
}

using Check = std::function<void(const TStartSettings&, const TStartupValues&)>;

struct EffectCase {
  std::vector<const char*> args;
  Check check;
  const char* warning;  // the one warning expected, or null
};

class CommandLineEffects : public PathsFixture {
protected:
  void TearDown() override {
    // -net sets a global flag and -p the process-wide container passwords. Left as they are, they
    // would carry over into later tests of the same process.
    gNetworkFiles = false;
    ContainerPasswords() = DefaultContainerPasswords();
  }

  void Apply(std::vector<const char*> args, TStartSettings& s, TStartupValues& v) {
    // The first argument stands for the program name, as in argv; without it the list's own first
    // option would be swallowed. args is a copy, so the caller's list stays unchanged.
    args.insert(args.begin(), "player");
    TCmdLineParser parser(static_cast<int>(args.size()), args.data());
    parser.SetDesc(kPlayerOptions);
    parser.Parse();
    SetLogLevel(3);
    ApplyCommandLine(parser, s, v);
  }
};

TEST_F(CommandLineEffects, EachOptionSetsItsSettingAndMark) {
  const EffectCase cases[] = {
      {{"-w", "game.qeb"},
       [](auto& s, auto&) {
         EXPECT_FALSE(s.fullScreen);
         EXPECT_TRUE(s.given.fullScreen);
         EXPECT_EQ(s.gameFile, L"game.qeb");
         EXPECT_TRUE(s.given.gameFile);
       },
       nullptr},
      {{"--window", "-W"},
       [](auto& s, auto&) {
         // Neither the long name with two dashes nor the upper-case short name counts as -w, so
         // full screen stays on. Neither is taken for the game file either, while a lone dash, in
         // the next row, is.
         EXPECT_TRUE(s.fullScreen);
         EXPECT_FALSE(s.given.fullScreen);
         EXPECT_FALSE(s.given.gameFile);
       },
       nullptr},
      {{"-"}, [](auto& s, auto&) { EXPECT_EQ(s.gameFile, L"-"); }, nullptr},
      {{"-re", "-tc", "-ns", "-nv"},
       [](auto& s, auto&) {
         EXPECT_TRUE(s.resizeable && s.given.resizeable);
         EXPECT_TRUE(s.textureCompression);
         EXPECT_TRUE(s.noSounds && s.noVideos);
       },
       nullptr},
      {{"-r", "1024x768"},
       [](auto& s, auto& v) {
         EXPECT_EQ(s.resolutionMode, kResolutionSize);
         EXPECT_EQ(v.windowSize, TSize(1024, 768));
         EXPECT_FALSE(s.resolutionWordGiven);
       },
       nullptr},
      {{"-r", "desktop"},
       [](auto& s, auto& v) {
         EXPECT_EQ(s.resolutionMode, kResolutionDesktop);
         EXPECT_TRUE(s.resolutionWordGiven);
         EXPECT_EQ(v.windowSize, TSize(1280, 720));
       },
       nullptr},
      {{"-r", "GAME"},
       [](auto& s, auto&) { EXPECT_EQ(s.resolutionMode, kResolutionGame); },
       nullptr},
      {{"-r", "1024X768"},
       [](auto& s, auto& v) {
         // A capital X does not separate a size, although the word GAME is accepted in capitals.
         // Mode and window size keep their defaults, yet the option counts as given, so a
         // Resolution line in config.ini will not replace it.
         EXPECT_EQ(s.resolutionMode, kResolutionAuto);
         EXPECT_TRUE(s.given.resolution);
         EXPECT_EQ(v.windowSize, TSize(1280, 720));
       },
       "Invalid value for command line parameter 'resolution'."},
      {{"-utw", "FALSE"},
       [](auto& s, auto&) { EXPECT_TRUE(!s.textureForWidescreen && s.given.textureForWidescreen); },
       nullptr},
      {{"-utw", "yes"},
       [](auto& s, auto&) { EXPECT_TRUE(s.textureForWidescreen && s.given.textureForWidescreen); },
       "Invalid value for command line parameter 'usetexforwidescreen'."},
      {{"-ll", "warning"}, [](auto& s, auto&) { EXPECT_EQ(s.logLevel, 1); }, nullptr},
      {{"-ll", "MAX"}, [](auto& s, auto&) { EXPECT_EQ(s.logLevel, 3); }, nullptr},
      {{"-ll", "loud"},
       [](auto& s, auto&) { EXPECT_TRUE(s.logLevel == 2 && s.given.logLevel); },
       "Invalid value for command line parameter 'loglevel'."},
      {{"-lf", "/x/run.log"},
       [](auto& s, auto& v) { EXPECT_TRUE(v.logFilePath == L"/x/run.log" && s.given.logFile); },
       nullptr},
      {{"-s", "3"},
       [](auto& s, auto&) { EXPECT_TRUE(s.savegame == 3 && s.given.savegame); },
       nullptr},
      {{"-s", "abc"}, [](auto& s, auto&) { EXPECT_EQ(s.savegame, -1); }, nullptr},
      {{"-l", "de"},
       [](auto& s, auto&) { EXPECT_TRUE(s.language == L"de" && s.given.language); },
       nullptr},
      {{"-sc", "Hall"}, [](auto&, auto& v) { EXPECT_EQ(v.startScene, L"Hall"); }, nullptr},
      {{"-deb", "10.0.0.2:4000", "-prof", "lua"},
       [](auto&, auto& v) {
         // Host and port are split at the last colon, so a host that itself contains colons still
         // works, and square brackets around it are removed. A port that is no number, or 65536,
         // which is one too high, gives 40001 and a warning.
         EXPECT_EQ(v.debuggerHost, "10.0.0.2");
         EXPECT_EQ(v.debuggerPort, 4000);
         // -prof takes effect only beside a -deb that yields a host: the later rows with -prof
         // alone, or with a -deb value without a colon, leave it off. Its words are compared
         // exactly, so Lua is not lua.
         EXPECT_TRUE(v.luaProfiling);
         EXPECT_FALSE(v.frameProfiling);
       },
       nullptr},
      {{"-deb", "h:1", "-prof", "frame"},
       [](auto&, auto& v) { EXPECT_TRUE(v.frameProfiling); },
       nullptr},
      {{"-deb", "h:1", "-prof", "Lua"},
       [](auto&, auto& v) { EXPECT_FALSE(v.luaProfiling); },
       nullptr},
      {{"-deb", "h:port"},
       [](auto&, auto& v) { EXPECT_TRUE(v.debuggerHost == "h" && v.debuggerPort == 40001); },
       "Invalid port for command line parameter 'debugger'."},
      {{"-deb", "::1:4000"},
       [](auto&, auto& v) { EXPECT_TRUE(v.debuggerHost == "::1" && v.debuggerPort == 4000); },
       nullptr},
      {{"-deb", "[::1]:4000"},
       [](auto&, auto& v) { EXPECT_TRUE(v.debuggerHost == "::1" && v.debuggerPort == 4000); },
       nullptr},
      {{"-deb", "h:65536"}, [](auto&, auto& v) { EXPECT_EQ(v.debuggerPort, 40001); },
       "Invalid port for command line parameter 'debugger'."},
      {{"-prof", "lua"}, [](auto&, auto& v) { EXPECT_FALSE(v.luaProfiling); }, nullptr},
      {{"-deb", "host", "-prof", "lua"},
       [](auto&, auto& v) { EXPECT_TRUE(v.debuggerHost.empty() && !v.luaProfiling); },
       nullptr},
      {{"-g", "gl", "-uld", "true", "-dbo", "1", "-dev", "dx9", "-NSDocumentRevisionsDebugMode",
        "YES", "game"},
       [](auto& s, auto&) {
         // The five options before it each take their value, so game is the one word left for the
         // game file. -dev changes nothing here: device stays kDeviceNone and no warning is
         // logged.
         EXPECT_EQ(s.gameFile, L"game");
         EXPECT_EQ(s.device, kDeviceNone);
       },
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    testsupport::TLogCapture log;
    TStartSettings settings;
    TStartupValues values;
    Apply(c.args, settings, values);
    c.check(settings, values);
    // The count matters as much as the text: a row without a warning must log nothing, and a
    // refused value is reported once.
    EXPECT_EQ(log.Lines().size(), c.warning ? 1u : 0u);
    if (c.warning) {
      EXPECT_NE(log.Bytes().find(c.warning), std::string::npos) << log.Bytes();
    }
  }
}

TEST_F(CommandLineEffects, NetworkPasswordAndSavePathReachTheirOwners) {
  testsupport::TLogCapture log;
  TStartSettings settings;
  TStartupValues values;
  const std::string dir = tmp_.File("saves");
  // The path has a doubled slash and a deep/.. pair that cancels out; both directories come back
  // as dir with one slash at the end. The temporary behind c_str() lives until Apply returns.
  Apply({"-net", "-p", "S3CRET-PASS", "-sp", (dir + "//deep/../").c_str()}, settings, values);
  EXPECT_TRUE(gNetworkFiles);
  EXPECT_EQ(ContainerPasswords().gameData, L"S3CRET-PASS");
  EXPECT_FALSE(settings.given.gameFile);
  EXPECT_EQ(values.paths.GetConfigDir(), FromUTF8(dir + "/"));
  EXPECT_EQ(values.paths.GetLogDir(), FromUTF8(dir + "/"));
  EXPECT_EQ(log.Bytes().find("S3CRET"), std::string::npos);
}

TCmdLineParser ParsedPlayerOptions(std::vector<const char*> args) {
  args.insert(args.begin(), "player");
  TCmdLineParser parser(static_cast<int>(args.size()), args.data());
  parser.SetDesc(kPlayerOptions);
  parser.Parse();
  return parser;
}

// Help and mistakes are asked for separately, so one line can have both: in the third case --help
// is wanted and -foo is still reported. -h and --help are not in the option table, yet are not
// reported as unknown.
TEST(PlayerCommandLine, TheHelpOrEachMistakeIsTold) {
  const struct {
    std::vector<const char*> args;
    bool help;
    const char* problems;
  } cases[] = {
      {{"-w", "game.qel"}, false, ""},
      {{"-h"}, true, ""},
      {{"-s", "2", "--help", "-foo"}, true, "quenvaline: unknown option '-foo' (quenvaline --help lists the options)\n"},
      // A value is taken whatever it looks like, so "-l -h" asks for the language "-h".
      {{"-l", "-h"}, false, ""},
      // "-foo" is refused rather than dropped, so "bar" is never loaded unasked.
      {{"-foo", "bar"}, false, "quenvaline: unknown option '-foo' (quenvaline --help lists the options)\n"},
      {{"--window", "game.qel", "-s"},
       false,
       "quenvaline: unknown option '--window' (quenvaline --help lists the options)\n"
       "quenvaline: the option '-s' needs a value\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const TCmdLineParser parser = ParsedPlayerOptions(c.args);
    EXPECT_EQ(WantsOptionHelp(parser), c.help);
    // Problems come in the order of the arguments, one line each. In the last case --window is
    // refused, although it is a long name in the table, and -s, as the last argument, finds no
    // value to take.
    EXPECT_EQ(CommandLineProblems(parser), c.problems);
  }
}

TEST(PlayerCommandLine, TheHelpHasALineForEachOptionWithAHelpText) {
  const std::string help = OptionHelp();
  EXPECT_TRUE(help.starts_with("Usage: quenvaline [options] [game file]\n")) << help;
  for (const char* line : {"  -h, --help          this help\n", "  -w                  no full screen\n",
                           "  -s <number>         load savegame\n", "  -sp <value>         override save path\n"})
    EXPECT_NE(help.find(line), std::string::npos) << line << help;
  // The options without a help text ("-p", "-dbo" and the system's own) are left out.
  for (const char* hidden : {"  -p ", "  -dbo ", "NSDocument"}) EXPECT_EQ(help.find(hidden), std::string::npos) << hidden;
  for (const TCmdLineEntryDesc& entry : kPlayerOptions)
    if (entry.shortName && *entry.description) {
      // The newline in front and the blank behind make the match exact: the line of -sp or -sc
      // cannot pass for that of -s.
      const std::string start = std::string("\n  -") + entry.shortName + " ";
      EXPECT_NE(help.find(start), std::string::npos) << entry.shortName;
      EXPECT_NE(help.find(std::string(entry.description) + "\n"), std::string::npos) << entry.shortName;
    }
}

}  // namespace
