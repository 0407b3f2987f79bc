// A text form of node records, one field a line in record order, and the reader of it; the
// test tools compare it with a reader of their own and turn it back into a stream.
#pragma once

#include "script/ast/tree_io.h"

#include <cstdint>
#include <string>
#include <vector>

/// Writes records as indented "name value" lines. Floating-point values are written as their
/// bit patterns (0x...), texts quoted with \xHH for every byte outside printable ASCII.
class TreeDumper {
public:
  static constexpr bool kWriting = true;
  /// With sources, each node's line also shows its token range and, for a statement, "stmt";
  /// that text is for reading only (DumpReader refuses it).
  explicit TreeDumper(int32_t version, bool withSources = false) : version_(version), withSources_(withSources) {}
  bool Has(int32_t version) const { return version_ >= version; }

  void Byte(const char* name, uint8_t value);
  void Int32(const char* name, int32_t value);
  void Int64(const char* name, int64_t value);
  void Float(const char* name, float value);
  void Double(const char* name, double value);
  void String(const char* name, const std::string& value);
  void BeginList(const char* name, size_t count, CountWidth width, size_t minEntryBytes);
  void EndList() { --indent_; }
  void Node(const char* name, const INode* node);
  void Node(const char* name, const NodePtr& node) { Node(name, node.get()); }
  void Type(const char* name, const bpType* type);
  void Type(const char* name, const bpType& type) { Type(name, &type); }
  void Type(const char* name, const std::unique_ptr<bpType>& type) { Type(name, type.get()); }

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  const std::string& Text() const { return text_; }
  /// Appends a line at the current indentation.
  void Line(const std::string& line);

private:
  void TypeText(const bpType& type);

  std::string text_;
  int32_t version_;
  bool withSources_;
  int32_t indent_ = 0;
  int32_t depth_ = 0;
  std::string error_;
};

/// Reads what TreeDumper writes, driven by the same records: each field must come with the
/// name the record expects.
class DumpReader {
public:
  static constexpr bool kWriting = false;
  explicit DumpReader(const std::string& text);

  bool Has(int32_t version) const { return version_ >= version; }
  void SetTreeFormatVersion(int32_t version) { version_ = version; }

  void Byte(const char* name, uint8_t& value);
  void Int32(const char* name, int32_t& value);
  void Int64(const char* name, int64_t& value);
  void Float(const char* name, float& value);
  void Double(const char* name, double& value);
  void String(const char* name, std::string& value);
  void BeginList(const char* name, size_t& count, CountWidth width, size_t minEntryBytes);
  void EndList() {}
  void Node(const char* name, NodePtr& node);
  void Type(const char* name, bpType& type);
  void Type(const char* name, std::unique_ptr<bpType>& type);
  uint16_t Intern(const std::string& name);

  /// The next word, or empty at the end of the text.
  std::string Word();
  bool AtEnd();
  /// Consumes the word and checks it.
  void Expect(const std::string& word);
  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  void Fail(const std::string& message);

private:
  void Field(const char* name);
  void TypeBody(bpType& type);
  long long Number(long long low, long long high);
  unsigned long long Bits(int digits);
  std::string Quoted();
  void SkipSpace();

  std::string text_;
  size_t pos_ = 0;
  int32_t line_ = 1;
  int32_t version_ = 0;
  int32_t depth_ = 0;
  std::string error_;
};

/// The text form: "header N" or "noheader", then one "record" field a top-level record.
bool DumpTreeStream(const TreeStream& stream, std::string& text, std::string& error);
bool UndumpTreeStream(const std::string& text, TreeStream& stream, std::string& error);
