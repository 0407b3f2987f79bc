// TMutex and wxThread over SDL's mutexes and threads.
#include "base/thread.h"

#include <SDL.h>

#include <unistd.h>

TMutex::TMutex() : mutex_(SDL_CreateMutex()) {}

TMutex::~TMutex() { SDL_DestroyMutex(mutex_); }

void TMutex::Lock() { SDL_LockMutex(mutex_); }

void TMutex::Unlock() { SDL_UnlockMutex(mutex_); }

bool TMutex::TryLock() { return SDL_TryLockMutex(mutex_) == 0; }

bool wxThread::Run() {
  thread_ = SDL_CreateThread(ThreadEntry, "wxThread", this);
  return thread_ != nullptr;
}

void wxThread::Wait() {
  if (!thread_) return;
  SDL_WaitThread(thread_, nullptr);
  thread_ = nullptr;  // SDL has freed its record
}

int wxThread::ThreadEntry(void* data) {
  static_cast<wxThread*>(data)->Entry();
  return 0;
}

long GetCPUCount() { return sysconf(_SC_NPROCESSORS_ONLN); }

void PlatformInit() {}

void PlatformShutdown() {}
