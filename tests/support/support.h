// Helpers shared by the tests: temporary folders, outside reference tools, fixtures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

/// A fresh folder under the system's temporary directory, removed with everything in it.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  /// Path of a name inside the folder, as UTF-8 text.
  std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
  std::filesystem::path path_;
};

struct CommandResult {
  int exitCode = -1;
  std::string output;  // standard output only
};

/// Runs a shell command line and collects its standard output.
CommandResult RunCommand(const std::string& commandLine);

/// Debian's interpreter, which has python3-numpy and friends (not a user's pyenv one).
inline const char* DebianPython() { return "/usr/bin/python3"; }

/// The factor a loaded or small machine gives the tests' limits (QUENVALINE_TEST_TIME_SCALE, at
/// least 1): limits and waits grow by it, never the checks of a result.
double TimeScale();

/// Whether this run also checks how long things take (QUENVALINE_TIMED_CHECKS is set). Only
/// ctest entries labelled "long" set it, for scripts/test --long; the other runs check counts,
/// orders and outcomes, which no machine's speed or load changes.
bool TimedChecks();

/// Runs work on a thread of its own and waits for it. Work that has not ended after seconds
/// times TimeScale(), which only a hang reaches, can't be stopped: what() is printed and the
/// process ends with status 1 rather than wait for ever.
void EndsOrExit(double seconds, const std::function<void()>& work, const std::function<std::string()>& what);

/// The length of a randomised run: fallback in an ordinary run, the number in the environment
/// variable where the long run sets one.
int RunLength(const char* variable, int fallback);

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

/// Sets or clears environment variables for a scope and puts the old values back afterwards.
class ScopedEnvironment {
public:
  ScopedEnvironment() = default;
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  /// A null value removes the variable.
  void Set(const std::string& name, const char* value);

private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

/// The growth of this process's peak resident memory since construction (Linux's high-water
/// mark, reset through /proc/self/clear_refs), to show that a read stays within bounds.
class PeakMemory {
public:
  PeakMemory();
  /// 0 when the mark can't be read.
  uint64_t GrowthBytes() const;

private:
  uint64_t start_ = 0;
};

/// Lowers the file-size limit for a scope; writes past it fail with EFBIG instead of ending
/// the process with SIGXFSZ.
class ScopedFileSizeLimit {
public:
  explicit ScopedFileSizeLimit(uint64_t bytes);
  ~ScopedFileSizeLimit();
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
  uint64_t previousSoft_ = 0;
  void (*previousHandler_)(int) = nullptr;
};

/// Quotes a text for a POSIX shell command line.
std::string ShellQuote(const std::string& text);

/// Runs a Python script with Debian's interpreter and the given arguments (each quoted).
CommandResult RunPythonScript(const std::string& script, const std::vector<std::string>& arguments);

}  // namespace testsupport
