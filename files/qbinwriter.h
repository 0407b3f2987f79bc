// Writing a database as a binary project file ("QBIN"), to a file or into a buffer.
#pragma once

class EventHandler;
class TMemoryBuffer;
class TQuenvaline;
class TString;

/// Writes the database in game mode or savegame mode. With into, the file image replaces the
/// buffer's contents and path is not used; otherwise the file is created at path ("can't open
/// %s" and false when it cannot be). False when the database has no game object or group.
/// progress, when given, gets "ProgressSave%s" per table and "Saving" at the end.
bool WriteBinaryProjectFile(TQuenvaline& database, const TString& path, EventHandler* progress, bool savegame,
                            TMemoryBuffer* into);
