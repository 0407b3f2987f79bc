// The player's entry: start-up, then frames until it quits.
#include <csignal>

#include "app/engine.h"
#include "app/startup/startup.h"

int main(int argc, char* argv[]) {
  // A write past the file-size limit fails and is reported as a full disk is; the signal's
  // default would end the game in the middle of a save.
  std::signal(SIGXFSZ, SIG_IGN);
  TEngine engine;
  if (const int started = StartPlayer(engine, argc, argv); started != 0) return started > 0 ? 0 : -1;
  RunFrameLoop(engine);
  return engine.exitStatus;
}
