// The walk over a binary project file's data block: it decodes the tree, the header and every
// section, and hands objects and field storage to a read target.
#pragma once

#include <cstdint>

#include "files/projectreadtarget.h"

class TFile;
class TMemoryBuffer;

/// Pass 0 reads the stream's block as stored into block and leaves it there for pass 1, so that
/// a preload and its continuation share one block that no other load touches; both inflate it
/// piece by piece as the walk goes, and the continuation checks the stream whole. Pass 0 keeps
/// the game object and the preload table, pass 1 everything but the preload table, pass 2
/// everything. Pass 2 streams the block from the file and inflates it as the walk goes unless
/// inflateWhole asks for all of it first, so that a broken stream is found before the target is
/// given anything (a savegame read over a running game).
/// False, logged, for a broken file or one holding a table the schema does not know (whose
/// section is skipped).
bool ReadQbinFile(TFile& stream, int32_t pass, TProjectReadTarget& target, int32_t* versionOut,
                  TMemoryBuffer& block, bool inflateWhole = false);

/// The same walk over a block in memory (pass 2 unless given).
bool ReadQbinBlockData(const unsigned char* data, uint64_t size, int32_t pass, TProjectReadTarget& target,
                       int32_t* versionOut);

/// Pass 2 over a zlib stream in memory that inflates to rawSize bytes, inflated as the walk goes.
bool ReadQbinCompressedData(const unsigned char* stored, uint64_t storedSize, uint64_t rawSize,
                            TProjectReadTarget& target, int32_t* versionOut);
