// The file layer's project-file readers and writers, handed to the database's loading and saving.
#pragma once

/// Installs the service; the start-up calls it once before the first load.
void InstallProjectFileService();
/// Takes it out again at shutdown.
void UninstallProjectFileService();
