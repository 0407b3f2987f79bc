// Execute and ExecuteWithOutput over fork, execvp and a pipe.
#include "base/process.h"

#include "base/log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr size_t kOutputLimit = 4096;
constexpr int kCannotStart = 127;  // the shell's status for a program that could not be run

// The argument vector, built before fork: the child may only make async-signal-safe calls.
std::vector<char*> ArgumentVector(std::vector<std::string>& arguments) {
  std::vector<char*> vector;
  for (auto& a : arguments) vector.push_back(a.data());
  vector.push_back(nullptr);
  return vector;
}

[[noreturn]] void ExecChild(char** argv) {
  execvp(argv[0], argv);
  _exit(kCannotStart);
}

void LogFailure(const TString& commandLine, const char* what) {
  if (gLogLevel >= kLogError)
    LogMessage(kLogError, L"Could not run %s: %s", commandLine.c_str(), FromUTF8(what).c_str());
}

// Waits for this child only and turns its end into the result.
long WaitForChild(pid_t child, const TString& commandLine) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      LogFailure(commandLine, strerror(errno));
      return -1;
    }
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return 0;
  if (gLogLevel >= kLogError) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotStart)
      LogMessage(kLogError, L"Could not run %s: not started or exit status 127", commandLine.c_str());
    else if (WIFEXITED(status))
      LogMessage(kLogError, L"%s failed with exit status %d", commandLine.c_str(), WEXITSTATUS(status));
    else
      LogMessage(kLogError, L"%s ended by signal %d", commandLine.c_str(), WTERMSIG(status));
  }
  return -1;
}

// The child inherits the parent's unwritten stdio buffers; a child whose exit flushes them (as
// under ThreadSanitizer) would write the parent's output again, into the captured output too.
void FlushBeforeFork() { fflush(nullptr); }

}  // namespace

std::vector<std::string> SplitCommandLine(const TString& commandLine) {
  std::vector<std::string> arguments(1);
  bool quoted = false;
  for (char c : ToUTF8(commandLine)) {
    if (c == ' ' && !quoted)
      arguments.emplace_back();
    else if (c == '"')
      quoted = !quoted;
    else
      arguments.back().push_back(c);
  }
  return arguments;
}

long Execute(const TString& commandLine) {
  std::vector<std::string> arguments = SplitCommandLine(commandLine);
  std::vector<char*> argv = ArgumentVector(arguments);
  FlushBeforeFork();
  pid_t child = fork();
  if (child < 0) {
    LogFailure(commandLine, strerror(errno));
    return -1;
  }
  if (child == 0) ExecChild(argv.data());
  return WaitForChild(child, commandLine);
}

long ExecuteWithOutput(const TString& commandLine, std::string& output) {
  std::vector<std::string> arguments = SplitCommandLine(commandLine);
  std::vector<char*> argv = ArgumentVector(arguments);
  int ends[2];
  // Close-on-exec: children that other threads start meanwhile must not hold the write end.
  if (pipe2(ends, O_CLOEXEC) != 0) {
    LogFailure(commandLine, strerror(errno));
    return -1;
  }
  FlushBeforeFork();
  pid_t child = fork();
  if (child < 0) {
    LogFailure(commandLine, strerror(errno));
    close(ends[0]);
    close(ends[1]);
    return -1;
  }
  if (child == 0) {
    dup2(ends[1], STDOUT_FILENO);  // dup2 clears close-on-exec on the copies
    dup2(ends[1], STDERR_FILENO);
    ExecChild(argv.data());
  }
  close(ends[1]);
  std::string kept;
  size_t total = 0;
  char piece[4096];
  for (;;) {
    ssize_t got = read(ends[0], piece, sizeof piece);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      kept.clear();  // a read error counts as no output
      break;
    }
    if (got == 0) break;
    size_t room = kOutputLimit - kept.size();
    kept.append(piece, static_cast<size_t>(got) < room ? static_cast<size_t>(got) : room);
    total += static_cast<size_t>(got);
  }
  close(ends[0]);
  output = std::move(kept);
  if (total > kOutputLimit && gLogLevel >= kLogWarning)
    LogMessage(kLogWarning, L"Output of %s cut at %d of %lld bytes", commandLine.c_str(),
               static_cast<int>(kOutputLimit), static_cast<long long>(total));
  return WaitForChild(child, commandLine);
}
