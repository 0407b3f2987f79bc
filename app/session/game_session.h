// What one running game owns, each a member, made complete with the game control that owns the
// session: what the lower layers are handed comes from here by reference.
#pragma once

#include "actions/running_actions.h"

struct TGameSession {
  explicit TGameSession(const TActionServices& actionServices);
  ~TGameSession();
  TGameSession(const TGameSession&) = delete;
  TGameSession& operator=(const TGameSession&) = delete;

  TRunningActions actions;
};
