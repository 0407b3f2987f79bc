// What scenes, their objects, interfaces and their buttons make their components and script
// behaviours with, and what runs their animations, particles and hooks. The game control owns
// it and hands it to what it makes (scene objects get it from their scene, buttons from their
// interface); the player's services fill it while a game runs, and tests fill it with fakes.
// The registry is the game's own; null members are services that are not there.
#pragma once

class TBehaviourFactory;
class TEntityRegistry;
class TComponentTexts;
class TObjectAnimations;
class TObjectInteraction;
class TObjectMovieHost;
class TSceneRuntime;

struct TComponentContext {
  TEntityRegistry& registry;
  TBehaviourFactory* behaviours = nullptr;
  TComponentTexts* texts = nullptr;
  TSceneRuntime* runtime = nullptr;
  TObjectMovieHost* movies = nullptr;
  // These two stay while the game control is taken down: what it owns lets go of its
  // animations and of the hovered entity then.
  TObjectAnimations* animations = nullptr;
  TObjectInteraction* interaction = nullptr;
};
