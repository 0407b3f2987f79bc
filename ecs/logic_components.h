// The logic components: entity state that scenes, characters, objects and interfaces keep in
// the registry. The pointer components (TObject*, TButton* ...) link an entity back to the
// engine object that owns it or that it shows; they never own it.
#pragma once

#include "base/geometry.h"
#include "base/polygon.h"
#include "ecs/entity_events.h"
#include "ecs/entity_id.h"
#include "ecs/eparent.h"

#include <memory>

class b2Body;

/// The entity is updated, drawn and hit-tested.
struct EActive {};
/// The entity takes part in the draw pass.
struct ERenderable {};
/// The entity takes part in the scene's hit test.
struct EInteractable {};
/// The scene's hit test uses the entity's current animation frame.
struct EInteractWithAnimation {};
/// The character is present in the current scene.
struct ECharacterOnScene {};
/// The button is a slot that shows an inventory item.
struct EPlaceholder {};

/// Position in scene pixels.
struct EWalkPosition {
  int32_t x = 0;
  int32_t y = 0;
};

/// The polygon border the hit tests use, with the bounding rectangle of all its points.
struct EInteractionArea {
  std::unique_ptr<TPolygonList> polygons;
  TRect bounds;
};

/// Fields of the object's data that hold its snoop animation and the animation's position.
struct ESnoopField {
  int32_t animationField = 665;
  int32_t positionField = 666;
};

/// A Box2D body of a scene object. The world owns the body; the component's destroy listener
/// destroys it there. Positions in metres, angles in radians.
struct EPhysicsBody {
  b2Body* body = nullptr;
  float x = 0.0f;
  float y = 0.0f;
  float previousX = 0.0f;
  float previousY = 0.0f;
  float angle = 0.0f;
  float previousAngle = 0.0f;
};

// Pointer components, stored as the plain pointer types themselves.
class TQuenvalineObject;
class TButton;
class TGCharacter;
class TGWaySystem;
class TGScene;
class TObject;
class TGInterface;
class TextScrollPane;
class TShader;
