// What one running game owns, as members: the game control owns the one session and hands each
// member by reference to the parts that use it.
#pragma once

#include "actions/animation/running_animations.h"
#include "scene/characters/character_roster.h"
#include "scene/texts/text_presenter.h"

struct TGameSession {
  /// The text context outlives the session.
  TGameSession(TQuenvalineGame& game, const TTextContext& textContext, TTextPresenter::TEntityFinder findEntity)
      : texts(game, textContext, std::move(findEntity)) {}

  TRunningAnimations animations;
  TCharacterRoster roster;
  TTextPresenter texts;
};
