// What the scene control hands each running scene it makes, for the scene's whole life: the
// player's services fill it while a game runs (tests fill it with fakes); null for none.
#pragma once

class TSceneActions;
class TSceneAnimations;
struct TComponentContext;
class TSavegameStore;
class TSceneCharacters;
class TSceneGameControl;

struct TSceneContext {
  const TComponentContext& components;
  TSceneGameControl* control = nullptr;
  TSavegameStore* savegames = nullptr;
  TSceneActions* actions = nullptr;
  TSceneAnimations* animations = nullptr;
  /// Stays while the scene control is torn down: its scenes detach their characters with it.
  TSceneCharacters* characters = nullptr;
};
