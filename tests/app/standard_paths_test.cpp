/*
 * Checks which directories TStandardPaths gives for logs, configuration, savegames and resources,
 * and that asking for the log or config directory also makes it. The tests steer the platform's
 * locations through environment variables and put a plain file in the way to force failures. Those
 * are read back from the log or stderr, so a capture has to start before the call it watches.
 */
#include "app/startup/standard_paths.h"

#include "tests/support/log_capture.h"
#include "tests/app/paths_fixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

using StandardPaths = PathsFixture;

TEST_F(StandardPaths, PlatformDirectoriesAreCreatedAndEndInSlash) {
  testsupport::TLogCapture log;
  TStandardPaths paths;
  EXPECT_EQ(paths.GetLogDir(), FromUTF8(SupportDir()));
  EXPECT_EQ(paths.GetConfigDir(), FromUTF8(ConfigDir()));
  EXPECT_EQ(paths.GetSavegameDir(), paths.GetConfigDir());
  EXPECT_TRUE(fs::is_directory(SupportDir()) && fs::is_directory(ConfigDir()));
  // Asking again finds them: nothing is reported.
  paths.GetLogDir();
  paths.GetConfigDir();
  EXPECT_EQ(log.Bytes(), "");
}

TEST_F(StandardPaths, OverrideWithOrWithoutSlashReplacesLogAndConfig) {
  for (const std::string& given : {tmp_.File("mine"), tmp_.File("mine") + "/"}) {
    SCOPED_TRACE(given);
    // Removed in each round, so that finding it again below proves this round's calls made it.
    fs::remove_all(SupportDir());
    TStandardPaths paths;
    paths.SetDirectoryOverride(FromUTF8(given));
    const TString expected = FromUTF8(tmp_.File("mine") + "/");
    EXPECT_EQ(paths.GetLogDir(), expected);
    EXPECT_EQ(paths.GetConfigDir(), expected);
    EXPECT_EQ(paths.GetSavegameDir(), expected);
    EXPECT_TRUE(fs::is_directory(tmp_.File("mine")));
    EXPECT_TRUE(fs::is_directory(SupportDir())) << "the platform's directory is still made";
    // The override belongs to one object: a fresh TStandardPaths gives the platform's directory
    // while paths still holds its own.
    EXPECT_EQ(TStandardPaths().GetConfigDir(), FromUTF8(ConfigDir())) << "other paths keep the platform's";
    paths.SetDirectoryOverride(L"");
    EXPECT_EQ(paths.GetConfigDir(), FromUTF8(ConfigDir()));
  }
}

TEST_F(StandardPaths, AFreshAccountsFoldersAreMadeWithTheirParents) {
  setenv("XDG_DATA_HOME", tmp_.File("fresh/.local/share").c_str(), 1);
  setenv("XDG_CONFIG_HOME", tmp_.File("fresh/.config").c_str(), 1);
  testsupport::TLogCapture log;
  // A support directory that can't be made is reported on stderr, a failing override in the log,
  // so both are watched.
  testing::internal::CaptureStderr();
  TStandardPaths paths;
  EXPECT_EQ(paths.GetLogDir(), FromUTF8(tmp_.File("fresh/.local/share/quenvaline/")));
  EXPECT_EQ(paths.GetConfigDir(), FromUTF8(tmp_.File("fresh/.config/quenvaline/")));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(log.Bytes(), "");
  // The topmost new parent is checked too: owner_all is 0700, so group and others have no access.
  for (const char* dir : {"fresh", "fresh/.local/share/quenvaline", "fresh/.config/quenvaline"})
    EXPECT_EQ(fs::status(tmp_.File(dir)).permissions() & fs::perms::all, fs::perms::owner_all) << dir;
}

TEST_F(StandardPaths, LogFallsBackToDocumentsWhenSupportCannotBeMade) {
  // A plain file as parent makes the creation fail even for root, which removed permission bits
  // would not.
  testsupport::WriteFileBytes(tmp_.File("file"), "x");
  setenv("XDG_DATA_HOME", tmp_.File("file/share").c_str(), 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(TStandardPaths().GetLogDir(), FromUTF8(ConfigDir()));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error creating AppDir: " + tmp_.File("file/share/quenvaline") + ": Not a directory\n");
}

TEST_F(StandardPaths, DirectoryThatCannotBeMadeIsReportedAndStillReturned) {
  testsupport::WriteFileBytes(tmp_.File("file"), "x");
  TStandardPaths paths;
  paths.SetDirectoryOverride(FromUTF8(tmp_.File("file/sub")));
  testsupport::TLogCapture log;
  const TString expected = FromUTF8(tmp_.File("file/sub") + "/");
  EXPECT_EQ(paths.GetLogDir(), expected);
  EXPECT_EQ(paths.GetConfigDir(), expected);
  // Each getter reports its own purpose, logfile or config, and the path carries the added slash.
  EXPECT_NE(
      log.Bytes().find("cannot create directory (" + tmp_.File("file/sub") + "/) for logfile"),
      std::string::npos);
  EXPECT_NE(log.Bytes().find("cannot create directory (" + tmp_.File("file/sub") + "/) for config"),
            std::string::npos);
}

TEST_F(StandardPaths, ResourcesAreSdlsBasePathWithoutTheSlash) {
  TStandardPaths paths;
  TString resources = paths.GetResourcesDir();
  ASSERT_FALSE(resources.IsEmpty());
  EXPECT_NE(resources.back(), L'/');
  // The caller owns SDL's string, hence the SDL_free below. With a base of /opt/game/,
  // GetResourcesDir gives /opt/game.
  char* base = SDL_GetBasePath();
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(ConcatChar(resources, L'/'), FromUTF8(base));
  SDL_free(base);
  EXPECT_EQ(paths.GetBaseDir(), ConcatChar(resources, L'/'));
}

}  // namespace
