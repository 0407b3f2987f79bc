// The installed game-file queries.
#include "data/gamefileaccess.h"

TServiceSlot<TGameFileAccess> gGameFileAccess(L"The game-file access");
