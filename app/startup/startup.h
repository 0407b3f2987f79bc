// The player's start and end: the start-up, the engine's set-up and its tear-down.
#pragma once

#include "base/geometry.h"

class TCmdLineParser;
struct TEngine;

/// SDL, the log and the engine's set-up from the command line, for a new engine: 0 once the
/// game runs, 1 when it only printed the help, -1 when the command line was refused (told on
/// standard error) or the game could not start (logged, told in a box and on standard error,
/// the engine shut down).
int StartPlayer(TEngine& engine, int argc, char* argv[]);

/// Sets up the engine after SDL: settings, editor channel, game, window. False when no game
/// could be loaded or the window could not be opened (both logged).
bool EngineInit(TEngine& engine, TSize& windowSize, TSize& gameSize, int argc, const TCmdLineParser& parser);
/// Frees everything in the fixed order; writeSettings writes the volumes to "config.ini".
void EngineShutdown(TEngine& engine, bool writeSettings);

/// Runs frames until the player quits or is told to end; then nothing is left running.
void RunFrameLoop(TEngine& engine);

/// Switches the device's idle timer (the screen saver here) as the 20-second timer re-applies.
void SetIdleTimerWantedOff(TEngine& engine, bool off);
