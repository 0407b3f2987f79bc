// TFile: the stream every game file is read through (a whole file or a window of a container),
// and TQedFile, its project-file form.
#pragma once

#include <cstdint>

#include "base/file.h"
#include "base/tstring.h"

class TMemoryBuffer;

/// Member flags: how a member is stored (in the container directory and in TFile::flags).
enum : uint64_t {
  kMemberCompressed = 0x01,     // zlib-compressed as one block
  kMemberEnciphered = 0x02,     // enciphered whole with the container key (after compression)
  kMemberHeadEnciphered = 0x04, // only the first 300 bytes enciphered (when 0x02 is clear)
  kMemberPngHeader = 0x08,      // PNG whose size fields (bytes 16-23) are enciphered
  kMemberChunked = 0x10,        // compressed chunks of at most 8 MiB
  kMemberSizeAtWrite = 0x20,    // building only: size taken when the container is written
  kMemberWithTable = 0x40,      // followed by a 0 byte and the ".tsv" file of the same path
};

/// Block size of copies and chunks.
constexpr int64_t kFileBlockSize = 8388608;
/// Bytes of a member that flag 0x04 enciphers.
constexpr int64_t kEncipheredHeadSize = 300;

class TFile {
public:
  TFile() = default;
  virtual ~TFile() = default;
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;

  bool OpenRead(const TString& path);
  /// A read-only window [start, start + size) of the container file.
  bool OpenMember(const TString& containerPath, const TString& containerKey, uint64_t start,
                  int64_t size);
  bool OpenWrite(const TString& path);
  /// False when a file opened for writing could not be flushed, synchronised or closed
  /// completely: its bytes may not all be on the disk.
  bool Close();

  /// Bytes read, 0 at the end of the window or when closed.
  long Read(void* dst, long n);
  bool ReadByte(unsigned char* dst);
  bool ReadChar(char* dst) { return ReadByte(reinterpret_cast<unsigned char*>(dst)); }
  /// The value is stored even when fewer bytes came (missing low bytes as 0).
  bool ReadUInt16BE(uint16_t* out);
  bool ReadUInt32BE(uint32_t* out);
  /// Replaces the buffer with up to maxLen bytes from the position; 0 reads to the end.
  int64_t ReadInto(TMemoryBuffer& buffer, uint64_t maxLen);
  /// whence 0 start, 1 current, 2 from the end (size - offset). The position stays within
  /// [0, size] when the size is known.
  bool Seek(int64_t offset, int whence);
  int64_t Tell() const { return mode_ != 0 ? position_ : 0; }
  bool Eof();
  int64_t GetSize() const { return size_; }
  bool IsOpen() const { return handle_.IsOpened(); }

  int64_t WriteBuffer(const TMemoryBuffer& buffer, bool keepPosition);
  bool CopyTo(const TString& path);
  /// Appends a file in the stored form that flags select; storedSize is set by the
  /// compressed forms only.
  bool AppendFile(const TString& sourcePath, const TString& key, uint64_t flags,
                  int64_t& storedSize);
  /// The same for bytes in memory, changed in place; only flags 0x01 and 0x02 count.
  bool AppendBuffer(TMemoryBuffer& buffer, const TString& key, uint64_t flags,
                    int64_t& storedSize);

  void SetFlags(uint64_t flags) { flags_ = flags; }
  uint64_t GetFlags() const { return flags_; }
  void SetUnpackedSize(uint64_t n) { unpackedSize_ = n; }
  uint64_t GetUnpackedSize() const { return unpackedSize_; }
  void SetPath(const TString& path);
  const TString& GetPath() const { return path_; }
  const TString& GetFileName() const { return filePath_; }
  const TString& GetContainerKey() const { return containerKey_; }
  wxFile& GetHandle() { return handle_; }
  bool IsCompressed() const { return flags_ & kMemberCompressed; }
  bool IsEnciphered() const { return flags_ & kMemberEnciphered; }
  bool HasEncipheredPngHeader() const { return flags_ & kMemberPngHeader; }
  bool IsChunked() const { return flags_ & kMemberChunked; }

protected:
  int mode_ = 0;  // 0 closed, 1 reading, 2 writing

private:
  bool Reopen(const TString& path, const wchar_t* mode);
  bool WriteAll(const void* data, int64_t n);
  bool AppendChunked(TFile& source, const TString& key, uint64_t flags, int64_t& storedSize);
  bool AppendCopy(TFile& source, const TString& key, uint64_t flags);

  wxFile handle_;
  TString filePath_;
  TString path_;
  uint64_t flags_ = 0;
  uint64_t base_ = 0;
  int64_t position_ = 0;
  int64_t size_ = -1;
  uint64_t unpackedSize_ = 0;
  TString containerKey_;
};

class TQedFile : public TFile {
public:
  /// Sets binary when the next four bytes are "QBIN"; always rewinds to 0.
  void DetectBinary();
  bool IsBinary() const { return binary_; }
  void SetVersions(int readVersion, int writeVersion) {
    readVersion_ = readVersion;
    writeVersion_ = writeVersion;
  }
  /// from <= version < to (to -1: open); the write version while writing.
  bool IsVersionInRange(int from, int to) const;
  void SetSavegameMode(bool on) { savegame_ = on; }
  bool IsSavegameMode() const { return savegame_; }

private:
  bool binary_ = false;
  int readVersion_ = -1;
  int writeVersion_ = -1;
  bool savegame_ = false;
};

/// The file's modification time, 0 when it cannot be read.
int64_t GetModificationTime(const TString& path);
/// Toggles the encipherment of a file's first 300 bytes in place; false when it has none.
bool XorFileHead(const TString& path, const TString& key);
