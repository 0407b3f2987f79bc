// The player's entry: start-up, then frames until it quits.
#include "app/engine.h"
#include "app/startup/startup.h"

int main(int argc, char* argv[]) {
  TEngine engine;
  if (const int started = StartPlayer(engine, argc, argv); started != 0) return started > 0 ? 0 : -1;
  RunFrameLoop(engine);
  return 0;
}
