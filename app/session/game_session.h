// What one running game owns, as members: the game control owns the one session and hands each
// member by reference to the parts that use it.
#pragma once

#include "actions/animation/running_animations.h"

struct TGameSession {
  TRunningAnimations animations;
};
