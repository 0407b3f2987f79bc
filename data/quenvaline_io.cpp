// Loading and saving a database: clearing, the readers' bookkeeping, safe replacement of files.
#include "base/clock.h"
#include "base/fileops.h"
#include "base/log.h"
#include "base/membuffer.h"
#include "data/projectio.h"
#include "data/quenvaline.h"
#include "data/schema_ids.h"
#include "data/xmlnames.h"

namespace {



// Loads a database from a project or savegame file and writes it back as a binary file, as XML in
// a file or string, or into a writer the caller brings. The installed project-file service
// supplies the readers and writers; without it, loading and saving to a file or string fail. A
// load clears the old data unless it continues a preload, lets the reader fill the tables, then
// settles parents and sorts back links. Saving to a file or string normalises the data first, and
// the XML forms share WriteProject.
TProjectFileService* Service() { return gProjectFileService.Get(); }

void LogTime(const wchar_t* format, TStopWatch& watch) {
  if (gLogLevel >= 2) LogMessage(2, format, static_cast<int64_t>(watch.Time()));
  // Restarted even when nothing is logged, so the next message times its own step alone.
  watch.Start();
}

// The written temporary file takes the place of the old one, which becomes the backup. On any
// failure the project stays at its path, the old one where it cannot be replaced.
bool ReplaceWithTemporary(const TString& path, const TString& temporary) {
  const TString backup = path + L".bak";
  // The old backup goes first so that the rename below finds its name free. For game.qed the steps
  // are: game.qed becomes game.qed.bak, then game.qed.tmp becomes game.qed.
  if (FileExists(backup) && !RemoveFile(backup)) return false;
  if (!RenameFile(path, backup)) return false;
  if (RenameFile(temporary, path)) return true;
  RenameFile(backup, path);
  return false;
}

}  // namespace

TServiceSlot<TEventQueue> gEventQueue(L"The event queue");

void QueueEvent(EventHandler* target, const Event& event) {
  if (!target) return;
  if (TEventQueue* queue = gEventQueue.Get()) queue->Queue(target, event);
}

void QueueLoadSaveProgress(EventHandler* target, const wchar_t* text, int32_t tableId, int32_t stepping) {
  if (!target) return;
  LoadSaveProgressEvent event;
  event.text = text;
  event.tableId = tableId;
  event.stepping = stepping;
  QueueEvent(target, event);
}

TServiceSlot<TProjectFileService> gProjectFileService(L"The project-file service");

void TQuenvaline::AllocateAllHeapFields() {
  // The game object has table id -1 and lies in no registered table, so the loop would not reach
  // it.
  if (game_) game_->AllocateHeapFields();
  for (TTable* table : tablesInOrder_) table->AllocateHeapBlocks();
}

void TQuenvaline::FreeAllHeapFields() {
  if (game_) game_->FreeHeapFields();
  for (TTable* table : tablesInOrder_) table->FreeHeapBlocks();
}

bool TQuenvaline::Load(const wxFileName& path, const TString& key, TLoadMode mode, TLoadPart part, int32_t* version,
                       TSignalSlot* signalTarget, EventHandler* progress) {
  if (!path.empty()) projectPath_ = path;
  // An empty path keeps the earlier project path but still empties this one, so HasFilePath turns
  // false.
  filePath_ = path;
  TStopWatch watch;
  // A continuation must not clear, or it would throw away what the preload has read. A savegame
  // lies over the loaded project, so it clears only the savegame tables.
  if (part == kPreload || part == kLoadWhole) {
    if (mode == kLoadSavegame)
      ClearSavegameTables();
    else
      Clear();
  }
  const int32_t tableCount = GetTableCount();
  TProjectFileService* service = Service();
  std::unique_ptr<TProjectReader> reader = service ? service->OpenReader(path) : nullptr;
  if (!reader) return false;
  reader->SetSavegame(mode == kLoadSavegame);
  MarkBackLinks();
  const int32_t rootId = mode == kLoadSavegame ? int32_t{xnSaveGame} : kProjectRootId;
  // Both readers get preload_ by reference, so what a preload stores there is still at hand in the
  // later continuing call.
  const bool read = reader->IsBinary()
                        ? reader->ReadBinary(*this, part, signalTarget, version, progress, preload_)
                        : reader->ReadXml(*this, key, rootId, part, version, signalTarget, progress, tableCount,
                                          preload_);
  if (!read) {
    if (gLogLevel >= 0) LogMessage(0, L"Failed to load qed file %s", path.GetName().c_str());
    return false;
  }
  LogTime(L"Serialization finished. Needed time: %ld ms", watch);
  // Parents read from the file wait in a pending list until reading is complete, so a preload
  // leaves them for its continuation.
  if (part != kPreload) {
    SetupParents();
    LogTime(L"SetupParents finished. Needed time: %ld ms", watch);
    SortBackLinks();
    LogTime(L"SortLinks finished. Needed time: %ld ms", watch);
  }
  return true;
}

bool TQuenvaline::Save(const wxFileName& path, EventHandler* progress) {
  TProjectFileService* service = Service();
  if (!service) return false;
  wxFileName temporary = path;
  temporary.NormalizeSeparators();
  const TString target = temporary.GetFullPath();
  const bool existed = FileExists(target);
  // Only an existing target needs the detour: game.qed is then written as game.qed.tmp and stays
  // intact until the new file is complete. A new file is written under its final name at once.
  if (existed) temporary.SetExt(path.GetExt() + L".tmp");
  const TString written = temporary.GetFullPath();
  // A failed write leaves no half-written file behind; an earlier file stays as it was.
  auto fail = [&]() {
    if (FileExists(written)) RemoveFile(written);
    return false;
  };

  // Both forms carry the same normalised data, so a ".qeb" and a ".qed" of one database agree.
  if (!PrepareSave()) return false;
  if (path.GetExt() == L"qeb") {
    if (!service->WriteBinary(*this, temporary, progress, false, nullptr)) return fail();
    return !existed || ReplaceWithTemporary(target, written);
  }

  QueueLoadSaveProgress(progress, L"ProgressSave", -1, 0);
  std::unique_ptr<TProjectWriter> writer = service->CreateXmlFileWriter(temporary);
  if (!writer || !writer->IsOpen()) {
    if (gLogLevel >= 0) LogMessage(0, L"failed to open file '%s' for saving", written.c_str());
    return false;
  }
  writer->SetSavegame(false);
  if (!WriteProject(*writer, progress, false) || !writer->Finish()) {
    // The writer goes before fail() deletes the file, since a file that is still open may refuse
    // deletion or, on the success path below, renaming.
    writer.reset();
    return fail();
  }
  writer.reset();
  if (existed && !ReplaceWithTemporary(target, written)) return false;
  // The paths name the file that exists after the save, not the temporary one.
  filePath_ = target;
  projectPath_ = target;
  modified_ = false;
  return true;
}

bool TQuenvaline::WriteProject(TProjectWriter& writer, EventHandler* progress, bool force) {
  const bool savegame = writer.IsSavegame();
  // A savegame goes to the service's binary writer unless force is set; only a forced one reaches
  // the element form below.
  if (savegame && !force) {
    TProjectFileService* service = Service();
    return service && service->WriteBinary(*this, wxFileName(), progress, true, &writer);
  }
  writer.StartElement(savegame ? int32_t{xnSaveGame} : kProjectRootId);
  if (!savegame) {
    writer.IntAttribute(xnProjectType, projectType_);
    writer.IntAttribute(xnRevision, revision_);
  }
  // The file states dataVersion_, so the field layout has to match it before any object is
  // written.
  PrepareVersion(dataVersion_);
  writer.SetVersions(dataVersion_, dataVersion_);
  writer.IntAttribute(xnVersion, dataVersion_);
  writer.CloseStartTag(true);
  // A failure from here on leaves a started element in the output, so callers discard it: Save
  // deletes the file and SaveToString returns an empty text.
  if (!game_ || !gameGroup_) return false;
  QueueLoadSaveProgress(progress, L"ProgressSave%s", -1, 1);
  // The selection must be made before Write, which is given only the writer and no choice of
  // fields.
  gameGroup_->SelectFields(savegame, false, true);
  if (!game_->Write(writer)) return false;
  for (TTable* table : tablesInOrder_) {
    QueueLoadSaveProgress(progress, L"ProgressSave%s", table->GetId(), 1);
    if (!table->GetTypeGroup()) continue;
    table->GetTypeGroup()->SelectFields(savegame, false, true);
    table->Write(writer, savegame, dataVersion_);
  }
  writer.EndElement();
  return true;
}

TString TQuenvaline::SaveToString() {
  TProjectFileService* service = Service();
  if (!service || !PrepareSave()) return TString();
  std::unique_ptr<TProjectWriter> writer = service->CreateXmlStringWriter();
  if (!writer) return TString();
  writer->SetSavegame(false);
  if (!WriteProject(*writer, nullptr, false)) return TString();
  writer->Finish();
  TMemoryBuffer* buffer = writer->GetBuffer();
  if (!buffer) return TString();
  // FromUTF8 gets a bare pointer without a length, so the text needs a closing zero.
  buffer->AppendByte(0);
  return FromUTF8(reinterpret_cast<const char*>(buffer->GetData()));
}

bool TQuenvaline::SaveToWriter(TProjectWriter& writer) {
  // With the savegame flag set and force false, WriteProject takes the binary route.
  writer.SetSavegame(true);
  if (!WriteProject(writer, nullptr, false)) return false;
  writer.Finish();
  return true;
}
