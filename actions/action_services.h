// What the running actions are handed by the layers above them: the game control they act on,
// the script language's compiled parts, the host its movie natives open movies with and the fonts
// its font natives use. Null members: none handed.
#pragma once

class TActionGameControl;
class TCompiledActionParts;
class TFontManager;
class TObjectMovieHost;
class TRunningAnimations;
class TSceneGameControl;

struct TActionServices {
  TActionGameControl* control = nullptr;
  /// Where the running characters are found.
  TSceneGameControl* scene = nullptr;
  TCompiledActionParts* compiledParts = nullptr;
  /// What the natives open movies with.
  TObjectMovieHost* movies = nullptr;
  /// What the script handles of fonts measure and draw with.
  TFontManager* fonts = nullptr;
  /// The running game's animations, which the natives and commands find frames in.
  TRunningAnimations* animations = nullptr;
};

/// The running actions' services; those who make them fill them and take them back.
TActionServices& RunningActionServices();
