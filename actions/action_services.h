// What the running actions are handed by the layers above them when they are made: the game
// control they act on, where the running characters are found, the host their movie natives open
// movies with, the fonts their font natives use and the running animations. All of them are
// there for as long as the running actions live.
#pragma once

class TActionGameControl;
class TFontManager;
class TObjectMovieHost;
class TRunningAnimations;
class TSceneGameControl;

struct TActionServices {
  TActionGameControl& control;
  /// Where the running characters are found.
  TSceneGameControl& scene;
  /// What the natives open movies with.
  TObjectMovieHost& movies;
  /// What the script handles of fonts measure and draw with.
  TFontManager& fonts;
  /// The running game's animations, which the natives and commands find frames in.
  TRunningAnimations& animations;
};
