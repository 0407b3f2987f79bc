// Hands the data side its game-file queries (text speech and lip-sync files).
#pragma once

/// Installs the file layer's answers; the start-up calls it once before texts run.
void InstallGameFileAccess();
/// Takes it out again at shutdown.
void UninstallGameFileAccess();
