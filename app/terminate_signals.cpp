// The terminate signals' handler and their watcher thread.
#include "app/terminate_signals.h"

#include "base/script_guard.h"
#include "lua/lua_limits.h"

#include <SDL.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace {

// A handler may only touch lock-free atomics and call async-signal-safe functions: the flag,
// and a byte written into the watcher's pipe.
std::atomic<bool> gTerminateRequested{false};
int gTerminateWake[2] = {-1, -1};

static_assert(std::atomic<bool>::is_always_lock_free);

void OnTerminateSignal(int) {
  const int saved = errno;
  gTerminateRequested.store(true);
  const char byte = 1;
  [[maybe_unused]] ssize_t written = write(gTerminateWake[1], &byte, 1);
  errno = saved;
}

void SayOnStderr(const char* text) { [[maybe_unused]] ssize_t written = write(STDERR_FILENO, text, std::strlen(text)); }

// Lives to the end of the process. A frame that never comes takes no quit event, so after the
// grace period (or at a second signal) the process ends here. Config and savegames are written
// beside their files and renamed into place, so an end at any moment leaves them whole.
void WatchTerminate(std::chrono::milliseconds grace) {
  char byte = 0;
  while (read(gTerminateWake[0], &byte, 1) != 1) {
    if (errno != EINTR) return;
  }
  // A stuck script gives its frame back, so that the game can end in order.
  StopLuaScripts();
  StopScriptCalls();
  pollfd wake{gTerminateWake[0], POLLIN, 0};
  while (poll(&wake, 1, static_cast<int>(grace.count())) < 0 && errno == EINTR) {
  }
  SayOnStderr("The player did not end within its grace period after the terminate signal; it ends now.\n");
  _exit(0);
}

}  // namespace

void InstallTerminateSignals(std::chrono::milliseconds grace) {
  if (gTerminateWake[0] >= 0 || pipe(gTerminateWake) != 0) return;
  // SDL's own handlers would turn the signals into a quit event only, which a frame that never
  // comes never reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  std::thread(WatchTerminate, grace).detach();
  struct sigaction action {};
  action.sa_handler = OnTerminateSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool IsTerminateRequested() { return gTerminateRequested.load(); }
