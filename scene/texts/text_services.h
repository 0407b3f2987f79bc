// The running texts' side of the entity update and the entity draw pass.
#pragma once

/// Puts the texts' services into the entity update's and draw pass's slots.
void InstallTextServices();
/// Takes them out again.
void UninstallTextServices();
