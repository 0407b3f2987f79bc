// The upgrade steps for data versions 179 to 198.
#include "data/game_upgrade_steps.h"

void UpgradeVersions179To198(TQuenvalineGame&, int32_t) {}
