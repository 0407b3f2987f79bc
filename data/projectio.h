// What loading and saving need of the project-file readers and writers that files/ installs.
#pragma once

#include <cstdint>
#include <memory>

#include "base/filename.h"
#include "base/service.h"
#include "base/tstring.h"
#include "data/event.h"
#include "data/projectfilewriter.h"

class TMemoryBuffer;
class TQuenvaline;
class TSignalSlot;

/// Progress of a load or a save, sent to the GUI's queue.
class LoadSaveProgressEvent : public Event {
public:
  static constexpr int32_t kType = 38;
  LoadSaveProgressEvent() { type = kType; }
  std::unique_ptr<Event> Clone() const override { return std::make_unique<LoadSaveProgressEvent>(*this); }
  TString text;
  int32_t tableId = -1;  // -1 for the game object
  int32_t stepping = 0;  // 1 with the texts sent per table (ending in "%s")
};

/// A project-file writer with the mode and the data versions of what it writes.
class TProjectWriter : public TProjectFileWriter {
public:
  virtual bool IsOpen() const = 0;
  /// Writes out what is buffered and closes; false when writing fails.
  virtual bool Finish() = 0;
  /// The output of an in-memory writer; null for a file writer.
  virtual TMemoryBuffer* GetBuffer() { return nullptr; }

  void SetSavegame(bool on) { savegame_ = on; }
  bool IsSavegame() const { return savegame_; }
  void SetVersions(int32_t project, int32_t savegame) {
    projectVersion_ = project;
    savegameVersion_ = savegame;
  }
  /// The recorded version of the side being written.
  int32_t GetVersion() const { return savegame_ ? savegameVersion_ : projectVersion_; }

private:
  bool savegame_ = false;
  int32_t projectVersion_ = -1;
  int32_t savegameVersion_ = -1;
};

/// What a preload keeps for its continuation. The database being loaded owns it from one pass
/// to the next, so that no other load can touch it; the reader that made it knows what it holds.
class TPreloadState {
public:
  virtual ~TPreloadState() = default;
};

/// One open project file being read. Pass 0 leaves in kept what pass 1 needs; passes 1 and 2
/// empty it.
class TProjectReader {
public:
  virtual ~TProjectReader() = default;
  /// The file starts with "QBIN".
  virtual bool IsBinary() const = 0;
  virtual void SetSavegame(bool on) = 0;
  virtual bool ReadBinary(TQuenvaline& database, int32_t part, TSignalSlot* signalTarget, int32_t* version,
                          EventHandler* progress, std::unique_ptr<TPreloadState>& kept) = 0;
  virtual bool ReadXml(TQuenvaline& database, const TString& key, int32_t rootNameId, int32_t part,
                       int32_t* version, TSignalSlot* signalTarget, EventHandler* progress, int32_t tableCount,
                       std::unique_ptr<TPreloadState>& kept) = 0;
};

/// The readers and writers of project files; files/ installs one.
class TProjectFileService {
public:
  virtual ~TProjectFileService() = default;
  /// Null when the file cannot be opened (the service logs why).
  virtual std::unique_ptr<TProjectReader> OpenReader(const wxFileName& path) = 0;
  /// Check IsOpen on the result.
  virtual std::unique_ptr<TProjectWriter> CreateXmlFileWriter(const wxFileName& path) = 0;
  virtual std::unique_ptr<TProjectWriter> CreateXmlStringWriter() = 0;
  /// The binary form to a new file at path, or into writer's buffer when intoWriter is set.
  virtual bool WriteBinary(TQuenvaline& database, const wxFileName& path, EventHandler* progress, bool intoWriter,
                           TProjectWriter* writer) = 0;
  /// Reads project-file XML text (the clipboard's) into the database; false, logged, when the
  /// text does not parse or read.
  virtual bool ReadClipboardBuffer(TQuenvaline& database, const TString& text) = 0;
};

/// Queues a LoadSaveProgressEvent for target; nothing without one.
void QueueLoadSaveProgress(EventHandler* target, const wchar_t* text, int32_t tableId, int32_t stepping);

/// The file layer's readers and writers; the start-up installs them.
extern TServiceSlot<TProjectFileService> gProjectFileService;
