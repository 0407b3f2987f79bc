// A Lua text panel as the master control's input routing and the draws see it; the Lua graphics
// module makes and shows them.
#pragma once

#include "base/geometry.h"
#include "ecs/entity_id.h"

#include <vector>

class TQuenvalineObject;

class TextScrollPane {
public:
  virtual ~TextScrollPane() = default;
  /// A mouse kind 1 to 13 at a point in game coordinates; true when the panel takes it, which
  /// ends the game's own handling of that event.
  virtual bool HandleMouse(int kind, const TPoint& point) = 0;
  /// Tied to an interface button, the panel is drawn in the button's place by the entity draw;
  /// otherwise the frame draws it after the interfaces.
  virtual bool IsTiedToButton() const = 0;
  virtual void Draw() = 0;
};

/// What the panels need of the running game, which hands its control's to the Lua state
/// (TLuaHosts).
class TScrollPaneHost {
public:
  /// Each at most once, in the order of showing.
  virtual std::vector<TextScrollPane*>& GetShownPanes() = 0;
  /// The button's entity in each interface of the game control's list that has it.
  virtual std::vector<EntityId> FindButtonEntities(const TQuenvalineObject* button) = 0;

protected:
  ~TScrollPaneHost() = default;
};
