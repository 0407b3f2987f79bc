// Reading a project file, binary or XML, or clipboard text into a database.
#pragma once

#include <cstdint>
#include <memory>

#include "base/tstring.h"

class EventHandler;
class TPreloadState;
class TQedFile;
class TQuenvaline;
class TSignalSlot;

/// Pass 0 (preload), 1 (the rest, from what pass 0 left in kept) or 2 (everything); the
/// savegame mode comes from the stream. The readers only queue the back-link records and parent
/// assignments that the load applies afterwards. versionOut, when given, gets the file's data
/// version; progress, when given, gets "ProgressLoad%s" per table.
bool ReadBinaryProjectFile(TQuenvaline& database, TQedFile& stream, int32_t pass, int32_t* versionOut,
                           EventHandler* progress, std::unique_ptr<TPreloadState>& kept);
/// As above for the XML form (plain, enciphered with key, or chunked); rootId is 100, or 33 for
/// a savegame. The receiver, when given, is told once that reading starts.
bool ReadXmlProjectFile(TQuenvaline& database, TQedFile& stream, const TString& key, int32_t rootId,
                        int32_t pass, int32_t* versionOut, TSignalSlot* receiver, EventHandler* progress,
                        std::unique_ptr<TPreloadState>& kept);
/// Project-file text in memory (the clipboard's): root 100, game mode, one pass.
bool ReadClipboardBuffer(TQuenvaline& database, const TString& text);
