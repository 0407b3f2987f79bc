// The used item: the item the player uses with a command, picked up by dragging or not. It
// lives in GameUsedItem and GameUsedItemPicked; a picked item is shown as the cursor. The game
// control hands itself in as the host; without one nothing changes.
#pragma once

#include "data/qelobjref.h"

class TInteractionHost;

/// Clears the item and the temporary cursor; the picked flag goes false.
void ResetUsedItem(TInteractionHost* host);
/// Clears the item when it is the given one.
void ClearUsedItemIfEqual(TInteractionHost* host, const TQelObjRef& item);
/// Clears the item, unless onlyIfPicked is set while no item is picked.
void ClearUsedItem(TInteractionHost* host, bool onlyIfPicked);
/// A picked item is shown as the temporary cursor; otherwise that cursor is removed.
void SetUsedItem(TInteractionHost* host, const TQelObjRef& item, bool picked);
