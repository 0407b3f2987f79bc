// The binary project file's pieces that need no database: bounded byte streams, the file
// image around the data block, the structure tree and the encoding of each field value.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "base/tstring.h"

class TCharString;
class TFile;
class TMemoryBuffer;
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

/// Reads little-endian values from a block; a read beyond the block fails, logs once and
/// leaves every later read failing too.
class TQbinInput {
public:
  /// Texts read go to texts when one is given (it need only outlive the reads, not the
  /// strings), else to allocations of their own.
  TQbinInput(const unsigned char* data, uint64_t size, TTextPool* texts = nullptr)
      : data_(data), size_(size), texts_(texts) {}
  // Inline: the walk reads millions of these per file.
  bool Byte(uint8_t& out) {
    if (!Has(1)) return false;
    out = data_[offset_++];
    return true;
  }
  /// One byte that must be 0 or 1.
  bool Bool(bool& out) {
    uint8_t byte = 0;
    if (!Byte(byte)) return false;
    if (byte > 1) return Fail(L"a flag byte is neither 0 nor 1");
    out = byte == 1;
    return true;
  }
  bool U16(uint16_t& out) {
    if (!Has(2)) return false;
    const unsigned char* b = data_ + offset_;
    out = static_cast<uint16_t>(b[0] | b[1] << 8);
    offset_ += 2;
    return true;
  }
  bool U32(uint32_t& out) {
    if (!Has(4)) return false;
    const unsigned char* b = data_ + offset_;
    out = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    offset_ += 4;
    return true;
  }
  bool Int32(int32_t& out) {
    uint32_t u = 0;
    if (!U32(u)) return false;
    out = static_cast<int32_t>(u);
    return true;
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
  /// Fails the stream with a log line naming what was wrong.
  bool Fail(const wchar_t* what);
  bool Failed() const { return failed_; }
  uint64_t Offset() const { return offset_; }
  uint64_t Remaining() const { return size_ - offset_; }

private:
  bool Has(uint64_t n) {
    if (failed_) return false;
    return n <= size_ - offset_ || Fail(L"data ends early");
  }

  const unsigned char* data_;
  uint64_t size_;
  TTextPool* texts_;
  uint64_t offset_ = 0;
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
/// Reads the image from the stream's position into block, checking the stored size against
/// the stream and the uncompressed length against the raw size; false, logged, otherwise.
bool ReadQbinBlock(TFile& stream, TMemoryBuffer& block);
