// fopen for the files a game names: only regular files, never a FIFO, a device or a folder.
#pragma once

#include <cstdio>

/// fopen of a regular file only: a FIFO, device or folder is refused, with the path in the
/// log, as reading one could block the player for ever or never end; a device may still be
/// written to ("w" or "a" without "+"). mode is fopen's.
FILE* OpenRegularFile(const char* utf8Path, const char* mode);
