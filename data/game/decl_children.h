// Creating the child objects that a new object of the game's tables starts with.
#pragma once

#include <cstdint>

#include "data/qelobjref.h"

/// A new object of the table under parent's field (appended to a link list), with its own
/// create callback but not its second; null when parent is not in a game database.
TQelObjRef CreateChildObject(TQuenvalineObject* parent, int32_t tableId, int32_t fieldId);
