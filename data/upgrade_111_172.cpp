// The upgrade steps for data versions 111 to 172.
#include "data/game_upgrade_steps.h"

void UpgradeVersions111To172(TQuenvalineGame&, int32_t) {}
