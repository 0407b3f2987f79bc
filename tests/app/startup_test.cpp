/*
 * Runs StartPlayer with command lines that end early, either because the game file is missing or
 * because the options stop the run, and checks the result code, the console output, the log files
 * and what is left afterwards. The fixture turns a list of strings into an argv, plants a log from
 * an earlier run and reads the standard log back. A run changes state shared by the whole process,
 * such as the working directory and the log writer, so the fixture puts these back after each
 * test. Runs that get as far as loading are followed by SDL_Quit before their log is read.
 */
#include "app/engine.h"
#include "app/startup/startup.h"
#include "app/terminate_signals.h"
#include "base/editor_channel.h"
#include "base/log.h"
#include "base/system_log.h"
#include "graphics/renderer.h"
#include "graphics/startupservices.h"
#include "sound/audiodevice.h"
#include "tests/app/paths_fixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Linux lists one entry in /proc/self/task for each thread of the process, so the number of
// entries is the number of threads.
int ThreadCount() {
  int count = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++count;
  return count;
}

class Startup : public PathsFixture {
protected:
  Startup() : cwd_(std::filesystem::current_path()) {}
  // The working directory, the log writer and the log level outlive the fixture, so without these
  // resets the next test would start in the folder this run moved to.
  ~Startup() override {
    std::filesystem::current_path(cwd_);
    gSystemLogWriter.Install(nullptr);
    SetLogLevel(kLogMax);
  }

  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), "quenvaline");
    // The pointers lead into the strings of args, so the program name has to be inserted before
    // they are taken. The closing null is not counted: {"--help"} gives an argc of 2 and three
    // pointers.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return StartPlayer(engine_, static_cast<int>(args.size()), argv.data());
  }
  // A log that does not exist reads as an empty string.
  std::string Log() const {
    std::ifstream in(SupportDir() + "messages.log");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The log an earlier run left, which a run that does not write to it must keep.
  void LeaveEarlierLog() const {
    std::filesystem::create_directories(SupportDir());
    // The temporary stream closes at the end of the statement, so the text is in the file before a
    // run starts.
    std::ofstream(SupportDir() + "messages.log") << kEarlierRun;
  }

  static constexpr const char* kEarlierRun = "0:00:00.000: an earlier run\n";

  std::filesystem::path cwd_;
  TEngine engine_;
};

TEST_F(Startup, AMissingGameFailsAndTearsEverythingDown) {
  // OpenAL's device stays open for the whole process, with its own threads, and the terminate
  // signals' watcher runs to its end: start both first, so only the player's threads are
  // counted whichever test ran before.
  EnsureAudioDevice();
  InstallTerminateSignals();
  int threadsBefore = ThreadCount();
  std::string game = tmp_.File("missing.qeb");
  EXPECT_EQ(Run({game}), -1);
  SDL_Quit();
  std::string log = Log();
  EXPECT_NE(log.find("Loading game from file '" + game + "' failed!\n"), std::string::npos) << log;
  EXPECT_TRUE(log.ends_with("Init failed, could not load game\n")) << log;
  // SupportDir() ends in a slash, and parent_path() strips just that, so the expected directory is
  // the support folder itself.
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(SupportDir()).parent_path());
  EXPECT_FALSE(std::filesystem::exists(ConfigDir() + "config.ini"));
  EXPECT_TRUE(engine_.shutDown);
  EXPECT_EQ(MainWindow, nullptr);
  EXPECT_EQ(gRenderer, nullptr);
  EXPECT_EQ(gEditorChannel.Find(), nullptr);
  // A thread joined just now may still be listed while the kernel finishes it; one left running
  // stays listed.
  for (int wait = 0; wait < 1000 && ThreadCount() != threadsBefore; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // The wait gives up after 1000 rounds of 2 ms, about two seconds, so a thread that never ends
  // fails here instead of hanging the test.
  EXPECT_EQ(ThreadCount(), threadsBefore);
}

TEST_F(Startup, ALogFileGivenOnTheCommandLineIsTheLogForTheWholeRun) {
  LeaveEarlierLog();
  std::string logFile = tmp_.File("run.log");
  testing::internal::CaptureStderr();
  // "loud" is no valid log level, yet the run goes on to load the game: the bad value is only
  // reported in the log.
  EXPECT_EQ(Run({"-lf", logFile, "-ll", "loud", tmp_.File("missing.qeb")}), -1);
  const std::string stderrText = testing::internal::GetCapturedStderr();
  SDL_Quit();
  std::ifstream in(logFile);
  std::string log(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(log.find("Invalid value for command line parameter 'loglevel'."), std::string::npos) << log;
  EXPECT_TRUE(log.ends_with("Init failed, could not load game\n")) << log;
  EXPECT_EQ(Log(), kEarlierRun);
  EXPECT_NE(stderrText.find("quenvaline: Loading game from file '" + tmp_.File("missing.qeb") + "' failed!\n"
                            "quenvaline: the log is " + logFile + "\n"),
            std::string::npos)
      << stderrText;
}

TEST_F(Startup, TheHelpAndARefusedCommandLineEndTheRunBeforeAnyLog) {
  const struct {
    std::vector<std::string> args;
    int result;
    const char* out;
    const char* err;
  } cases[] = {
      {{"--help"}, 1, "Usage: quenvaline [options] [game file]\n", ""},
      {{"-foo", "bar"}, -1, "", "quenvaline: unknown option '-foo' (quenvaline --help lists the options)\n"},
      {{"-lf", tmp_.File("run.log"), "-s"}, -1, "", "quenvaline: the option '-s' needs a value\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    LeaveEarlierLog();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run(c.args), c.result);
    const std::string out = testing::internal::GetCapturedStdout(), err = testing::internal::GetCapturedStderr();
    // The help goes on after its usage line, so only the start of stdout is compared, while stderr
    // must match in full.
    EXPECT_TRUE(out.starts_with(c.out)) << out;
    EXPECT_EQ(err, c.err);
    EXPECT_EQ(Log(), kEarlierRun);
    // In the last case -lf is complete before -s turns out to lack its value, and still no log
    // file may appear.
    EXPECT_FALSE(std::filesystem::exists(tmp_.File("run.log")));
    EXPECT_EQ(engine_.logStream, nullptr);
  }
}

TEST_F(Startup, ASavePathTakesTheLogAndNothingElse) {
  LeaveEarlierLog();
  const std::string savePath = tmp_.File("saves");
  EXPECT_EQ(Run({"-sp", savePath, tmp_.File("missing.qeb")}), -1);
  SDL_Quit();
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(savePath)) names.push_back(entry.path().filename());
  // Comparing the whole listing also catches any other file the run might put into the save
  // folder.
  EXPECT_EQ(names, std::vector<std::string>{"messages.log"});
  std::ifstream in(savePath + "/messages.log");
  std::string log(std::istreambuf_iterator<char>(in), {});
  EXPECT_TRUE(log.ends_with("Init failed, could not load game\n")) << log;
  EXPECT_EQ(Log(), kEarlierRun) << "the standard log folder keeps nothing of the run";
}

}  // namespace
