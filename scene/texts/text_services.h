// The running texts' side of the entity update and the entity draw pass.
#pragma once

struct TEcsServices;

/// Puts the texts' services into the entity update's and draw pass's slots.
void InstallTextServices(TEcsServices& services);
/// Takes them out again.
void UninstallTextServices(TEcsServices& services);
