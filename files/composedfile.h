// TComposedFile: the packed container "QEL3" (magic, count, enciphered directory, members),
// read lazily at first use and built member by member by its writer.
#pragma once

#include <cstdint>
#include <vector>

#include "base/hashmap.h"
#include "base/thread.h"
#include "base/tstring.h"

class TFile;
class TMemoryBuffer;
class TMemoryFile;
class wxFile;

/// Largest member count a readable container has.
constexpr long kMaxComposedMembers = 99999;

struct TComposedFileEntry {
  TString name;                          // empty when read from a file; the source while building
  TMemoryBuffer* data = nullptr;         // a member added from memory (building only, not owned)
  int64_t offset = 0;                    // absolute file position once the directory is read
  int64_t storedSize = 0;
  int64_t unpackedSize = 0;
  uint64_t flags = 0;
};

/// Full path of a file -> its member path, so a file added twice is packed once.
using TMemberPathTable = TStringHashMap<TString, TString>;

class TComposedFile;

/// Reads size bytes from the handle's position into the allocated memory file and closes the
/// handle. A short read frees the memory file, logs and returns false.
bool ReadWholeInto(wxFile& handle, TMemoryFile& file, int64_t size, const TString& path);

/// Told when a container goes missing and when it turns up again.
class TContainerWatcher {
public:
  /// The container file could not be opened (reason "not found").
  virtual void Missing(TComposedFile& container, const TString& reason) = 0;
  /// A container that was missing has been read after all.
  virtual void Found() = 0;

protected:
  ~TContainerWatcher() = default;
};

class TComposedFile {
public:
  TComposedFile() = default;
  TComposedFile(const TComposedFile&) = delete;
  TComposedFile& operator=(const TComposedFile&) = delete;

  /// part -1 reads the directory now; part >= 0 names a part file ("scenes.qs002"); both
  /// that and any other part read the directory at the first member access. The watcher (not
  /// owned, may be null) hears whenever the container goes missing and turns up again.
  bool Open(const TString& path, const TString& password, long part, TContainerWatcher* watcher = nullptr);
  bool ReadDirectory();
  long GetCount() const;
  /// Null when the index is out of range (after reading a pending directory). The entry stays
  /// valid until the container is opened again.
  const TComposedFileEntry* GetEntry(long index);
  bool OpenMember(TFile& stream, const TString& memberPath, long index);
  /// The member's stored bytes as they are (no decoding).
  bool LoadMember(TMemoryFile& file, const TString& memberPath, long index);
  bool ExtractMember(long index, TString* outPath, const TString& name, const TString& extension);
  const TString& GetPath() const { return path_; }
  bool IsMissing() const;

  // Building (the writer).
  void ResetForWriting(long part, int kind, bool writeHeader);
  void ResetForContainerList(long part, const TString& path, bool writeHeader, bool movie);
  void Clear() { entries_.clear(); }
  bool AddFile(const TString& path, TString* memberPath, TMemberPathTable* table, uint64_t flags);
  bool AddData(TMemoryBuffer* buffer, const TString& name, TString* memberPath, uint64_t flags);
  TString FormatMemberSuffix(const TString& extension, long index) const;
  TString GetPartExtension() const;
  bool AddPartPath(const TString& path, std::vector<TString>* list) const;
  /// Writes beside the target and renames into place only when every member was written.
  bool Write(const TString& path, const TString& password, wxFile* listing);
  bool Write(const TString& password, wxFile* listing) { return Write(path_, password, listing); }

private:
  // The directory's state is read and written under mutex_ only: preload threads open
  // members while the directory may still be pending.
  bool ReadDirectoryLocked();
  bool FailMissing();
  bool EnsureDirectoryLocked();
  /// Copies of what opening member index needs, taken under the lock.
  bool MemberAt(long index, TComposedFileEntry& entry, int64_t& fileLength, TString& path, TString& password);
  TString MemberPathFor(const TString& path, long index) const;
  bool WriteMembers(TFile& out, const TString& path, const TString& password, wxFile* listing);

  std::vector<TComposedFileEntry> entries_;
  TString path_;
  long part_ = -1;
  int kind_ = 0;
  bool writeHeader_ = true;
  TString password_;
  bool directoryPending_ = false;
  bool missing_ = false;
  TContainerWatcher* watcher_ = nullptr;
  int64_t fileLength_ = 0;
  mutable TMutex mutex_;
};

/// The temporary a container is built in beside its final path: the writing process's and
/// thread's own, so that two writers of one file never share it.
TString ComposedTemporaryPath(const TString& finalPath);
