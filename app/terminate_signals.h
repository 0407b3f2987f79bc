// Ending the player on SIGTERM and SIGINT from whatever it is doing: the handler only marks the
// request, the frame loop ends the game as a quit does, and a watcher ends the process itself
// when the game has not ended within the grace period (a load, a stuck script, a hung frame).
#pragma once

#include <chrono>

/// The time the frame loop has to end the game after a terminate signal.
inline constexpr std::chrono::milliseconds kTerminateGrace{1500};

/// Takes SIGTERM and SIGINT from here on and starts the watcher; later calls do nothing.
void InstallTerminateSignals(std::chrono::milliseconds grace = kTerminateGrace);
/// A terminate signal has come.
bool IsTerminateRequested();
