// The id of a new game.
#pragma once

#include <string>

/// The decimal text of a number 0 to 2^31 - 1. The numbers come from a full-period sequence
/// started at a random place once per process, so no two games of a process share an id and
/// games of different processes differ as a rule; the C library's generator is left alone.
std::string NewGameId();
