// The player's entry: start-up, then frames until it quits.
#include "app/startup.h"

int main(int argc, char* argv[]) {
  if (SDL_main(argc, argv) != 0) return -1;
  RunFrameLoop();
  return 0;
}
