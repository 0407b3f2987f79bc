// What items, buttons and interfaces need of the layers above the scene beyond what scene
// objects need (scene/objects/object_host.h): the game control, handed to each interface, and
// script behaviours.
#pragma once

#include "base/geometry.h"
#include "base/service.h"
#include "base/tstring.h"
#include "data/qelobjref.h"
#include "ecs/entity_id.h"
#include "scene/behaviour_components.h"

#include <memory>
#include <vector>

struct TComponentContext;
class TGAnimation;
class TGInterface;
struct TMatrix3;

// Running animations of an owner entity, through the context's animations.
/// Starts the animation forwards from its first frame at 100 % for the owner, or joins the
/// running one; null when it does not run.
TGAnimation* StartOwnedAnimation(const TComponentContext& context, TQuenvalineObject* animation, EntityId owner);
/// Takes the owner off the animation; nothing for none.
void RemoveAnimationOwner(const TComponentContext& context, TGAnimation* animation, EntityId owner);
/// Null without an animation (ecs/animation_rect.h's frame source knows it).
TQuenvalineObject* GetRunningAnimationData(const TComponentContext& context, TGAnimation* animation);
/// The interaction's saved and hovered objects are forgotten.
void ResetInteraction(const TComponentContext& context);

/// What the interfaces ask of the game control.
class TInterfaceGameControl {
public:
  /// Lays the interface out on the screen again.
  virtual void UpdateInterfaces(TGInterface* interface, bool placePointer) = 0;
  /// Null when there is no current character.
  virtual TQelObjRef GetCurrentCharacterData() = 0;
  /// The action text under the pointer now.
  virtual TString GetActionText() = 0;
  /// Width in pixels of the text in the font object's font.
  virtual int32_t MeasureText(const TQelObjRef& font, const TString& text) = 0;
  virtual void DrawText(const TQelObjRef& font, const TString& text, const TMatrix3& transform, const TPoint& at,
                        float opacity) = 0;

protected:
  ~TInterfaceGameControl() = default;
};

/// What the game control hands each running interface it makes, for the interface's whole life:
/// the player's services fill it while a game runs (tests fill it with fakes); null for none.
struct TInterfaceContext {
  const TComponentContext& components;
  TInterfaceGameControl* control = nullptr;
};

