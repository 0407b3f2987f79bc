// The compiled action parts of the game's actions, run by the script language's binding.
#pragma once

/// The interpreter runs codes 171 and 172 from now on; until then, and after the uninstall,
/// they do nothing. The uninstall first drops the coroutines the running actions wait on.
void InstallCompiledActionParts();
void UninstallCompiledActionParts();
