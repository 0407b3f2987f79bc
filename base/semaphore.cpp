// TSemaphore over SDL's semaphore.
#include "base/semaphore.h"

#include <SDL.h>

TSemaphore::TSemaphore() : semaphore_(SDL_CreateSemaphore(0)) {}

TSemaphore::~TSemaphore() { SDL_DestroySemaphore(semaphore_); }

int TSemaphore::Post() { return SDL_SemPost(semaphore_); }

// Blocks the calling thread; a Post made earlier is counted and lets it return at once.
int TSemaphore::Wait() { return SDL_SemWait(semaphore_); }
