// A counting semaphore for threads that hand work to each other.
#pragma once

struct SDL_semaphore;

class TSemaphore {
public:
  /// Starts at count 0.
  TSemaphore();
  ~TSemaphore();
  TSemaphore(const TSemaphore&) = delete;
  TSemaphore& operator=(const TSemaphore&) = delete;
  /// Adds one, waking one waiter; SDL's result (0 on success).
  int Post();
  /// Waits without limit for a count above 0 and takes one; SDL's result.
  int Wait();

private:
  SDL_semaphore* semaphore_;
};
