// The game control behind the movies on scene objects and buttons: the game's settings for
// them, their entities, and pausing them for a menu.
#pragma once

#include "app/game_queries.h"
#include "scene/component_movie.h"

class TGameControl;

class TGameObjectMovies final : public TObjectMovieHost, public TEntityMoviePlayer {
public:
  explicit TGameObjectMovies(TGameControl& control) : control_(control) {}

  TQelObjRef GetGameObject() override;
  TFontManager* GetFontManager() override;
  EntityId GetObjectEntity(const TQelObjRef& object) override;

  bool IsPlaying(TMovie* movie) override;
  void Pause(TMovie* movie) override;
  void Resume(TMovie* movie) override;

private:
  TGameControl& control_;
};
