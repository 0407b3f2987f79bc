// The player's start and end: SDL_main, the engine's set-up and its tear-down.
#pragma once

#include "base/geometry.h"

class TCmdLineParser;
class TScriptDebugger;

extern "C" int SDL_main(int argc, char* argv[]);

/// Sets up the engine after SDL: settings, editor channel, game, window. False when no game
/// could be loaded or the window could not be opened (both logged).
bool EngineInit(TSize& windowSize, TSize& gameSize, int argc, const TCmdLineParser& parser);
/// Frees everything in the fixed order; writeSettings writes the volumes to "config.ini".
void EngineShutdown(bool writeSettings);

/// The editor channel and debugger, from EngineInit to EngineShutdown; null outside them.
TScriptDebugger* GetScriptDebugger();

/// Runs frames until the player quits or is told to end; then nothing is left running.
void RunFrameLoop();

/// Switches the device's idle timer (the screen saver here) as the 20-second timer re-applies.
void SetIdleTimerWantedOff(bool off);
