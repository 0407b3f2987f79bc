// The savegame slots that a menu scene lists, as the savegame files provide them.
#pragma once

#include "base/geometry.h"
#include "ecs/render_components.h"

#include <cstdint>
#include <memory>
#include <vector>

class TQuenvalineObject;

/// One savegame (not a bookmark) shown in a slot area.
class TSavegameSlot {
public:
  virtual ~TSavegameSlot() = default;
  virtual int32_t GetNumber() const = 0;
  /// Reads caption and picture when loading; releases the picture otherwise. No effect when
  /// the state already matches.
  virtual void SetLoaded(bool load) = 0;
  virtual void PlaceNameText(const TRect& area) = 0;
  virtual void DrawPicture(const RTransform& transform) = 0;
  /// With the scene's savegame font; nothing when the font is null.
  virtual void DrawName(TQuenvalineObject* font) = 0;
};

class TSavegameStore {
public:
  /// The numbers of the "savegame*.*" files, ascending; false when none can be listed.
  virtual bool ListSavegameNumbers(std::vector<int32_t>& numbers) = 0;
  /// A savegame slot of that number with a picture of the size; nothing loaded yet.
  virtual std::unique_ptr<TSavegameSlot> CreateSlot(int32_t number, const TSize& size) = 0;

protected:
  ~TSavegameStore() = default;
};
