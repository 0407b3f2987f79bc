// The player's entry: start-up, then frames until it quits.
#include "app/engine.h"
#include "app/startup/startup.h"

int main(int argc, char* argv[]) {
  TEngine engine;
  if (StartPlayer(engine, argc, argv) != 0) return -1;
  RunFrameLoop(engine);
  return engine.exitStatus;
}
