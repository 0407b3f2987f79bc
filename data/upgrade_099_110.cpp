// The upgrade steps for data versions 99 to 110.
#include "data/game_upgrade_steps.h"

void UpgradeVersions99To110(TQuenvalineGame&, int32_t) {}
