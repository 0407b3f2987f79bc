// Reading a binary project file into a database: objects, values, back links and parents.
#pragma once

#include <cstdint>

class TQedFile;
class TQuenvaline;

/// Pass 0 (preload), 1 (the rest, from the block pass 0 kept) or 2 (everything); the
/// savegame mode comes from the stream. versionOut, when given, gets the file's data version.
bool ReadBinaryProjectFile(TQuenvaline& database, TQedFile& stream, int32_t pass, int32_t* versionOut);
