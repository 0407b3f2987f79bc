// The session's members, and the hand-over of its running actions to the script natives and the
// running animations, which are called without a context of their own.
#include "app/session/game_session.h"

#include "actions/animation/animation_services.h"
#include "actions/natives/script_natives.h"

TGameSession::TGameSession(TActionGameControl& control, TSceneGameControl& scene, TObjectMovieHost& movies,
                           TFontManager& fonts, TQuenvalineGame& game, const TTextContext& textContext,
                           TTextPresenter::TEntityFinder findEntity)
    : texts(game, textContext, std::move(findEntity)), actions({control, scene, movies, fonts, animations}) {
  SetNativeActions(&actions);
  animations.GetServices().actions = &actions;
}

TGameSession::~TGameSession() {
  animations.GetServices().actions = nullptr;
  if (GetNativeActions() == &actions) SetNativeActions(nullptr);
}
