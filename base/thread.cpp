// TMutex and wxThread over SDL's mutexes and threads.
#include "base/thread.h"

#include "base/log.h"
#include "base/tstring.h"

#include <SDL.h>

#include <unistd.h>

TMutex::TMutex() : mutex_(SDL_CreateMutex()) {}

TMutex::~TMutex() { SDL_DestroyMutex(mutex_); }

void TMutex::Lock() { SDL_LockMutex(mutex_); }

void TMutex::Unlock() { SDL_UnlockMutex(mutex_); }

// SDL returns 0 when it took the lock; a busy mutex and an error both give false.
bool TMutex::TryLock() { return SDL_TryLockMutex(mutex_) == 0; }

bool wxThread::Run() {
  // The new thread works on this object, so the object must stay alive until Wait has returned.
  thread_ = SDL_CreateThread(ThreadEntry, "wxThread", this);
  if (thread_) return true;
  if (gLogLevel >= kLogError) LogWithUTF8(kLogError, L"Could not start a thread: %s", SDL_GetError());
  return false;
}

void wxThread::Wait() {
  if (!thread_) return;
  SDL_WaitThread(thread_, nullptr);
  thread_ = nullptr;  // SDL has freed its record
}

int wxThread::ThreadEntry(void* data) {
  // The value Entry returns is dropped; results have to travel through the derived object's own
  // members.
  static_cast<wxThread*>(data)->Entry();
  return 0;
}

long GetCPUCount() { return sysconf(_SC_NPROCESSORS_ONLN); }

void PlatformInit() {}

void PlatformShutdown() {}
