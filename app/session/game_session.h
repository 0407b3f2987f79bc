// What one running game owns, as members: the game control owns the one session and hands each
// member by reference to the parts that use it.
#pragma once

#include "actions/action_services.h"
#include "actions/animation/running_animations.h"
#include "actions/running_actions.h"
#include "scene/characters/character_roster.h"
#include "scene/texts/text_presenter.h"

struct TGameSession {
  /// What the running actions act on, with the session's own animations; each outlives the
  /// session and is only kept while the session is made, as is the text context.
  TGameSession(TActionGameControl& control, TSceneGameControl& scene, TObjectMovieHost& movies, TFontManager& fonts,
               TQuenvalineGame& game, const TTextContext& textContext, TTextPresenter::TEntityFinder findEntity);
  ~TGameSession();
  TGameSession(const TGameSession&) = delete;
  TGameSession& operator=(const TGameSession&) = delete;

  TRunningAnimations animations;
  TCharacterRoster roster;
  TTextPresenter texts;
  // Last: its actions' frames and ends start in it, and it goes first.
  TRunningActions actions;
};
