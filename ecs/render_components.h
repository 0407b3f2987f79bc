// The render state of an entity: colour, transforms, fades, what it shows and a few tags. Plain
// records in the registry's pools; the pointers do not own unless said.
#pragma once

#include "base/matrix.h"

#include <cstdint>
#include <vector>

class TSprite;  // data/sprite.h
class TGAnimation;
class TParticles;
class TMovie;
class TGText;

/// Tint factors and opacity, each 0..1.
struct RColor {
  float c0 = 1.0f;
  float c1 = 1.0f;
  float c2 = 1.0f;
  float alpha = 1.0f;
};

/// Entity-local pixels to render-target pixels; whoever writes matrix writes its inverse too.
struct RTransform {
  TMatrix3 matrix;
  TMatrix3 inverse;
  int32_t flag = 0;
};

/// The local transform relative to the parent. A pivot of -1 is the centre of what is shown.
struct RTransforms {
  float offsetX = 0.0f;
  float offsetY = 0.0f;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  float rotation = 0.0f;  // radians
  int32_t pivotX = -1;
  int32_t pivotY = -1;
};

/// The data field that mirrors the entity's opacity in percent.
struct RAlphaField {
  uint32_t fieldId = 0;
};

/// A running opacity fade.
struct RToDestAlpha {
  float start = 0.0f;
  float target = 0.0f;
  int32_t duration = 0;  // milliseconds
  int32_t elapsed = 0;
};

struct RSprite {
  TSprite* sprite = nullptr;
};

/// The entity's current animation.
struct RAnimation {
  TGAnimation* animation = nullptr;
};

/// Several running animations, in a list that the scene object keeps.
struct RAnimations {
  std::vector<TGAnimation*>* animations = nullptr;
};

/// Owned: the destroy listener deletes the particle system.
struct RParticles {
  TParticles* particles = nullptr;
};

/// Lua registry reference of the userdata that wraps the particle system; -1 for none.
struct RParticlesLuaIndex {
  int32_t reference = -1;
};

/// The movie is owned through the component.
struct RMovie {
  TMovie* movie = nullptr;
  float x = 0.0f;
  float y = 0.0f;
  float scale = 1.0f;
};

struct RText {
  TGText* text = nullptr;
};

/// Brightness of a scene root.
struct RBrightness {
  float factor = 1.0f;
};

/// The highlight animation of a scene object.
struct RSnoop {
  float alpha = 0.0f;
  int32_t x = 0;
  int32_t y = 0;
  TGAnimation* animation = nullptr;
};

/// Parallax factors applied to the parent's translation.
struct RScrollFactor {
  float x = 1.0f;
  float y = 1.0f;
};

/// The scroll state of a scene root.
struct RSceneScroll {
  float scrollX = 0.0f;
  float scrollY = 0.0f;
  int32_t viewWidth = 0;
  int32_t viewHeight = 0;
  int32_t areaX = 0;
  int32_t areaY = 0;
  int32_t areaWidth = 0;
  int32_t areaHeight = 0;
  int32_t sceneWidth = 0;
  int32_t sceneHeight = 0;
  bool scrollOnEdges = false;
};

/// The entity's colour comes from the scene's light map.
struct RLightmapAffected {};
/// Script behaviours of the entity's object get their Render hook during the draw.
struct RObjBehRender {};
