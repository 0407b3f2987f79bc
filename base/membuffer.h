// Growable byte buffer (appends, zlib compression, key-digest XOR) and the fixed block of a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class TString;
class wxFileName;

/// Appends grow the block to at least 4 MiB beyond what is needed, and by doubling, so that
/// many small appends copy each byte only a few times. Sizes that may come from a file (the
/// ones taken by Reserve, Allocate, EnsureCapacity and the uncompressions) are checked: one
/// beyond the machine's memory fails with a log line instead of ending the program.
class TMemoryBuffer {
public:
  TMemoryBuffer() = default;
  TMemoryBuffer(const TMemoryBuffer&) = delete;
  TMemoryBuffer& operator=(const TMemoryBuffer&) = delete;
  TMemoryBuffer(TMemoryBuffer&& other) noexcept;
  TMemoryBuffer& operator=(TMemoryBuffer&& other) noexcept;

  void Free();
  /// Length 0; the block stays.
  void Clear() { length_ = 0; }
  /// A block of at least n bytes, old contents dropped; length 0 in every case.
  bool Reserve(uint64_t n);
  /// As Reserve, but a block that is already large enough keeps its contents and length.
  bool Allocate(uint64_t n);
  /// A block of at least n bytes with the contents kept.
  bool EnsureCapacity(uint64_t n);

  unsigned char* GetData() const { return data_.get(); }
  uint64_t GetDataLen() const { return length_; }
  uint64_t GetCapacity() const { return capacity_; }

  // Appends leave the buffer unchanged (and log) when the block can't grow.
  TMemoryBuffer& AppendData(const void* bytes, size_t count);
  TMemoryBuffer& AppendByte(uint8_t byte);
  TMemoryBuffer& AppendUInt16BE(uint16_t value);
  TMemoryBuffer& AppendUInt32BE(uint32_t value);
  /// The bytes of a C string without its terminator.
  TMemoryBuffer& AppendString(const char* text);
  /// The UTF-8 form up to its first 0 byte, without a terminator.
  TMemoryBuffer& AppendText(const TString& text);
  /// AppendText of the full path.
  TMemoryBuffer& AppendPath(const wxFileName& path);
  /// A 16-bit big-endian byte count and the UTF-8 bytes; a text over 65535 bytes is refused
  /// (logged, nothing appended).
  TMemoryBuffer& AppendCountedText(const TString& text);

  /// Replaces the contents by their zlib stream (default level).
  bool Compress();
  /// Uncompresses into destination, which gets a block of expectedSize bytes when its own is
  /// smaller. A stream that uncompresses to more than expectedSize fails.
  bool Decompress(TMemoryBuffer& destination, uint64_t expectedSize) const;
  /// Replaces the contents by their uncompressed form; unchanged on failure.
  bool DecompressInPlace(uint64_t expectedSize);

  /// XORs the bytes from offset to the end with the key digest (see XorWithKeyDigest in
  /// base/digest.h); counter may be null. Always true.
  bool XorWithKeyDigest(const TString& key, int* counter, uint64_t offset);
  bool XorWithKey(const TString& key, int* counter, uint64_t offset);

private:
  bool GrowTo(uint64_t capacity);

  std::unique_ptr<unsigned char[]> data_;
  uint64_t length_ = 0;
  uint64_t capacity_ = 0;
};

/// One file's bytes in a fixed block.
class TMemoryFile {
public:
  TMemoryFile() = default;
  TMemoryFile(const TMemoryFile&) = delete;
  TMemoryFile& operator=(const TMemoryFile&) = delete;

  void Free();
  /// A block of at least n bytes (a smaller one is replaced, size n); false, logged, for a
  /// negative size or one beyond the machine's memory.
  bool Allocate(int64_t n);
  /// Null, logged, when there is no block.
  unsigned char* GetData() const;
  int64_t GetSize() const { return size_; }

private:
  std::unique_ptr<unsigned char[]> data_;
  int64_t size_ = 0;
};
