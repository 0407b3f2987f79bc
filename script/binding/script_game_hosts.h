// The script engine's context on the game's side: the hosts that the natives of a running game
// call (its behaviours, delays, interaction and object movies), handed over by the player while
// its game control runs. One per process: compiled code calls natives without a context of its
// own.
#pragma once

class TInteractionHost;
class TScriptBehaviourHost;
class TScriptDelayHost;
class TObjectMovieHost;

/// Not owned; null while no game runs.
struct TScriptGameHosts {
  TScriptBehaviourHost* behaviours = nullptr;
  TScriptDelayHost* delays = nullptr;
  /// The game control as the interaction sees it: entities for objects.
  TInteractionHost* interaction = nullptr;
  TObjectMovieHost* movies = nullptr;
};

TScriptGameHosts& ScriptGameHosts();
