/*
 * Checks that config.ini is read into the start settings and rewritten with new volumes while its
 * other lines survive. The read tests put a file into a temporary directory, run Read::From on it
 * and compare settings, window size, password, result and log. The write tests call the writer and
 * compare the file byte for byte, some with a replaced rename function that fails or takes notes.
 * Globals steer those replacements, so a test that uses them must set them first.
 */
#include "app/startup/config_ini.h"

#include "app/startup/start_settings.h"
#include "base/fileops.h"
#include "base/log.h"
#include "tests/support/log_capture.h"
#include "tests/app/paths_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;

// Keys are read in any case, blanks around = are optional, the last of two equal keys wins
// (MusicVolume ends at 55, not 70), and a value ends at the first blank unless it is quoted. Two
// lines are faulty: SpeechVolume with blanks in front, and the last one, which has no =.
const char kFixture[] =
    "# a comment\r\n"
    "' another comment\r\n"
    "\r\n"
    "MusicVolume = 70\r\n"
    "soundvolume=40\r\n"
    "MusicVolume = 55\r\n"
    "File = \"/games/My Game/game.qeb\"\r\n"
    "  SpeechVolume = 20\r\n"
    "MovieVolume = 150\r\n"
    "GlobalVolume = -5\r\n"
    "Fullscreen = no\r\n"
    "Resolution = 800x600\r\n"
    "Brightness = 150\r\n"
    "LogLevel = warning\r\n"
    "Language=de and more words\r\n"
    "Password = PW-IN-FILE\r\n"
    "UseTextureCompression = Enabled\r\n"
    "Device = OGL\r\n"
    "LockCursor = enabled\r\n"
    "Intro = true\r\n"
    "MusicVolume\r\n";

struct Read {
  TStartSettings settings;
  TSize window{1280, 720};
  TString password = L"default";
  bool result = false;

  // Settings, window and password stay in the object, so a test can set them first and see what
  // the file replaces. A read that is not the first passes a null password target, and the file's
  // password then goes nowhere.
  void From(const std::string& path, bool firstRead = true) {
    result = ReadConfigIni(
        FromUTF8(path),
        MakeConfigIniTargets(settings, window, firstRead ? &password : nullptr, firstRead));
  }
};

class ConfigIni : public PathsFixture {
protected:
  std::string Write(const std::string& name, const std::string& text) {
    std::string path = tmp_.File(name);
    testsupport::WriteFileBytes(path, text);
    return path;
  }
};

TEST_F(ConfigIni, FixtureReadsToTheSettings) {
  testsupport::TLogCapture log;
  SetLogLevel(3);
  Read read;
  read.From(Write("config.ini", kFixture));
  const TStartSettings& s = read.settings;
  EXPECT_FALSE(read.result) << "a key with a leading blank and one without '=' are faulty";
  EXPECT_EQ(s.musicVolume, 55);
  EXPECT_EQ(s.soundVolume, 40);
  // The line with blanks in front is not read, so the starting value 100 remains. 150 and -5 below
  // also end at 100, so a negative volume is not raised to 0.
  EXPECT_EQ(s.speechVolume, 100);
  EXPECT_EQ(s.movieVolume, 100);
  EXPECT_EQ(s.globalVolume, 100);
  EXPECT_EQ(s.gameFile, L"/games/My Game/game.qeb");
  EXPECT_FALSE(s.fullScreen);
  EXPECT_EQ(s.resolutionMode, kResolutionSize);
  EXPECT_EQ(read.window, TSize(800, 600));
  EXPECT_EQ(s.brightness, 100);
  EXPECT_EQ(s.logLevel, 1);
  EXPECT_EQ(s.language, L"de");
  EXPECT_EQ(read.password, L"PW-IN-FILE");
  EXPECT_TRUE(s.textureCompression);
  EXPECT_EQ(s.device, kDeviceOpenGL);
  EXPECT_TRUE(s.lockCursor);
  EXPECT_TRUE(s.intro);
  std::string text = log.Bytes();
  // One line for the loading and one for Brightness; the out-of-range volumes and the two faulty
  // lines log nothing. It is an ASSERT because Lines()[1] is read next.
  ASSERT_EQ(log.Lines().size(), 2u) << text;
  EXPECT_NE(log.Lines()[1].find("Invalid value for parameter Brightness in config file."),
            std::string::npos);
  EXPECT_NE(text.find("Loading from " + tmp_.File("config.ini")), std::string::npos);
  EXPECT_EQ(text.find("PW-IN-FILE"), std::string::npos) << "the password reached the log";
}

struct LineCase {
  const char* line;
  std::function<void(const Read&)> check;
  const char* warning = nullptr;
};

TEST_F(ConfigIni, SingleLines) {
  const LineCase cases[] = {
      {"File = /games/My Game/game.qeb",
       [](auto& r) { EXPECT_EQ(r.settings.gameFile, L"/games/My"); }},
      {"File = \"/open ended", [](auto& r) { EXPECT_EQ(r.settings.gameFile, L"/open ended"); }},
      {"FULLSCREEN = yes", [](auto& r) { EXPECT_TRUE(r.settings.fullScreen); }},
      {"Resizeable = Yes", [](auto& r) { EXPECT_TRUE(r.settings.resizeable); }},
      {"UseTextureForWidescreen = No",
       [](auto& r) { EXPECT_FALSE(r.settings.textureForWidescreen); }},
      {"Resolution = desktop",
       [](auto& r) { EXPECT_EQ(r.settings.resolutionMode, kResolutionDesktop); }},
      {"Resolution = 800X600",
       [](auto& r) {
         EXPECT_EQ(r.settings.resolutionMode, kResolutionAuto);
         EXPECT_EQ(r.window, TSize(1280, 720));
       },
       "Invalid value for parameter Resolution in config file."},
      {"LogLevel = loud", [](auto& r) { EXPECT_EQ(r.settings.logLevel, 2); },
       "Invalid value for parameter LogLevel in config file."},
      {"Brightness = 0", [](auto& r) { EXPECT_EQ(r.settings.brightness, 0); }},
      {"Device = Vulkan", [](auto& r) { EXPECT_EQ(r.settings.device, kDeviceNone); }},
      {"GlobalVolume = 7x", [](auto& r) { EXPECT_EQ(r.settings.globalVolume, 100); }},
      {"Unknown = 1", [](auto& r) { EXPECT_FALSE(r.result); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    testsupport::TLogCapture log;
    // At this level the line about loading is not logged, so the count below sees warnings alone.
    SetLogLevel(1);
    Read read;
    read.From(Write("one.ini", std::string(c.line) + "\n"));
    c.check(read);
    EXPECT_EQ(log.Lines().size(), c.warning ? 1u : 0u) << log.Bytes();
    if (c.warning) {
      EXPECT_NE(log.Bytes().find(c.warning), std::string::npos);
    }
  }
}

TEST_F(ConfigIni, CommandLineSettingsAndSecondReadAreLeftAlone) {
  Read read;
  read.settings.given.fullScreen = true;
  read.settings.given.resolution = true;
  read.settings.given.language = true;
  // The opposite of the file's Yes, so a value taken over in spite of the given mark would show.
  read.settings.fullScreen = false;
  read.From(Write("config.ini",
                  "Fullscreen = Yes\nResolution = 640x480\nLanguage = fr\n"
                  "File = x.qeb\nPassword = other\nMusicVolume = 5\n"),
            false);
  // Keys passed over, because the command line set them or because this is not the first read, are
  // not faulty, so the result stays true. MusicVolume is still read.
  EXPECT_TRUE(read.result);
  EXPECT_FALSE(read.settings.fullScreen);
  EXPECT_EQ(read.settings.resolutionMode, kResolutionAuto);
  EXPECT_EQ(read.window, TSize(1280, 720));
  EXPECT_TRUE(read.settings.language.IsEmpty());
  EXPECT_TRUE(read.settings.gameFile.IsEmpty());
  EXPECT_EQ(read.password, L"default");
  EXPECT_EQ(read.settings.musicVolume, 5);
}

TEST_F(ConfigIni, MissingFileIsReportedAtInfo) {
  testsupport::TLogCapture log;
  SetLogLevel(2);
  Read read;
  read.From(tmp_.File("absent.ini"));
  EXPECT_FALSE(read.result);
  EXPECT_NE(log.Bytes().find("No config.ini in " + tmp_.File("absent.ini")), std::string::npos);
}

// Five different values, so two volumes written under each other's key would show in the
// comparison.
const TConfigVolumes kVolumes{11, 22, 33, 44, 55};
const char kVolumeLines[] =
    "MusicVolume = 11\r\nSoundVolume = 22\r\nSpeechVolume = 33\r\nMovieVolume = 44\r\n"
    "GlobalVolume = 55\r\n";

TEST_F(ConfigIni, WriteKeepsOtherLinesAndAppendsTheVolumes) {
  Write("config.ini", kFixture);
  testsupport::TLogCapture log;
  SetLogLevel(3);
  ASSERT_TRUE(WriteConfigIniIn(FromUTF8(tmp_.File("")), kVolumes));
  // A clean rewrite has nothing to report: no left-over file to remove.
  EXPECT_EQ(log.Bytes(), "");
  // Volume lines go whatever their case or value, and so does the bare MusicVolume; then all five
  // are appended. The SpeechVolume line with blanks in front is no volume to the writer and stays,
  // yet the read afterwards gives 33, from the appended line.
  EXPECT_EQ(testsupport::ReadFileBytes(tmp_.File("config.ini")),
            std::string("# a comment\r\n' another comment\r\n\r\n"
                        "File = \"/games/My Game/game.qeb\"\r\n  SpeechVolume = 20\r\n"
                        "Fullscreen = no\r\nResolution = 800x600\r\nBrightness = 150\r\n"
                        "LogLevel = warning\r\nLanguage=de and more words\r\n"
                        "Password = PW-IN-FILE\r\nUseTextureCompression = Enabled\r\n"
                        "Device = OGL\r\nLockCursor = enabled\r\nIntro = true\r\n") +
                kVolumeLines);
  for (const char* name : {"config.tmp", "config.tmp2"}) EXPECT_FALSE(fs::exists(tmp_.File(name)));
  Read read;
  read.From(tmp_.File("config.ini"));
  EXPECT_EQ(read.settings.speechVolume, 33);
  EXPECT_EQ(read.settings.globalVolume, 55);
}

TEST_F(ConfigIni, FirstWriteMakesTheConfigurationDirectoryAndFile) {
  ASSERT_TRUE(WriteConfigIni(TStandardPaths(), kVolumes));
  EXPECT_EQ(testsupport::ReadFileBytes(ConfigDir() + "config.ini"), kVolumeLines);
}

int gRenameCalls = 0;
int gFailingRename = 0;

// Counts its calls and refuses the one whose number is in gFailingRename, without touching the
// files. Counting starts at 1, so 0 would let every rename through.
bool RenameFailingOnce(const TString& from, const TString& to) {
  if (++gRenameCalls == gFailingRename) return false;
  return RenameFile(from, to);
}

TEST_F(ConfigIni, FailedRenameLeavesTheOldFile) {
  for (int failing : {1}) {
    SCOPED_TRACE(failing);
    Write("config.ini", kFixture);
    gRenameCalls = 0;
    gFailingRename = failing;
    EXPECT_FALSE(WriteConfigIniIn(FromUTF8(tmp_.File("")), kVolumes, RenameFailingOnce));
    EXPECT_EQ(testsupport::ReadFileBytes(tmp_.File("config.ini")), kFixture);
    for (const char* name : {"config.tmp", "config.tmp2"})
      EXPECT_FALSE(fs::exists(tmp_.File(name))) << name;
  }
}

// A kill at any step of the rewrite leaves a whole config.ini, old or new: the step before each
// rename is where a kill would stop it.
std::string gIniPath, gIniAtEachRename;
bool RenameNotingTheIni(const TString& from, const TString& to) {
  gIniAtEachRename += fs::exists(gIniPath) ? "ini " : "none ";
  return RenameFile(from, to);
}

TEST_F(ConfigIni, AKillAtAnyStepOfTheRewriteLeavesAConfigIni) {
  const char* const before[] = {kFixture, ""};  // an old file, or none yet
  for (const char* old : before) {
    SCOPED_TRACE(old);
    if (*old) Write("config.ini", old);
    else fs::remove(tmp_.File("config.ini"));
    gIniPath = tmp_.File("config.ini");
    gIniAtEachRename.clear();
    ASSERT_TRUE(WriteConfigIniIn(FromUTF8(tmp_.File("")), kVolumes, RenameNotingTheIni));
    EXPECT_EQ(gIniAtEachRename.find("none"), std::string::npos) << gIniAtEachRename;
    // An empty record would mean that the rewrite did not call the function passed in, and the
    // search above would then have passed on nothing.
    EXPECT_FALSE(gIniAtEachRename.empty());
  }
}

TEST_F(ConfigIni, FailedTemporaryWriteLeavesTheOldFile) {
  Write("config.ini", kFixture);
  // On Linux /dev/full can be opened but refuses each write for lack of space, so the failure
  // comes while the temporary file is written, not when it is opened.
  fs::create_symlink("/dev/full", tmp_.File("config.tmp"));
  EXPECT_FALSE(WriteConfigIniIn(FromUTF8(tmp_.File("")), kVolumes));
  EXPECT_EQ(testsupport::ReadFileBytes(tmp_.File("config.ini")), kFixture);
  EXPECT_FALSE(fs::exists(tmp_.File("config.tmp2")));
}

TEST_F(ConfigIni, WriteAfterAnInterruptedSwapKeepsTheOldSettings) {
  // The state of a swap that stopped half-way: no config.ini, the old settings in config.tmp2. The
  // writer takes those as its source, so Language survives, MusicVolume = 1 gives way to 11, and
  // the leftover is removed.
  Write("config.tmp2", "Language = fr\r\nMusicVolume = 1\r\n");
  ASSERT_TRUE(WriteConfigIniIn(FromUTF8(tmp_.File("")), kVolumes));
  EXPECT_EQ(testsupport::ReadFileBytes(tmp_.File("config.ini")),
            std::string("Language = fr\r\n") + kVolumeLines);
  EXPECT_FALSE(fs::exists(tmp_.File("config.tmp2")));
}

// Bytes that are not UTF-8 and NUL bytes are the user's: the rewrite gives every line it does
// not change back as it was, and a NUL hides no later line from the read.
TEST_F(ConfigIni, RewriteKeepsUndecodableLinesByteForByte) {
  // The length 21 is needed because the literal holds a NUL: without it the string would end after
  // the 7 characters in front. If the text changes, the number must follow.
  const std::string kept = std::string("# note \0 with a NUL\r\n", 21) +
                           "File = \"Sp\xE4l.qeb\"\r\n"  // Latin-1, not UTF-8
                           "Language = \xC3\xA9\xFF\r\n"
                           "; the last kept line\r\n";
  Write("config.ini", kept + "MusicVolume = 5\r\n");
  ASSERT_TRUE(WriteConfigIniIn(FromUTF8(tmp_.File("")), kVolumes));
  EXPECT_EQ(testsupport::ReadFileBytes(tmp_.File("config.ini")), kept + kVolumeLines);

  Read read;
  read.From(tmp_.File("config.ini"));
  EXPECT_EQ(read.settings.musicVolume, 11);  // after the NUL line
}

// A line far longer than any setting costs memory in proportion to its bytes, is ignored
// with a warning, and is still written back as it was.
TEST_F(ConfigIni, HugeLineIsIgnoredAndKept) {
  const std::string huge = "Language = " + std::string(16 << 20, 'x');
  Write("config.ini", huge + "\r\nFullscreen = no\r\n");
  testsupport::TLogCapture log;
  Read read;
  // Starts as true, so that the no in the line after the huge one is seen to be read.
  read.settings.fullScreen = true;
  {
    testsupport::PeakMemory memory;
    read.From(tmp_.File("config.ini"));
    // The line has 16,777,227 bytes, so the limit is about 50 MB. One full copy in characters of
    // four bytes would already take 67 MB and fail.
    EXPECT_LT(memory.GrowthBytes(), huge.size() * 3);
  }
  EXPECT_FALSE(read.result);
  EXPECT_FALSE(read.settings.fullScreen);
  EXPECT_TRUE(read.settings.language.empty());
  EXPECT_NE(log.Bytes().find("Line 1 of config file is longer than"), std::string::npos);
  ASSERT_TRUE(WriteConfigIniIn(FromUTF8(tmp_.File("")), kVolumes));
  // Compared with == inside EXPECT_TRUE, since EXPECT_EQ would print both 16 MB texts on a
  // mismatch.
  EXPECT_TRUE(testsupport::ReadFileBytes(tmp_.File("config.ini")) ==
              huge + "\r\nFullscreen = no\r\n" + kVolumeLines);
}

}  // namespace
