// TMemoryBuffer and TMemoryFile.
#include "base/membuffer.h"

#include "base/digest.h"
#include "base/filename.h"
#include "base/log.h"
#include "base/tstring.h"

#include <cstring>
#include <new>
#include <unistd.h>
#include <zlib.h>

namespace {

constexpr uint64_t kHeadroom = 4u << 20;

// Larger than the machine's memory: a length read from a broken or hostile file.
bool IsAbsurdSize(uint64_t n) {
  static const uint64_t physical = [] {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? uint64_t(pages) * uint64_t(pageSize) : uint64_t(1) << 40;
  }();
  return n > physical;
}

std::unique_ptr<unsigned char[]> NewBlock(uint64_t n, const wchar_t* owner) {
  unsigned char* block = IsAbsurdSize(n) ? nullptr : new (std::nothrow) unsigned char[n];
  if (!block && gLogLevel >= kLogError) LogMessage(kLogError, L"%s: cannot allocate %lld bytes", owner, (long long)n);
  return std::unique_ptr<unsigned char[]>(block);
}

// The UTF-8 form up to its first 0 byte.
std::string Utf8UpToNul(const TString& text) {
  std::string utf8 = ToUTF8(text);
  utf8.resize(strlen(utf8.c_str()));
  return utf8;
}

}  // namespace

TMemoryBuffer::TMemoryBuffer(TMemoryBuffer&& other) noexcept
    : data_(std::move(other.data_)), length_(other.length_), capacity_(other.capacity_) {
  other.length_ = other.capacity_ = 0;
}

TMemoryBuffer& TMemoryBuffer::operator=(TMemoryBuffer&& other) noexcept {
  if (this != &other) {
    data_ = std::move(other.data_);
    length_ = other.length_;
    capacity_ = other.capacity_;
    other.length_ = other.capacity_ = 0;
  }
  return *this;
}

void TMemoryBuffer::Free() {
  data_.reset();
  length_ = capacity_ = 0;
}

bool TMemoryBuffer::Reserve(uint64_t n) {
  length_ = 0;
  if (data_ && capacity_ >= n) return true;
  data_.reset();
  capacity_ = 0;
  data_ = NewBlock(n, L"TMemoryBuffer::Reserve");
  if (!data_) return false;
  capacity_ = n;
  return true;
}

bool TMemoryBuffer::Allocate(uint64_t n) {
  if (data_ && capacity_ >= n) return true;
  return Reserve(n);
}

bool TMemoryBuffer::EnsureCapacity(uint64_t n) {
  if (data_ && capacity_ >= n) return true;
  auto block = NewBlock(n, L"TMemoryBuffer::EnsureCapacity");
  if (!block) return false;
  if (length_) memcpy(block.get(), data_.get(), length_);
  data_ = std::move(block);
  capacity_ = n;
  return true;
}

bool TMemoryBuffer::GrowTo(uint64_t capacity) {
  // Doubling keeps long runs of appends linear in time, as std::vector does.
  uint64_t geometric = 2 * capacity_;
  return EnsureCapacity(capacity > geometric ? capacity : geometric);
}

TMemoryBuffer& TMemoryBuffer::AppendData(const void* bytes, size_t count) {
  uint64_t needed = length_ + count;
  if ((!data_ || needed > capacity_) && !GrowTo(needed + kHeadroom)) return *this;
  if (count) memcpy(data_.get() + length_, bytes, count);
  length_ = needed;
  return *this;
}

TMemoryBuffer& TMemoryBuffer::AppendByte(uint8_t byte) {
  if ((!data_ || length_ == capacity_) && !GrowTo(length_ + kHeadroom)) return *this;
  data_[length_++] = byte;
  return *this;
}

TMemoryBuffer& TMemoryBuffer::AppendUInt16BE(uint16_t value) {
  const unsigned char bytes[2] = {static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
  return AppendData(bytes, 2);
}

TMemoryBuffer& TMemoryBuffer::AppendUInt32BE(uint32_t value) {
  const unsigned char bytes[4] = {static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
                                  static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
  return AppendData(bytes, 4);
}

TMemoryBuffer& TMemoryBuffer::AppendString(const char* text) { return AppendData(text, strlen(text)); }

TMemoryBuffer& TMemoryBuffer::AppendText(const TString& text) {
  std::string utf8 = Utf8UpToNul(text);
  return AppendData(utf8.data(), utf8.size());
}


TMemoryBuffer& TMemoryBuffer::AppendPath(const wxFileName& path) { return AppendText(path.GetFullPath()); }

TMemoryBuffer& TMemoryBuffer::AppendCountedText(const TString& text) {
  std::string utf8 = Utf8UpToNul(text);
  if (utf8.size() > 65535) {
    // A wrapped count would make every later field of the record unreadable.
    if (gLogLevel >= kLogError) {
      LogMessage(kLogError, L"TMemoryBuffer::AppendCountedText: text of %d bytes is longer than 65535",
                 static_cast<int>(utf8.size()));
    }
    return *this;
  }
  AppendUInt16BE(static_cast<uint16_t>(utf8.size()));
  return AppendData(utf8.data(), utf8.size());
}

bool TMemoryBuffer::Compress() {
  // The classic bound of 0.1 % plus 12 bytes, computed in 64 bits so buffers over 2 GiB work.
  uint64_t size = static_cast<uint64_t>(static_cast<double>(length_) * 1.001) + 12;
  auto block = NewBlock(size, L"TMemoryBuffer::Compress");
  uLongf packed = size;
  if (block && compress(block.get(), &packed, data_.get(), length_) == Z_OK) {
    data_ = std::move(block);
    length_ = packed;
    capacity_ = size;
    return true;
  }
  if (gLogLevel >= kLogError) {
    LogMessage(kLogError, L"TMemoryBuffer::Compress failed (srclen: %d, destlen: %d)", static_cast<int>(length_),
               static_cast<int>(size));
  }
  return false;
}

bool TMemoryBuffer::Decompress(TMemoryBuffer& destination, uint64_t expectedSize) const {
  // Reserving the destination would free the very bytes being read.
  if (&destination == this) return destination.DecompressInPlace(expectedSize);
  uLongf unpacked = expectedSize;
  if (destination.Reserve(expectedSize) &&
      uncompress(destination.data_.get(), &unpacked, data_.get(), length_) == Z_OK) {
    destination.length_ = unpacked;
    return true;
  }
  if (gLogLevel >= kLogError) {
    LogMessage(kLogError, L"TMemoryBuffer::Decompress failed (srclen: %d, destlen: %d)", static_cast<int>(length_),
               static_cast<int>(expectedSize));
  }
  return false;
}

bool TMemoryBuffer::DecompressInPlace(uint64_t expectedSize) {
  auto block = NewBlock(expectedSize, L"TMemoryBuffer::DecompressInPlace");
  uLongf unpacked = expectedSize;
  if (block && uncompress(block.get(), &unpacked, data_.get(), length_) == Z_OK) {
    data_ = std::move(block);
    length_ = unpacked;
    capacity_ = expectedSize;
    return true;
  }
  if (gLogLevel >= kLogError) {
    LogMessage(kLogError, L"TMemoryBuffer::Deompress failed (srclen: %d, destlen: %d)", static_cast<int>(length_),
               static_cast<int>(expectedSize));
  }
  return false;
}

bool TMemoryBuffer::XorWithKeyDigest(const TString& key, int* counter, uint64_t offset) {
  if (offset < length_) ::XorWithKeyDigest(data_.get() + offset, length_ - offset, key, counter);
  return true;
}

bool TMemoryBuffer::XorWithKey(const TString& key, int* counter, uint64_t offset) {
  return XorWithKeyDigest(key, counter, offset);
}

void TMemoryFile::Free() {
  data_.reset();
  size_ = 0;
}

bool TMemoryFile::Allocate(int64_t n) {
  if (data_ && size_ >= n) return true;
  if (n < 0) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"TMemoryFile::Allocate: invalid size %lld", (long long)n);
    return false;
  }
  Free();
  data_ = NewBlock(static_cast<uint64_t>(n), L"TMemoryFile::Allocate");
  if (!data_) return false;
  size_ = n;
  return true;
}

unsigned char* TMemoryFile::GetData() const {
  if (!data_ && gLogLevel >= kLogError) {
    LogMessage(kLogError, L"Accessing buffer of memory file but buffer does not exist");
  }
  return data_.get();
}
