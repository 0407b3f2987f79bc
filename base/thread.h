// The engine's lock and threads: recursive TMutex, its scope lock, and wxThread.
#pragma once

struct SDL_mutex;
struct SDL_Thread;

/// Recursive: the holder may lock again and must unlock as often as it locked.
class TMutex {
public:
  TMutex();
  ~TMutex();
  TMutex(const TMutex&) = delete;
  TMutex& operator=(const TMutex&) = delete;
  void Lock();
  void Unlock();
  /// True only when the lock was taken at once.
  bool TryLock();

private:
  SDL_mutex* mutex_;
};

class TMutexLocker {
public:
  explicit TMutexLocker(TMutex* mutex) : mutex_(mutex) { mutex_->Lock(); }
  ~TMutexLocker() { mutex_->Unlock(); }
  TMutexLocker(const TMutexLocker&) = delete;
  TMutexLocker& operator=(const TMutexLocker&) = delete;

private:
  TMutex* mutex_;
};

/// Runs Entry on a thread of its own. No stop request: a derived class gives Entry its own
/// stop signal; the owner sets it, calls Wait, and only then deletes the object.
class wxThread {
public:
  using ExitCode = void*;
  wxThread() = default;
  virtual ~wxThread() = default;
  wxThread(const wxThread&) = delete;
  wxThread& operator=(const wxThread&) = delete;
  void Create() {}
  /// False (and logged) when the thread could not be started.
  bool Run();
  /// Returns when Entry has returned; at once when the thread was never started.
  void Wait();

protected:
  virtual ExitCode Entry() = 0;

private:
  static int ThreadEntry(void* data);
  SDL_Thread* thread_ = nullptr;
};

/// Processors online, -1 when the system cannot tell.
long GetCPUCount();
/// Start-up and shutdown hooks of the platform; nothing to do here.
void PlatformInit();
void PlatformShutdown();
