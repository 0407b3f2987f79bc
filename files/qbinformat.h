// The binary project file's pieces that need no database: bounded byte streams, the file
// image around the data block, the structure tree and the encoding of each field value.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

class TCharString;
class TFile;
class TMemoryBuffer;
class TQbinInflater;
class TTextPool;

constexpr char kQbinMagic[4] = {'Q', 'B', 'I', 'N'};
constexpr uint32_t kQbinSectionMarker = 0x06054AB6;
constexpr uint64_t kQbinHeaderSize = 16;
/// Tree bounds: ids above it and child counts at or over the second make the read fail.
constexpr int32_t kQbinMaxNodeId = 916;
constexpr int32_t kQbinMaxChildren = 1000;
/// The writer's tree is four levels deep (root, table, object element, field).
constexpr int32_t kQbinMaxTreeDepth = 4;

/// Appends little-endian values to a buffer.
class TQbinOutput {
public:
  explicit TQbinOutput(TMemoryBuffer& buffer) : buffer_(buffer) {}
  void Byte(uint8_t value);
  void U16(uint16_t value);
  void U32(uint32_t value);
  void Int32(int32_t value) { U32(static_cast<uint32_t>(value)); }
  void Float(float value);
  /// int32 n counting the terminating zero (0 for an empty text), then the n bytes.
  void Text(const TCharString& text);
  TMemoryBuffer& Buffer() { return buffer_; }

private:
  TMemoryBuffer& buffer_;
};

/// Reads little-endian values from a block, whole in memory or inflated piece by piece; a read
/// beyond the block fails, logs once and leaves every later read failing too.
class TQbinInput {
public:
  /// Texts read go to texts when one is given (it need only outlive the reads, not the
  /// strings), else to allocations of their own.
  TQbinInput(const unsigned char* data, uint64_t size, TTextPool* texts = nullptr)
      : data_(data), size_(size), total_(size), texts_(texts) {}
  /// A block of total bytes that the inflater hands out piece by piece.
  TQbinInput(TQbinInflater& inflater, uint64_t total, TTextPool* texts = nullptr)
      : total_(total), inflater_(&inflater), texts_(texts) {}
  // Inline: the walk reads millions of these per file.
  /// The next n bytes, or null when fewer are left (the stream fails).
  const unsigned char* Take(uint64_t n) {
    if (n > size_ - offset_ && !Refill(n)) return nullptr;
    const unsigned char* bytes = data_ + offset_;
    offset_ += n;
    return bytes;
  }
  static uint32_t LoadU32(const unsigned char* b) {
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  }
  static int32_t LoadInt32(const unsigned char* b) { return static_cast<int32_t>(LoadU32(b)); }
  /// A byte that must be 0 or 1.
  bool LoadBool(const unsigned char* b, bool& out) {
    if (*b > 1) return Fail(L"a flag byte is neither 0 nor 1");
    out = *b == 1;
    return true;
  }

  bool Byte(uint8_t& out) {
    const unsigned char* b = Take(1);
    if (b) out = *b;
    return b;
  }
  bool Bool(bool& out) {
    const unsigned char* b = Take(1);
    return b && LoadBool(b, out);
  }
  bool U16(uint16_t& out) {
    const unsigned char* b = Take(2);
    if (b) out = static_cast<uint16_t>(b[0] | b[1] << 8);
    return b;
  }
  bool U32(uint32_t& out) {
    const unsigned char* b = Take(4);
    if (b) out = LoadU32(b);
    return b;
  }
  bool Int32(int32_t& out) {
    const unsigned char* b = Take(4);
    if (b) out = LoadInt32(b);
    return b;
  }
  bool Float(float& out) {
    uint32_t u = 0;
    if (!U32(u)) return false;
    std::memcpy(&out, &u, 4);
    return true;
  }
  bool Text(TCharString& out);
  /// A list count that is not negative and leaves room for count elements of at least
  /// minElementSize bytes each.
  bool Count(int32_t& out, uint64_t minElementSize);
  /// Fails the stream with a log line naming what was wrong; no byte is left to read after it.
  bool Fail(const wchar_t* what);
  bool Failed() const { return failed_; }
  /// In the whole block.
  uint64_t Offset() const { return consumed_ + offset_; }
  uint64_t Remaining() const { return total_ - consumed_ - offset_; }
  /// Unread bytes already at hand: all that is left of a block in memory, the window's rest
  /// of an inflated one (whose raw size is only a claim until the bytes come).
  uint64_t Buffered() const { return size_ - offset_; }

private:
  /// Brings at least n unread bytes into the window; false, with the stream failed, otherwise.
  bool Refill(uint64_t n);

  // The window [data_, data_ + size_) starts consumed_ bytes into the block of total_ bytes.
  const unsigned char* data_ = nullptr;
  uint64_t size_ = 0;
  uint64_t offset_ = 0;
  uint64_t consumed_ = 0;
  uint64_t total_;
  TQbinInflater* inflater_ = nullptr;
  TTextPool* texts_;
  bool failed_ = false;
};

/// One node of the structure tree: an XML name id and its children.
struct TQbinNode {
  uint16_t id = 0;
  std::vector<TQbinNode> children;

  TQbinNode() = default;
  explicit TQbinNode(uint16_t id) : id(id) {}
};

/// u16 id, u16 child count, the children depth first.
void WriteStructureNode(TQbinOutput& out, const TQbinNode& node);
/// Fails on an id above 916, 1000 or more children, or a tree deeper than the writer's.
bool ReadStructureNode(TQbinInput& in, TQbinNode& node, int32_t depth = 1);

/// Encodes one stored value of the type; codes without a value write nothing.
void WriteFieldValueBinary(TQbinOutput& out, const void* value, int32_t type);
/// Encodes the type's start value.
void WriteFieldDefaultBinary(TQbinOutput& out, int32_t type);
/// Decodes into the stored value of the type (links record fieldId); codes without a value
/// read nothing. False when the stream fails.
bool ReadFieldValueBinary(TQbinInput& in, void* value, int32_t type, int32_t fieldId);
/// Decodes and drops one value of the type.
bool SkipFieldValueBinary(TQbinInput& in, int32_t type);

/// Appends the file image to image: "QBIN", object count, raw size, stored size, then the
/// block, which is compressed in place (left raw when that fails, with equal sizes).
void BuildQbinImage(TMemoryBuffer& block, uint32_t objectCount, TMemoryBuffer& image);
/// Reads the image's header at the stream's position, checking the magic and the stored size
/// against the stream; false, logged, otherwise. The data block follows.
bool ReadQbinHeader(TFile& stream, uint32_t& rawSize, uint32_t& storedSize);
/// The storedSize bytes after the header, into block; false, logged, when the stream has fewer.
bool ReadQbinBody(TFile& stream, TMemoryBuffer& block, uint32_t storedSize);
/// Whether a zlib stream of storedSize bytes can give rawSize; false, logged, otherwise.
bool QbinRawSizePlausible(uint32_t rawSize, uint32_t storedSize);
/// Reads the image from the stream's position into block as stored, with the raw size it
/// announces, checking the stored size against the stream and the raw size against what a
/// zlib stream of that size can give; false, logged, otherwise. The block is compressed unless
/// its length equals the raw size.
bool ReadQbinStored(TFile& stream, TMemoryBuffer& block, uint32_t& rawSize);
/// ReadQbinStored and the block uncompressed, its length checked against the raw size.
bool ReadQbinBlock(TFile& stream, TMemoryBuffer& block);
