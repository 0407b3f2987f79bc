// The installed game-file queries.
#include "data/gamefileaccess.h"

namespace {
TGameFileAccess* gAccess = nullptr;
}

void SetGameFileAccess(TGameFileAccess* access) { gAccess = access; }
TGameFileAccess* GetGameFileAccess() { return gAccess; }
