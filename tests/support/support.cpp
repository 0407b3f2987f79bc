/*
 * Implements the helpers that tests use to run commands, read and write files, and change
 * process-wide state for a while. The scoped types save the old state when they change it and put
 * it back in their destructors, so they must be destroyed in the reverse order of their creation
 * when they touch the same state. Script runs quote their arguments and then go through the same
 * pipe reader as plain commands.
 */
#include "tests/support/support.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <sstream>
#include <stdexcept>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>

namespace testsupport {

ScopedFileSizeLimit::ScopedFileSizeLimit(uint64_t bytes) {
  previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  previousSoft_ = limit.rlim_cur;
  // Only the soft limit moves. The hard limit stays, so the destructor may raise the soft one
  // again without privileges.
  limit.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  // The limit goes back before the handler, so SIGXFSZ stays ignored while the lowered limit
  // holds.
  limit.rlim_cur = previousSoft_;
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, previousHandler_);
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quenvaline-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the real name only after this call.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

CommandResult RunCommand(const std::string& commandLine) {
  CommandResult result;
  FILE* pipe = popen(commandLine.c_str(), "r");
  if (!pipe) return result;
  char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  int status = pclose(pipe);
  // A shell ended by a signal gives -1, as does a pipe that could not be opened.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

double TimeScale() {
  const char* scale = std::getenv("QUENVALINE_TEST_TIME_SCALE");
  // Text that is no number reads as 0 and so gives 1.
  return scale ? std::max(1.0, std::atof(scale)) : 1.0;
}

bool TimedChecks() { return std::getenv("QUENVALINE_TIMED_CHECKS") != nullptr; }

void EndsOrExit(double seconds, const std::function<void()>& work, const std::function<std::string()>& what) {
  auto running = std::async(std::launch::async, work);
  if (running.wait_for(std::chrono::duration<double>(seconds * TimeScale())) != std::future_status::ready) {
    std::fprintf(stderr, "never ended: %s\n", what().c_str());
    std::fflush(stderr);
    // Returning or throwing here would block, because the future's destructor waits for the
    // thread.
    std::_Exit(1);
  }
  // Rethrows in the caller whatever work threw.
  running.get();
}

int RunLength(const char* variable, int fallback) {
  const char* length = std::getenv(variable);
  return length ? std::atoi(length) : fallback;
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

ScopedEnvironment::~ScopedEnvironment() {
  // Newest first, so a name set twice ends at its first value: from 1, setting 2 then 3 saves 1
  // and 2, and restores 2, then 1.
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
    else unsetenv(it->first.c_str());
  }
}

void ScopedEnvironment::Set(const std::string& name, const char* value) {
  const char* old = getenv(name.c_str());
  saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
  if (value) setenv(name.c_str(), value, 1);
  else unsetenv(name.c_str());
}

std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  // A single quote closes the text, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

CommandResult RunPythonScript(const std::string& script, const std::vector<std::string>& arguments) {
  std::string command = std::string(DebianPython()) + " " + ShellQuote(script);
  for (const std::string& argument : arguments) command += " " + ShellQuote(argument);
  return RunCommand(command);
}

namespace {

// A "Name:   123 kB" line of /proc/self/status, in bytes.
uint64_t StatusBytes(const char* name) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(name, 0) == 0) return std::stoull(line.substr(std::strlen(name))) * 1024;
  return 0;
}

}  // namespace

PeakMemory::PeakMemory() {
  // The temporary stream closes at the end of this statement, so the reset is written before the
  // mark is read.
  std::ofstream("/proc/self/clear_refs") << "5";
  start_ = StatusBytes("VmHWM:");
}

uint64_t PeakMemory::GrowthBytes() const {
  const uint64_t peak = StatusBytes("VmHWM:");
  // The comparison keeps the unsigned subtraction from wrapping when the peak reads lower than the
  // start.
  return peak > start_ ? peak - start_ : 0;
}

}  // namespace testsupport
