// TFile and TQedFile: opening, windowed reading, writing and copying.
#include "files/filestream.h"

#include <algorithm>
#include <memory>

#include "base/digest.h"
#include "base/filename.h"
#include "base/fileops.h"
#include "base/log.h"
#include "base/membuffer.h"

// Gives whole files and container members the same interface by treating both as a window: base_
// is where it starts in the real file, position_ counts from there, and size_ is its length, or -1
// when unknown. Every open of a TFile goes through Reopen, which closes the previous file first.
// Read, ReadInto and Seek then keep the handle at base_ + position_, and a new method that moves
// the handle must do the same. The bytes pass through as stored, since the reading methods neither
// decipher nor unpack.
bool TFile::Reopen(const TString& path, const wchar_t* mode) {
  // Close also sets mode_ to 0, so after a failed open Tell gives 0 and Seek refuses.
  Close();
  filePath_ = path;
  return handle_.Open(path, mode);
}

bool TFile::OpenRead(const TString& path) {
  if (!Reopen(path, L"rb")) return false;
  mode_ = 1;
  base_ = 0;
  position_ = 0;
  size_ = handle_.Length();
  return true;
}

bool TFile::OpenMember(const TString& containerPath, const TString& containerKey, uint64_t start,
                       int64_t size) {
  // Only kept for GetContainerKey; Read doesn't use it.
  containerKey_ = containerKey;
  if (!Reopen(containerPath, L"rb")) return false;
  mode_ = 1;
  base_ = start;
  position_ = 0;
  size_ = size;
  return handle_.Seek(static_cast<int64_t>(start), 0);
}

bool TFile::OpenWrite(const TString& path) {
  if (!Reopen(path, L"wb")) return false;
  mode_ = 2;
  base_ = 0;
  position_ = 0;
  size_ = -1;
  return true;
}

bool TFile::Close() {
  bool ok = true;
  if (handle_.IsOpened() && mode_ != 0) {
    // A write only reaches the C library's buffer: a full disk shows here, not in fwrite.
    if (mode_ == 2) ok = handle_.Sync();
    // The handle's Close stands before "&& ok" so that it runs even when Sync has failed.
    ok = handle_.Close() == 0 && ok;
  }
  mode_ = 0;
  return ok;
}

void TFile::SetPath(const TString& path) {
  TString copy = path;
  std::replace(copy.begin(), copy.end(), L'\\', L'/');
  // Sets the name the stream goes by, not the file it has open, which is filePath_.
  path_ = wxFileName(copy).GetFullPath();
}

long TFile::Read(void* dst, long n) {
  if ((size_ >= 0 && position_ >= size_) || !handle_.IsOpened() || handle_.Eof() || n <= 0) return 0;
  // Clips the request to the window: at position 90 of 100, asking for 50 bytes reads 10. With an
  // unknown size only the file's own end stops the read.
  int64_t want = size_ >= 0 ? std::min<int64_t>(n, size_ - position_) : n;
  long got = static_cast<long>(handle_.Read(dst, static_cast<size_t>(want)));
  // Reads move the handle by exactly what came, so it stays at base + position.
  if (mode_ != 0) position_ += got;
  return got;
}

bool TFile::ReadByte(unsigned char* dst) { return Read(dst, 1) == 1; }

bool TFile::ReadUInt16BE(uint16_t* out) {
  unsigned char b[2] = {0, 0};
  // If only the byte 0x12 comes, the value is 0x1200 and the result false.
  long got = Read(b, 2);
  *out = static_cast<uint16_t>(b[0] << 8 | b[1]);
  return got == 2;
}

bool TFile::ReadUInt32BE(uint32_t* out) {
  unsigned char b[4] = {0, 0, 0, 0};
  long got = Read(b, 4);
  *out = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
  return got == 4;
}

int64_t TFile::ReadInto(TMemoryBuffer& buffer, uint64_t maxLen) {
  // For maxLen 0 the subtraction wraps to the largest value, so the limit becomes size_. With
  // size_ 100, a maxLen of 40 gives 40 and a maxLen of 500 gives 100.
  uint64_t limit = maxLen - 1 < static_cast<uint64_t>(size_) ? maxLen : static_cast<uint64_t>(size_);
  buffer.Clear();
  if (static_cast<int64_t>(limit) < 0) return 0;  // to the end of a stream of unknown size
  // The limit so far ignores the position: at position 30 of 100, no more than 70 bytes are left.
  if (size_ >= 0) limit = std::min<uint64_t>(limit, static_cast<uint64_t>(std::max<int64_t>(size_ - position_, 0)));
  // One byte more, so that a reader terminating the text in place does not copy it all again.
  if (!buffer.Reserve(limit + 1)) return 0;
  // Each block passes through a piece small enough to stay in the cache on its way.
  constexpr size_t kPiece = 256 * 1024;
  std::unique_ptr<unsigned char[]> piece(new unsigned char[kPiece]);
  uint64_t total = 0;
  bool fullBlock = true;
  while ((size_ < 0 || position_ < size_) && handle_.IsOpened() && !handle_.Eof() && fullBlock &&
         total < limit) {
    int64_t request = total + kFileBlockSize > limit ? static_cast<int64_t>(limit - total) : kFileBlockSize;
    if (size_ >= 0) request = std::min<int64_t>(request, size_ - position_);
    // A request shorter than a block is the last one, so the loop ends without asking for more. A
    // limit of 10 MiB is read as 8 MiB and then 2 MiB.
    fullBlock = request == kFileBlockSize;
    int64_t got = 0;
    // A read may bring less than asked, so it is repeated until the request is filled or nothing
    // comes.
    for (size_t n; got < request; got += static_cast<int64_t>(n)) {
      n = handle_.Read(piece.get(), static_cast<size_t>(std::min<int64_t>(kPiece, request - got)));
      if (n == 0) break;
      buffer.AppendData(piece.get(), n);
    }
    position_ += got;
    total += static_cast<uint64_t>(got);
    if (got < request) break;
  }
  return static_cast<int64_t>(total);
}

bool TFile::Seek(int64_t offset, int whence) {
  if (mode_ == 0) return false;
  int64_t target = position_;
  // An unknown whence keeps the current position.
  if (whence == 0) target = offset;
  else if (whence == 1) target = position_ + offset;
  else if (whence == 2) target = size_ - offset;
  // Never outside the window: a member must not reach into its neighbours.
  target = std::max<int64_t>(target, 0);
  if (size_ >= 0) target = std::min(target, size_);
  position_ = target;
  return handle_.Seek(static_cast<int64_t>(base_) + position_, 0);
}

bool TFile::Eof() {
  // A member's window usually ends before its container does, so the position is tested before the
  // handle.
  if ((size_ >= 0 && position_ >= size_) || !handle_.IsOpened()) return true;
  return handle_.Eof();
}

bool TFile::WriteAll(const void* data, int64_t n) {
  // Writing 0 bytes succeeds and a negative count fails. After a short write position_ counts the
  // bytes that did go out.
  size_t written = n > 0 ? handle_.Write(data, static_cast<size_t>(n)) : 0;
  position_ += static_cast<int64_t>(written);
  return static_cast<int64_t>(written) == n;
}

int64_t TFile::WriteBuffer(const TMemoryBuffer& buffer, bool keepPosition) {
  size_t n = buffer.GetDataLen();
  size_t written = n ? handle_.Write(buffer.GetData(), n) : 0;
  // With keepPosition the bytes are written but Tell doesn't count them.
  if (!keepPosition) position_ += static_cast<int64_t>(written);
  return static_cast<int64_t>(written);
}

bool TFile::CopyTo(const TString& path) {
  // An open stream is copied from its start, whatever was read before, and its position is moved
  // by the copy.
  if (mode_ != 0) Seek(0, 0);
  wxFile out;
  if (!out.Open(path, L"wb")) return false;
  std::unique_ptr<unsigned char[]> block(new unsigned char[kFileBlockSize]);
  bool ok = true;
  for (long got; (got = Read(block.get(), kFileBlockSize)) > 0;)
    ok = out.Write(block.get(), static_cast<size_t>(got)) == static_cast<size_t>(got) && ok;
  // Sync comes before Close so that a write error held back by buffering still makes the copy
  // fail.
  ok = out.Sync() && ok;
  ok = out.Close() == 0 && ok;
  if (!ok && gLogLevel >= kLogError) LogMessage(kLogError, L"can't write %s", path.c_str());
  return ok;
}

void TQedFile::DetectBinary() {
  // Once found, the binary form sticks: later calls neither read nor rewind.
  if (binary_) return;
  char magic[4];
  if (Read(magic, 4) == 4 && std::equal(magic, magic + 4, "QBIN")) binary_ = true;
  if (mode_ != 0) Seek(0, 0);
}

bool TQedFile::IsVersionInRange(int from, int to) const {
  if (mode_ > 2) return false;
  // A closed stream is judged by the read version. The upper bound is exclusive: from 5 to 8
  // accepts 5, 6 and 7.
  int version = mode_ == 2 ? writeVersion_ : readVersion_;
  return from <= version && (to == -1 || version < to);
}

int64_t GetModificationTime(const TString& path) { return GetFileTime(path); }

bool XorFileHead(const TString& path, const TString& key) {
  wxFile file;
  if (!file.Open(path, L"r+b")) return false;
  unsigned char head[kEncipheredHeadSize];
  // A file shorter than the head is handled too: only the bytes that came are changed and written
  // back.
  size_t got = file.Read(head, sizeof head);
  if (got == 0) return false;
  XorWithKeyDigest(head, got, key, nullptr);
  // The read moved the handle past the head, so it must return to 0 to overwrite the same bytes.
  // The file's length stays the same.
  bool ok = file.Seek(0, 0) && file.Write(head, got) == got;
  file.Flush();
  file.Close();
  return ok;
}
