// Building a container: members from files or memory, then header, members and directory.
#include <unistd.h>

#include <climits>
#include <vector>

#include "base/digest.h"
#include "base/filename.h"
#include "base/fileops.h"
#include "base/log.h"
#include "base/membuffer.h"
#include "base/path.h"
#include "files/composedfile.h"
#include "files/filestream.h"
#include "files/memberpath.h"

namespace {

// -1 when the file can't be opened.
int64_t FileSize(const TString& path) {
  wxFile file;
  return file.Open(path, L"rb") ? file.Length() : -1;
}

// Deciphers a PNG's width and height for the packed copy, keyed with the file's bare name.
bool EncipheredPngSizes(const TString& path, unsigned char sizes[8]) {
  wxFile file;
  // A PNG opens with an 8-byte signature and the IHDR chunk's 4-byte length and 4-byte type, so
  // width and height are the bytes 16 to 23.
  if (!file.Open(path, L"rb") || !file.Seek(16, 0) || file.Read(sizes, 8) != 8) return false;
  XorWithKeyDigest(sizes, 8, wxFileName(path).GetName(), nullptr);
  return true;
}

}  // namespace

void TComposedFile::ResetForWriting(long part, int kind, bool writeHeader) {
  entries_.clear();
  part_ = part;
  kind_ = kind;
  writeHeader_ = writeHeader;
}

void TComposedFile::ResetForContainerList(long part, const TString& path, bool writeHeader,
                                          bool movie) {
  entries_.clear();
  part_ = part;
  path_ = path;
  writeHeader_ = writeHeader;
  kind_ = movie ? kComposedListMovie : kComposedList;
}

TString TComposedFile::FormatMemberSuffix(const TString& extension, long index) const {
  return ::FormatMemberSuffix(kind_, extension, part_, index);
}

TString TComposedFile::GetPartExtension() const {
  const wchar_t* stem = nullptr;
  switch (kind_) {
    case kComposedMain: return L"qel";
    case kComposedGameFiles: return L"qo";
    case kComposedScenes: stem = L"qs"; break;
    case kComposedCharacters: stem = L"qc"; break;
    case kComposedMovies: stem = L"qv"; break;
    case kComposedInterfaces: stem = L"qi"; break;
    // Other kinds, the list kinds among them, give an empty extension, and AddPartPath and Write
    // then keep the one in the path.
    default: return TString();
  }
  // Part 2 of the scenes gives "qs002", a negative part plain "qs". The two kinds returned above
  // ignore the part.
  return part_ >= 0 ? TString::Format(L"%s%03ld", stem, part_) : TString(stem);
}

bool TComposedFile::AddPartPath(const TString& path, std::vector<TString>* list) const {
  wxFileName name(path);
  if (name.GetFullName().IsEmpty()) return false;
  name.NormalizeSeparators();
  TString extension = GetPartExtension();
  if (!extension.IsEmpty()) name.SetExt(extension);
  list->push_back(name.GetFullPath());
  return true;
}

TString TComposedFile::MemberPathFor(const TString& path, long index) const {
  return MakeMemberPath(path, kind_, part_, index);
}

bool TComposedFile::AddFile(const TString& path, TString* memberPath, TMemberPathTable* table,
                            uint64_t flags) {
  if (table) {
    // A hit returns the first add's member path and ignores flags, so a second add can't change
    // how the file is packed.
    if (auto* found = table->Find(path)) {
      *memberPath = found->value;
      return true;
    }
  }
  // With kMemberSizeAtWrite the file need not exist yet, because WriteMembers measures it.
  bool usable = !path.IsEmpty() && !wxFileName(path).GetFullName().IsEmpty() &&
                ((flags & kMemberSizeAtWrite) || FileExists(path));
  if (!usable) {
    if (!path.IsEmpty() && gLogLevel >= 1)
      LogMessage(1, L"Failed to load file '%s'. File was not added.", path.c_str());
    return false;
  }
  TComposedFileEntry entry;
  entry.name = path;
  entry.storedSize = std::max<int64_t>(FileSize(path), 0);
  // Counts the table kept beside the file and one byte more: 100 bytes with a 50-byte table make
  // 151, and 101 when the table can't be opened.
  if (flags & kMemberWithTable) entry.storedSize += std::max<int64_t>(FileSize(path + L".tsv"), 0) + 1;
  entry.flags = flags;
  // Must come before the member path is made: GetCount() - 1 is then this entry's index, 0 for the
  // first.
  entries_.push_back(entry);
  *memberPath = MemberPathFor(path, GetCount() - 1);
  if (table) table->Set(path, *memberPath);
  return true;
}

// Only the pointer is kept, so the buffer has to live until Write is done. Its length is taken
// now.
bool TComposedFile::AddData(TMemoryBuffer* buffer, const TString& name, TString* memberPath,
                            uint64_t flags) {
  TComposedFileEntry entry;
  entry.name = name;
  entry.data = buffer;
  entry.storedSize = static_cast<int64_t>(buffer->GetDataLen());
  entry.flags = flags;
  entries_.push_back(entry);
  *memberPath = MemberPathFor(name, GetCount() - 1);
  return true;
}

// Changes entries_ in place: each entry gets its final offset, sizes and flags, from which Write
// then builds the directory.
bool TComposedFile::WriteMembers(TFile& out, const TString& path, const TString& password,
                                 wxFile* listing) {
  bool allWritten = true;
  int64_t offset = 0;
  for (auto& entry : entries_) {
    wxFileName name(entry.name);
    name.NormalizeSeparators();
    entry.name = name.GetFullPath();
    if (entry.flags & kMemberSizeAtWrite) {
      entry.storedSize = std::max<int64_t>(FileSize(entry.name), 0);
      // The flag is dropped once the size is known, so it doesn't reach the directory.
      entry.flags &= ~uint64_t(kMemberSizeAtWrite);
    }
    // Set before the append, so a compressed or chunked member records its size before packing.
    entry.unpackedSize = entry.storedSize;
    if (listing) listing->WriteLine(entry.name);
    const int64_t start = out.Tell();
    bool ok;
    if (entry.data) {
      ok = out.AppendBuffer(*entry.data, password, entry.flags, entry.storedSize);
      if (!ok && gLogLevel >= 0)
        LogMessage(0, L"Failed to paste data for '%s' into composed file '%s'.", entry.name.c_str(),
                   path.c_str());
    } else {
      ok = out.AppendFile(entry.name, password, entry.flags, entry.storedSize);
      if (!ok && gLogLevel >= 0)
        LogMessage(0, L"Failed to paste file '%s' into composed file '%s'.", entry.name.c_str(),
                   path.c_str());
    }
    // A file that changed since it was added must not put the directory out of step.
    if (ok && !entry.data && !(entry.flags & (kMemberCompressed | kMemberChunked)))
      entry.storedSize = entry.unpackedSize = out.Tell() - start;
    // Relative to the end of the directory: members of 100 and 50 bytes get offsets 0 and 100.
    entry.offset = offset;
    if (!ok) {
      entry.storedSize = entry.unpackedSize = 0;
      allWritten = false;
      // Going on lets further failing members be logged in the same run; allWritten is already
      // false, so Write drops the file.
      continue;
    }
    if (!entry.data && (entry.flags & kMemberPngHeader)) {
      unsigned char sizes[8];
      if (EncipheredPngSizes(entry.name, sizes) && out.Tell() - start >= 24) {
        // The sizes are patched over the copy through the raw handle; the last seek returns it to
        // where out stands, so the next member follows this one.
        wxFile& handle = out.GetHandle();
        handle.Seek(start + 16, 0);
        handle.Write(sizes, 8);
        handle.Seek(out.Tell(), 0);
      } else {
        if (gLogLevel >= 0)
          LogMessage(0, L"Failed to read png file '%s'. Cannot encrypt header of png file in container.",
                     entry.name.c_str());
        // The copy keeps its header as it was appended, so the directory must not mark it as
        // enciphered.
        entry.flags &= ~uint64_t(kMemberPngHeader);
      }
    }
    // The directory holds signed 32-bit offsets: a container of 2 GiB or more can't be read.
    if (offset + entry.storedSize > INT32_MAX || entry.unpackedSize > INT32_MAX) {
      if (gLogLevel >= 0)
        LogMessage(0, L"Composed file '%s' would reach 2 GiB at '%s'; it was not written.",
                   path.c_str(), entry.name.c_str());
      // Ends the whole write, unlike a single failed member, since later offsets can't be smaller
      // than this one.
      return false;
    }
    offset += entry.storedSize;
  }
  return allWritten;
}

TString ComposedTemporaryPath(const TString& finalPath) {
  // Appending to the full path keeps the temporary in the target's directory, so the rename need
  // not cross file systems.
  return finalPath + TString::Format(L".%ld-%ld.tmp", static_cast<long>(getpid()), static_cast<long>(gettid()));
}

// Writes the header with a blank directory, then the members, then the directory over the blank,
// and renames last. A failure on the way removes the temporary and leaves the file at the target
// as it was.
bool TComposedFile::Write(const TString& path, const TString& password, wxFile* listing) {
  wxFileName target(path);
  target.NormalizeSeparators();
  TString directory = target.GetPath();
  if (!directory.IsEmpty() && !DirExists(directory)) MakeDirectories(directory);
  TString extension = GetPartExtension();
  if (!extension.IsEmpty()) target.SetExt(extension);
  const TString finalPath = target.GetFullPath();
  if (listing) {
    listing->WriteLine(TString::Format(L"Container '%s'", finalPath.c_str()));
    listing->WriteLine(TString(79, L'-'));
  }
  // Built beside the target, which an old container may still hold until the rename. Each
  // writer gets a name of its own: two saving into one slot once truncated each other's file.
  const TString temporary = ComposedTemporaryPath(finalPath);
  TFile out;
  if (!out.OpenWrite(temporary)) {
    if (gLogLevel >= 0) LogMessage(0, L"Composed file '%s' could not be created.", temporary.c_str());
    return false;
  }
  // The same size ReadDirectoryLocked computes; a different one would shift every member against
  // its stored offset.
  const size_t blockSize = entries_.size() * 16 + 6;
  bool ok = true;
  if (writeHeader_) {
    // The directory's place is held by zeros until every member's size is known.
    TMemoryBuffer head;
    head.Reserve(8 + blockSize);
    head.AppendString("QEL3").AppendUInt32BE(static_cast<uint32_t>(entries_.size()));
    std::vector<unsigned char> zeros(blockSize, 0);
    head.AppendData(zeros.data(), zeros.size());
    ok = out.WriteBuffer(head, false) == static_cast<int64_t>(head.GetDataLen());
    if (!ok && gLogLevel >= 0) LogMessage(0, L"The header of composed file '%s' could not be written.", temporary.c_str());
  }
  ok = ok && WriteMembers(out, finalPath, password, listing);
  // With writeHeader_ off the file holds just the members, without magic, count or directory.
  if (ok && writeHeader_) {
    TMemoryBuffer block;
    block.Reserve(blockSize);
    block.AppendString("HDR");
    for (const auto& entry : entries_) {
      // The casts lose nothing of offsets and sizes, which WriteMembers kept within INT32_MAX; of
      // the flags just the low 32 bits are stored.
      block.AppendUInt32BE(static_cast<uint32_t>(entry.offset)).AppendUInt32BE(static_cast<uint32_t>(entry.storedSize));
      block.AppendUInt32BE(static_cast<uint32_t>(entry.unpackedSize)).AppendUInt32BE(static_cast<uint32_t>(entry.flags));
    }
    block.AppendString("END");
    block.XorWithKeyDigest(password, nullptr, 0);
    wxFile& handle = out.GetHandle();
    ok = handle.Seek(8, 0) && handle.Write(block.GetData(), blockSize) == blockSize;
    if (!ok && gLogLevel >= 0)
      LogMessage(0, L"The directory of composed file '%s' could not be written.", temporary.c_str());
  }
  // Close() stands first so it runs after a failure too, before the temporary is removed. Its own
  // failure counts, as the last bytes may not have been written.
  if (!out.Close() && ok) {
    if (gLogLevel >= 0) LogMessage(0, L"Composed file '%s' could not be written completely.", temporary.c_str());
    ok = false;
  }
  if (listing) listing->WriteLine(TString(80, L'-'));
  if (!ok || !RenameFile(temporary, finalPath)) {
    RemoveFile(temporary);
    return false;
  }
  return true;
}
