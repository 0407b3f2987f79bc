// Reading a container: its directory (once, under the lock) and its members by index.
#include "files/composedfile.h"

#include <cstring>

#include "base/decoders.h"
#include "base/digest.h"
#include "base/fileops.h"
#include "base/log.h"
#include "base/membuffer.h"
#include "files/filestream.h"

namespace {

// Directory words are signed: a negative offset or size is refused, never wrapped.
int32_t Int32BE(const unsigned char* p) { return static_cast<int32_t>(ReadUInt32BE(p)); }

}  // namespace

// Only part -1 touches the file here; otherwise true just means the request was recorded, and a
// missing or broken container shows at the first member access.
bool TComposedFile::Open(const TString& path, const TString& password, long part, TContainerWatcher* watcher) {
  TMutexLocker lock(&mutex_);
  watcher_ = watcher;
  path_ = path;
  password_ = password;
  entries_.clear();
  missing_ = false;
  directoryPending_ = true;
  if (part == -1) return ReadDirectoryLocked();
  // Part 7 appends "007", the same three-digit form GetPartExtension gives a part when writing.
  if (part >= 0) path_ += TString::Format(L"%03ld", part);
  return true;
}

bool TComposedFile::ReadDirectory() {
  TMutexLocker lock(&mutex_);
  return ReadDirectoryLocked();
}

// ReadDirectoryLocked runs again as long as either flag is set, so leaving missing_ set makes each
// later GetEntry try the file once more. The watcher is called with mutex_ held.
bool TComposedFile::FailMissing() {
  missing_ = true;
  if (watcher_) watcher_->Missing(*this, L"not found");
  if (gLogLevel >= 0)
    LogMessage(0, L"Failed to initialize the composed file '%s'. Could not open.", path_.c_str());
  directoryPending_ = false;
  return false;
}

// The caller holds mutex_. With both flags clear there is nothing left to read, which also covers
// a rejected directory: later calls then return true, but entries_ is empty and no index is found.
bool TComposedFile::ReadDirectoryLocked() {
  if (!directoryPending_ && !missing_) return true;
  TFile file;
  if (!file.OpenRead(path_)) return FailMissing();
  unsigned char head[8];
  if (file.Read(head, 8) < 8 || std::memcmp(head, "QEL3", 4) != 0) {
    if (gLogLevel >= 0)
      LogMessage(0, L"The file %s is not a composed file.", path_.c_str());
    // A short first read may be a file still being copied: try again later.
    if (file.Tell() == 8) directoryPending_ = false;
    return false;
  }
  int32_t count = Int32BE(head + 4);
  // The limit is tested before the block is allocated: 99999 members make at most 1599990 bytes.
  if (count < 0 || count > kMaxComposedMembers) return FailMissing();
  entries_.clear();
  entries_.reserve(static_cast<size_t>(count));
  // Four 4-byte words per member plus the marks HDR and END: two members take 38 bytes.
  const size_t blockSize = static_cast<size_t>(count) * 16 + 6;
  TMemoryBuffer block;
  if (file.ReadInto(block, blockSize) < static_cast<int64_t>(blockSize)) {
    if (gLogLevel >= 0)
      LogMessage(0, L"Failed to initialize the composed file '%s'. Invalid header. Should be QEL3, but was %s",
                 path_.c_str(), FromUTF8(std::string(reinterpret_cast<char*>(head), 4)).c_str());
    directoryPending_ = false;
    return false;
  }
  unsigned char* d = block.GetData();
  // The marks are enciphered together with the entries, so a wrong password shows up as a missing
  // HDR below.
  XorWithKeyDigest(d, blockSize, password_, nullptr);
  if (std::memcmp(d, "HDR", 3) != 0) {
    if (gLogLevel >= 0)
      LogMessage(0, L"Failed to initialize the composed file '%s'. Invalid header.", path_.c_str());
    directoryPending_ = false;
    return false;
  }
  for (int32_t i = 0; i < count; ++i) {
    const unsigned char* w = d + 3 + 16 * i;
    TComposedFileEntry entry;
    entry.offset = Int32BE(w);
    entry.storedSize = Int32BE(w + 4);
    entry.unpackedSize = Int32BE(w + 8);
    // The cast to uint32_t keeps a set top bit from being sign-extended into the upper half of the
    // 64-bit flags.
    entry.flags = static_cast<uint32_t>(Int32BE(w + 12));
    entries_.push_back(entry);
  }
  if (std::memcmp(d + 3 + 16 * static_cast<size_t>(count), "END", 3) != 0) {
    if (gLogLevel >= 0)
      LogMessage(0, L"Failed to initialize the composed file '%s'. Invalid header.", path_.c_str());
    // No member of a broken directory is handed out.
    entries_.clear();
    directoryPending_ = false;
    return false;
  }
  // Stored offsets count from the first byte after the directory. With two members that is 8 + 38
  // = 46, so a stored offset of 100 becomes 146.
  const int64_t dataStart = 8 + static_cast<int64_t>(blockSize);
  for (auto& entry : entries_) entry.offset += dataStart;
  fileLength_ = file.GetSize();
  file.Close();
  if (gLogLevel >= 3)
    LogMessage(3, L"The composed file '%s' contains %ld files.", path_.c_str(), static_cast<long>(count));
  if (missing_ && watcher_) watcher_->Found();
  missing_ = false;
  directoryPending_ = false;
  return true;
}

bool TComposedFile::EnsureDirectoryLocked() { return (!directoryPending_ && !missing_) || ReadDirectoryLocked(); }

// Does not read a pending directory, so a container opened lazily counts 0 members until the first
// member access.
long TComposedFile::GetCount() const {
  TMutexLocker lock(&mutex_);
  return static_cast<long>(entries_.size());
}

bool TComposedFile::IsMissing() const {
  TMutexLocker lock(&mutex_);
  return missing_;
}

const TComposedFileEntry* TComposedFile::GetEntry(long index) {
  TMutexLocker lock(&mutex_);
  // The result can be ignored: a failed read leaves entries_ empty and the range test then returns
  // null.
  EnsureDirectoryLocked();
  if (index < 0 || index >= static_cast<long>(entries_.size())) return nullptr;
  return &entries_[static_cast<size_t>(index)];
}

bool TComposedFile::MemberAt(long index, TComposedFileEntry& entry, int64_t& fileLength, TString& path,
                             TString& password) {
  TMutexLocker lock(&mutex_);
  // GetEntry locks mutex_ a second time on this thread, so the mutex has to be recursive. The
  // values are copied so that the member can be opened and read after the lock is released.
  const TComposedFileEntry* found = GetEntry(index);
  if (!found) return false;
  entry = *found;
  fileLength = fileLength_;
  path = path_;
  password = password_;
  return true;
}

namespace {

// Offsets and sizes are signed 32-bit: a negative one, or a member that runs past the end of
// the file, is refused instead of read from somewhere else.
bool MemberFits(const TComposedFileEntry& entry, int64_t fileLength, long index, const TString& path) {
  // Both values start as 32-bit words, so the 64-bit sum can't overflow. In a file of 100 bytes,
  // offset 60 with size 40 fits and size 41 does not.
  if (entry.storedSize >= 0 && entry.offset >= 0 && entry.offset + entry.storedSize <= fileLength)
    return true;
  if (gLogLevel >= 0)
    LogMessage(0, L"Member %ld of composed file '%s' lies outside the file.", index, path.c_str());
  return false;
}

}  // namespace

bool TComposedFile::OpenMember(TFile& stream, const TString& memberPath, long index) {
  TComposedFileEntry entry;
  int64_t fileLength = 0;
  TString path, password;
  if (!MemberAt(index, entry, fileLength, path, password) || !MemberFits(entry, fileLength, index, path))
    return false;
  if (gLogLevel >= 3)
    LogMessage(3, L"Loading file '%s' from composed file '%s'.", memberPath.c_str(), path.c_str());
  bool ok = stream.OpenMember(path, password, static_cast<uint64_t>(entry.offset), entry.storedSize);
  stream.SetFlags(entry.flags);
  stream.SetUnpackedSize(static_cast<uint64_t>(entry.unpackedSize));
  stream.SetPath(memberPath);
  return ok;
}

bool TComposedFile::LoadMember(TMemoryFile& file, const TString& memberPath, long index) {
  TComposedFileEntry entry;
  int64_t fileLength = 0;
  TString path, password;
  if (!MemberAt(index, entry, fileLength, path, password) || !MemberFits(entry, fileLength, index, path))
    return false;
  wxFile handle;
  if (!handle.Open(path, L"rb")) return false;
  if (!file.Allocate(entry.storedSize)) {
    if (gLogLevel >= 0)
      LogMessage(0, L"Memory for memory file %s with length %d could not be reserved", memberPath.c_str(),
                 static_cast<int>(entry.storedSize));
    return false;
  }
  // ReadWholeInto closes the handle and frees the buffer on a short read; a failed seek has to do
  // both here.
  if (handle.Seek(entry.offset, 0)) return ReadWholeInto(handle, file, entry.storedSize, memberPath);
  handle.Close();
  file.Free();
  return false;
}

bool ReadWholeInto(wxFile& handle, TMemoryFile& file, int64_t size, const TString& path) {
  int64_t total = 0;
  // Read may deliver less than asked, so it is repeated until size is reached or it returns 0. A
  // size of 0 reads nothing and succeeds.
  for (size_t got; total < size && (got = handle.Read(file.GetData() + total, static_cast<size_t>(size - total))) > 0;)
    total += static_cast<int64_t>(got);
  handle.Close();
  if (total == size) return true;
  // A short read is a failure: the caller must not take a freed buffer for the file.
  file.Free();
  if (gLogLevel >= 0)
    LogMessage(0, L"Could only read %lld of %lld bytes of '%s'.", static_cast<long long>(total),
               static_cast<long long>(size), path.c_str());
  return false;
}

// outPath is set only after the copy succeeded; on failure it keeps its old value. The extension
// is passed without its dot.
bool TComposedFile::ExtractMember(long index, TString* outPath, const TString& name,
                                  const TString& extension) {
  TFile stream;
  if (!OpenMember(stream, name, index)) return false;
  TString target = CreateTempFileName(name, L"." + extension);
  if (!stream.CopyTo(target)) return false;
  *outPath = target;
  return true;
}
