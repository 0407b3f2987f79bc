// The option table and its effects.
#include "app/startup/command_line.h"

#include "app/startup/standard_paths.h"
#include "app/startup/start_settings.h"
#include "app/startup/startup_values.h"
#include "base/log.h"
#include "base/path.h"
#include "base/remotefile.h"
#include "files/containerpasswords.h"

#include <algorithm>

namespace {

// Turns a parsed command line into start settings, and words the help and the error lines that go
// with it. The option table supplies the help text, while ApplyCommandLine looks options up by
// their short names, so a renamed entry needs its lookup changed too. Marks set in s.given become
// null targets in MakeConfigIniTargets, which is how the command line wins over "config.ini";
// ApplyCommandLine therefore has to run before those targets are made.
constexpr auto kSwitch = TCmdLineEntryDesc::kSwitch;
constexpr auto kOption = TCmdLineEntryDesc::kOption;
constexpr int32_t kText = 0;
constexpr int32_t kNumber = 1;

// The text is passed as an argument for "%s", not as the format itself, so a percent sign in it
// would be logged as it stands.
void WarnInvalid(const wchar_t* message) {
  if (gLogLevel >= kLogWarning) LogMessage(kLogWarning, L"%s", message);
}

// Shared by WantsOptionHelp and CommandLineProblems: what the first takes as a request for help,
// the second must not report as an unknown option.
bool IsHelpWord(const TString& arg) { return arg == L"-h" || arg == L"--help"; }

// "-s <number>", padded so that the help texts line up. Only the short names are read, so
// only they are shown.
std::string HelpLine(const std::string& names, const char* help) {
  // Names are filled up to 20 characters: "-s <number>" has 11 and gets 9 blanks. For longer names
  // the unsigned subtraction would wrap round to a huge count, so from 20 characters on they get
  // two blanks instead.
  return "  " + names + std::string(names.size() < 20 ? 20 - names.size() : 2, ' ') + help + "\n";
}

}  // namespace

// The size 24 counts the end record and is repeated in the header, so adding an entry means
// changing both. The order here is also the order of the help lines.
const TCmdLineEntryDesc kPlayerOptions[24] = {
    {kSwitch, "w", "window", "no full screen", kText, 0},
    {kSwitch, "re", "resizeable", "window is resizeable", kText, 0},
    {kSwitch, "tc", "compression", "texture compression", kText, 0},
    {kSwitch, "ns", "nosounds", "disable sounds", kText, 0},
    {kSwitch, "nv", "novideos", "disable videos", kText, 0},
    {kOption, "prof", "profile", "profiling mode", kText, 0},
    {kOption, "r", "resolution",
     "resolution of full screen mode (game|auto|desktop) or window size in windowed mode (e.g. "
     "640x480 for a game with resolution 320x240)",
     kText, 0},
    {kOption, "utw", "usetexforwidescreen",
     "Defines if internally a texture is used for widescreen support (r=auto|desktop). Currently "
     "in development because both techniques make problem on some hardware. Possible settings: "
     "true|false",
     kText, 0},
    {kOption, "ll", "loglevel", "log level for log messages (error|warning|info)", kText, 0},
    {kOption, "lf", "logfile",
     "optional path and filename for log file. this can be useful to create a log file before "
     "the input file is loaded. Otherwise the log file is created after the input file was "
     "loaded.",
     kText, 0},
    {kOption, "s", "savegame", "load savegame", kNumber, 0},
    {kOption, "g", "graphics", "graphics interface", kText, 0},
    {kOption, "l", "language", "game language", kText, 0},
    {kOption, "uld", "uselocaldir",
     "use local directory (default) for savegames, otherwise a common directory will be used "
     "(true|false)",
     kText, 0},
    {kOption, "dbo", "depthbufferopt", "", kText, 0},
    {kOption, "dev", "device", "graphics device: dx11 | dx9 | gl", kText, 0},
    {kOption, "p", "password", "", kText, 0},
    {kOption, "sc", "scene", "name of start scene", kText, 0},
    {kOption, "deb", "debugger", "debugger adress", kText, 0},
    {kSwitch, "net", "network", "network files", kText, 0},
    {kOption, "sp", "savepath", "override save path", kText, 0},
    {TCmdLineEntryDesc::kParam, nullptr, nullptr, "input file", kText, 0},
    {kOption, "NSDocumentRevisionsDebugMode", "", "", kText, 0},
    {TCmdLineEntryDesc::kEnd, nullptr, nullptr, nullptr, 0, 0},
};

bool WantsOptionHelp(const TCmdLineParser& parser) {
  const wxArrayString& unknown = parser.GetUnknown();
  return std::any_of(unknown.begin(), unknown.end(), IsHelpWord);
}

std::string OptionHelp() {
  std::string help = "Usage: quenvaline [options] [game file]\n";
  help += "Plays the game file, or without one the game that \"config.ini\" names.\n";
  help += HelpLine("-h, --help", "this help");
  for (const TCmdLineEntryDesc& entry : kPlayerOptions) {
    // The kind is tested first because the end record has a null description, which must not be
    // dereferenced. An empty description keeps an option, such as "p", out of the help.
    if ((entry.kind != kSwitch && entry.kind != kOption) || !*entry.description) continue;
    std::string names = std::string("-") + entry.shortName;
    if (entry.kind == kOption) names += entry.valueType == kNumber ? " <number>" : " <value>";
    help += HelpLine(names, entry.description);
  }
  return help;
}

// Unknown arguments come first and options without a value after them, whatever their order on the
// command line. The lines carry their own line breaks, so the result can be printed as it is.
std::string CommandLineProblems(const TCmdLineParser& parser) {
  std::string problems;
  for (const TString& arg : parser.GetUnknown())
    if (!IsHelpWord(arg)) problems += "quenvaline: unknown option '" + ToUTF8(arg) + "' (quenvaline --help lists the options)\n";
  for (const TString& arg : parser.GetValueless())
    problems += "quenvaline: the option '" + ToUTF8(arg) + "' needs a value\n";
  return problems;
}

void ApplyCommandLine(const TCmdLineParser& parser, TStartSettings& s, TStartupValues& v) {
  TString value;
  if (parser.GetParamCount() > 0) {
    s.gameFile = parser.GetParam();
    s.given.gameFile = true;
  }
  if (parser.Found(L"w")) {
    s.fullScreen = false;
    s.given.fullScreen = true;
  }
  if (parser.Found(L"re")) {
    s.resizeable = true;
    s.given.resizeable = true;
  }
  if (parser.Found(L"tc")) s.textureCompression = true;
  if (parser.Found(L"ns")) s.noSounds = true;
  if (parser.Found(L"nv")) s.noVideos = true;
  if (parser.Found(L"p", &value)) ContainerPasswords().gameData = value;
  if (parser.Found(L"r", &value)) {
    // The mark is set before the value is parsed, so even an invalid one keeps "config.ini" from
    // changing the resolution. A word is tried first; a size such as "640x480" goes to
    // v.windowSize and switches the mode to kResolutionSize.
    s.given.resolution = true;
    if (ParseResolutionWord(value, &s.resolutionMode)) {
      s.resolutionWordGiven = true;
    } else if (ParseSizeText(value, &v.windowSize)) {
      s.resolutionMode = kResolutionSize;
    } else {
      WarnInvalid(L"Invalid value for command line parameter 'resolution'.");
    }
  }
  if (parser.Found(L"utw", &value)) {
    s.given.textureForWidescreen = true;
    if (value.CmpNoCase(L"true") == 0) s.textureForWidescreen = true;
    else if (value.CmpNoCase(L"false") == 0) s.textureForWidescreen = false;
    else WarnInvalid(L"Invalid value for command line parameter 'usetexforwidescreen'.");
  }
  if (parser.Found(L"ll", &value)) {
    s.given.logLevel = true;
    // The level goes into the settings, not into gLogLevel, which still decides whether the
    // warnings here are logged.
    if (!ParseLogLevelWord(value, &s.logLevel))
      WarnInvalid(L"Invalid value for command line parameter 'loglevel'.");
  }
  if (parser.Found(L"lf", &value)) {
    v.logFilePath = value;
    s.given.logFile = true;
  }
  if (parser.Found(L"s", &value)) {
    // A value that isn't a number starts no savegame, rather than slot 0.
    s.given.savegame = true;
    ParseDecimalText(value, &s.savegame);
  }
  if (parser.Found(L"l", &value)) {
    s.language = value;
    s.given.language = true;
  }
  // A value without a colon is passed over silently: host and port stay as they were.
  if (parser.Found(L"deb", &value) && value.Contains(L":")) {
    // The port follows the last ':', so that an IPv6 host ("::1:40001" or "[::1]:40001") keeps its own.
    const size_t colon = value.rfind(L':');
    // For "[::1]:40001" the last colon is at index 5: the host is "[::1]", which loses its
    // brackets and becomes "::1", and the port text is "40001".
    TString host = value.substr(0, colon);
    if (host.size() >= 2 && host.front() == L'[' && host.back() == L']') host = host.substr(1, host.size() - 2);
    v.debuggerHost = ToUTF8(host);
    int64_t port = 0;
    // The host is already stored at this point. With "localhost:70000" it is kept, v.debuggerPort
    // stays unchanged and the warning is logged.
    if (ParseDecimalText(value.substr(colon + 1), &port) && port >= 1 && port <= 65535)
      v.debuggerPort = static_cast<int>(port);
    else
      WarnInvalid(L"Invalid port for command line parameter 'debugger'.");
  }
  if (parser.Found(L"net")) gNetworkFiles = true;
  if (parser.Found(L"sp", &value)) v.paths.SetDirectoryOverride(NormalizePath(value));
  // Has to come after the debugger option, because the profiling flags depend on the host set
  // there. Without a host, "lua" or "frame" is just stored in v.profileOption.
  if (parser.Found(L"prof", &value)) {
    v.profileOption = value;
    if (!v.debuggerHost.empty()) {
      if (value == L"lua") v.luaProfiling = true;
      else if (value == L"frame") v.frameProfiling = true;
    }
  }
  if (parser.Found(L"sc", &value)) v.startScene = value;
}
