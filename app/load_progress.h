// The player's receiver of the project file's load progress: the readers queue it from their
// thread, the frame hands it over on the main thread, and it shows in the log at level Max.
#pragma once

class EventHandler;

/// One for the process; null while no queue is installed (a game control without the player's
/// start-up), so that nothing is queued for nobody.
EventHandler* LoadProgressTarget();
