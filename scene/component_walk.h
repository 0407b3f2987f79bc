// The walk over an owner's components (a scene object's or a button's): each entry, by
// component type, becomes components of the owner's entity and members of the owner.
#pragma once

#include "base/geometry.h"
#include "base/service.h"
#include "data/qelobjref.h"
#include "ecs/entity_id.h"
#include "scene/behaviour_components.h"

#include <cstdint>
#include <memory>
#include <vector>

class EComponent;
struct TComponentContext;
class TShader;

/// How a text component reaches the game control's running texts (TComponentContext::texts).
class TComponentTexts {
public:
  /// Shows the text on the owner in place of its earlier one; scaled offsets follow the view.
  virtual void ShowText(const TQelObjRef& text, const TQelObjRef& owner, int32_t alignment, const TQelObjRef& font,
                        const TPoint& offset, bool scaled) = 0;

protected:
  ~TComponentTexts() = default;
};

/// The owner's fields that a component walk reads and writes.
struct TComponentFields {
  int32_t components;
  int32_t offset;
  int32_t rotationCentre;
  int32_t rotation;
  int32_t scale;
  TBehaviourBase base;
  /// Bodies and shapes are taken (scene objects) or ignored (buttons).
  bool physics;
};

/// What the walk fills: the owner's entity, its own shader and its behaviours.
struct TComponentOwner {
  const TQelObjRef& data;
  EntityId entity;
  /// The object under construction while texts and behaviours are made.
  EComponent* self;
  std::unique_ptr<TShader>& ownShader;
  std::vector<std::unique_ptr<TComponentBehaviour>>& behaviours;
  const TComponentContext& context;
};

/// Walks the components by type: transform (0), text (1), particles (2), body (3), shader (7),
/// behaviour (8), movie (9) and shapes (100 to 102); other types are ignored. An entry whose
/// text is no JSON is skipped with a message; a movie without a file ends the walk.
void LoadComponents(const TComponentFields& fields, TComponentOwner& owner);
