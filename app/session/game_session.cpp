// The session's members, and the hand-over of its running actions to the script natives and the
// running animations, which are called without a context of their own.
#include "app/session/game_session.h"

#include "actions/animation/animation_services.h"
#include "actions/natives/script_natives.h"

TGameSession::TGameSession(const TActionServices& actionServices) : actions(actionServices) {
  SetNativeActions(&actions);
  RunningAnimationServices().actions = &actions;
}

TGameSession::~TGameSession() {
  if (RunningAnimationServices().actions == &actions) RunningAnimationServices().actions = nullptr;
  if (GetNativeActions() == &actions) SetNativeActions(nullptr);
}
