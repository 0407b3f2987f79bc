// The binary syntax-tree format: the writer and the reader of node records and their fields.
#pragma once

#include "script/ast/node.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

/// The version this system writes: 4 plus the fields older versions dropped (an
/// auto-property's default value, the optional-chain flag of a member access).
inline constexpr int32_t kTreeFormatVersionWritten = 5;
/// The byte an absent node is written as.
inline constexpr uint8_t kAbsentNodeByte = 0x64;
/// Nodes and types nested deeper than this are refused by the writers and the readers.
inline constexpr int32_t kMaxTreeDepth = 2000;

/// Widths of the counts that precede lists.
enum CountWidth { kByteCount = 1, kInt32Count = 4 };

/// Appends records to one growable byte string; the first failure is kept and later writes
/// are dropped, so a refused tree never yields a stream.
class TreeWriter {
public:
  static constexpr bool kWriting = true;
  explicit TreeWriter(int32_t version = kTreeFormatVersionWritten) : version_(version) {}

  /// The 5-byte header (streams of version 0 normally have none).
  void WriteHeader();
  bool Has(int32_t version) const { return version_ >= version; }

  void Byte(const char*, uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
  void Int32(const char*, int32_t value) { Raw(&value, 4); }
  void Int64(const char*, int64_t value) { Raw(&value, 8); }
  void Float(const char*, float value) { Raw(&value, 4); }
  void Double(const char*, double value) { Raw(&value, 8); }
  void String(const char* name, const std::string& value);
  /// The entry count of a list; a one-byte count above 255 is refused.
  void BeginList(const char* name, size_t count, CountWidth width, size_t minEntryBytes);
  void EndList() {}
  /// Kind byte and record, or the absent byte.
  void Node(const char* name, const INode* node);
  void Node(const char* name, const NodePtr& node) { Node(name, node.get()); }
  /// A missing type is written as the empty type.
  void Type(const char* name, const bpType* type);
  void Type(const char* name, const bpType& type) { Type(name, &type); }
  void Type(const char* name, const std::unique_ptr<bpType>& type) { Type(name, type.get()); }

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  void Fail(const std::string& message);
  const std::string& Bytes() const { return bytes_; }
  std::string TakeBytes() { return std::move(bytes_); }

private:
  void Raw(const void* value, size_t size) {
    // Little-endian hosts only (x86-64, Arm64): the value's bytes are the stored bytes.
    bytes_.append(static_cast<const char*>(value), size);
  }
  bool Enter();

  std::string bytes_;
  int32_t version_;
  int32_t depth_ = 0;
  std::string error_;
};

/// Reads records within the bounds of its data; the first failure stops every later read,
/// which then yields zeros, empty texts and absent nodes.
class TreeReader {
public:
  static constexpr bool kWriting = false;
  TreeReader(const void* data, size_t size) : data_(static_cast<const uint8_t*>(data)), size_(size) {}

  /// Sets the version from a header, or version 0 from position 0 without one; false for a
  /// version this reader does not know.
  bool ReadHeader();
  bool HadHeader() const { return hadHeader_; }
  int32_t TreeFormatVersion() const { return version_; }
  bool Has(int32_t version) const { return version_ >= version; }

  bool AtEnd() const { return pos_ >= size_; }
  bool ReadByte(uint8_t& out);
  bool ReadInt32(int32_t& out) { return ReadBytes(&out, 4); }
  bool ReadBytes(void* destination, size_t count);

  void Byte(const char*, uint8_t& value) { ReadByte(value); }
  void Int32(const char*, int32_t& value) { ReadBytes(&value, 4); }
  void Int64(const char*, int64_t& value) { ReadBytes(&value, 8); }
  void Float(const char*, float& value) { ReadBytes(&value, 4); }
  void Double(const char*, double& value) { ReadBytes(&value, 8); }
  void String(const char* name, std::string& value);
  /// A count no larger than what the rest of the data can hold at minEntryBytes an entry.
  void BeginList(const char* name, size_t& count, CountWidth width, size_t minEntryBytes);
  void EndList() {}
  void Node(const char* name, NodePtr& node);
  void Type(const char* name, bpType& type);
  /// Always makes a new type value.
  void Type(const char* name, std::unique_ptr<bpType>& type);
  /// The id of a read name; refuses the stream when the name table is full.
  uint16_t Intern(const std::string& name);

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  void Fail(const std::string& message);

private:
  bool Enter();

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  int32_t version_ = 0;
  bool hadHeader_ = false;
  int32_t depth_ = 0;
  std::string error_;
};

/// Reads one kind byte and the record of its kind; none for a kind byte outside 0..43.
NodePtr ReadNode(TreeReader& reader);
void ReadNodeInto(TreeReader& reader, NodePtr& out);

/// A stream's version and top-level records.
struct TreeStream {
  bool hasHeader = true;
  int32_t version = kTreeFormatVersionWritten;
  NodeList records;
};

/// Reads a whole stream: header, then records to the end of the data.
bool ReadTreeStream(const std::string& bytes, TreeStream& stream, std::string& error);
/// Writes a whole stream at its version; false with the reason when the tree can't be stored.
bool WriteTreeStream(const TreeStream& stream, std::string& bytes, std::string& error);
