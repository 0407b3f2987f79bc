// The binary syntax-tree format: framing, primitive encodings and bounds.
#include "script/ast/tree_io.h"

#include "base/tstring.h"
#include "script/ast/type_names.h"

namespace {

// One byte each for kind, count and flag, plus four for the length of the name. BeginList uses it
// to refuse counts that cannot fit.
constexpr int32_t kMinTypeBytes = 7;  // kind, count, empty name, ref flag

std::string Formatted(const wchar_t* format, long long a, long long b) {
  return ToUTF8(TString::Format(format, a, b));
}

}  // namespace

void TreeWriter::WriteHeader() {
  // No node kind has this value, so ReadHeader can tell a header from a first record by one byte.
  Byte("header", 0xFF);
  Int32("version", version_);
}

void TreeWriter::Fail(const std::string& message) {
  if (error_.empty()) error_ = message;
}

void TreeWriter::String(const char*, const std::string& value) {
  if (value.size() > INT32_MAX) return Fail("a text too long to store");
  // The length goes first and no terminator follows: "ab" takes 6 bytes.
  Int32("length", static_cast<int32_t>(value.size()));
  bytes_.append(value);
}

void TreeWriter::BeginList(const char* name, size_t count, CountWidth width, size_t) {
  if (width == kByteCount) {
    // Without this refusal 256 entries would be stored as a count of 0, and a reader would take
    // the entries for the fields that follow.
    if (count > 255)
      return Fail(ToUTF8(TString::Format(L"a list of %lld entries cannot be stored (at most 255): %s",
                                         static_cast<long long>(count), FromUTF8(name).c_str())));
    Byte(name, static_cast<uint8_t>(count));
  } else {
    if (count > INT32_MAX) return Fail("a list too long to store");
    Int32(name, static_cast<int32_t>(count));
  }
}

// Only tests the depth; callers raise and lower depth_ around the nested records themselves.
bool TreeWriter::Enter() {
  if (depth_ < kMaxTreeDepth) return true;
  Fail(ToUTF8(TString::Format(L"the tree is nested deeper than %d levels", kMaxTreeDepth)));
  return false;
}

void TreeWriter::Node(const char*, const INode* node) {
  if (!Ok()) return;
  if (!node) return Byte("kind", kAbsentNodeByte);
  if (!Enter()) return;
  Byte("kind", static_cast<uint8_t>(node->kind));
  ++depth_;
  node->Serialize(*this);
  --depth_;
}

void TreeWriter::Type(const char*, const bpType* type) {
  static const bpType empty;
  if (!Ok()) return;
  if (!type) type = &empty;
  if (!Enter()) return;
  Byte("kind", type->kind);
  BeginList("templateArgs", type->templateArgs.size(), kByteCount, kMinTypeBytes);
  ++depth_;
  for (const bpType& argument : type->templateArgs) Type("item", argument);
  --depth_;
  // The name is stored as text, not as its id, because the reader interns it into its own table
  // and may get another id.
  String("name", TypeNameById(type->nameId));
  Byte("isRef", type->isRef);
}

bool TreeReader::ReadHeader() {
  pos_ = 0;
  version_ = 0;
  // Data shorter than a header, or with another first byte, is read as version 0 from its very
  // start.
  hadHeader_ = size_ >= 5 && data_[0] == 0xFF;
  if (!hadHeader_) return true;
  pos_ = 1;
  ReadInt32(version_);
  if (version_ < 0 || version_ > kTreeFormatVersionWritten) {
    Fail(ToUTF8(TString::Format(L"unknown syntax-tree format version %d", version_)));
    return false;
  }
  return true;
}

void TreeReader::Fail(const std::string& message) {
  if (error_.empty()) error_ = message;
}

bool TreeReader::ReadByte(uint8_t& out) {
  if (Ok() && pos_ < size_) {
    out = data_[pos_++];
    return true;
  }
  out = 0;
  if (Ok()) Fail(ToUTF8(TString::Format(L"a record runs past the end of the data at byte %lld", static_cast<long long>(pos_))));
  return false;
}

bool TreeReader::ReadBytes(void* destination, size_t count) {
  // Compared by subtraction because pos_ + count could wrap. pos_ never passes size_, so the
  // difference cannot: with 10 bytes and pos_ at 8, a count of 4 is refused against 2.
  if (Ok() && count <= size_ - pos_) {
    std::memcpy(destination, data_ + pos_, count);
    pos_ += count;
    return true;
  }
  std::memset(destination, 0, count);
  if (Ok()) Fail(ToUTF8(TString::Format(L"a record runs past the end of the data at byte %lld", static_cast<long long>(pos_))));
  return false;
}

void TreeReader::String(const char*, std::string& value) {
  // Kept so that the message points at the length field rather than past it.
  size_t start = pos_;
  int32_t length = 0;
  if (!ReadInt32(length)) return value.clear();
  // Checked before anything is copied: a length of 50 with 20 bytes left fails and yields an empty
  // text.
  if (length < 0 || static_cast<size_t>(length) > size_ - pos_) {
    value.clear();
    return Fail(Formatted(L"a text length of %lld at byte %lld is negative or runs past the end of the data",
                          length, static_cast<long long>(start)));
  }
  value.assign(reinterpret_cast<const char*>(data_ + pos_), static_cast<size_t>(length));
  pos_ += static_cast<size_t>(length);
}

void TreeReader::BeginList(const char*, size_t& count, CountWidth width, size_t minEntryBytes) {
  size_t start = pos_;
  count = 0;
  long long wanted = 0;
  if (width == kByteCount) {
    uint8_t byte = 0;
    if (!ReadByte(byte)) return;
    wanted = byte;
  } else {
    int32_t number = 0;
    if (!ReadInt32(number)) return;
    wanted = number;
  }
  // Bounds the count before a caller allocates for it: 3 types of at least 7 bytes need 21, so 20
  // bytes left refuse them.
  if (wanted < 0 || static_cast<unsigned long long>(wanted) * minEntryBytes > size_ - pos_)
    return Fail(Formatted(L"a count of %lld at byte %lld is negative or runs past the end of the data", wanted,
                          static_cast<long long>(start)));
  // Set only here, so each failure above leaves a count of 0 and the caller's loop does nothing.
  count = static_cast<size_t>(wanted);
}

bool TreeReader::Enter() {
  if (depth_ < kMaxTreeDepth) return true;
  Fail(Formatted(L"nodes nested deeper than %lld levels at byte %lld", kMaxTreeDepth, static_cast<long long>(pos_)));
  return false;
}

void TreeReader::Node(const char*, NodePtr& node) {
  node.reset();
  uint8_t kind = 0;
  if (!ReadByte(kind)) return;
  node = CreateByKind(kind);
  // The absent byte creates no node and has no record after it, so reading goes on with the next
  // byte.
  if (!node || !Enter()) return;
  ++depth_;
  node->Deserialize(*this);
  --depth_;
}

void TreeReader::Type(const char*, bpType& type) {
  uint8_t kind = 0;
  if (!ReadByte(kind) || !Enter()) return;
  type.kind = kind;
  size_t count = 0;
  BeginList("templateArgs", count, kByteCount, kMinTypeBytes);
  // The count was checked against the data left, so a corrupt one cannot make this huge.
  type.templateArgs.resize(count);
  ++depth_;
  for (bpType& argument : type.templateArgs) Type("item", argument);
  --depth_;
  std::string name;
  String("name", name);
  type.nameId = Intern(name);
  ReadByte(type.isRef);
}

void TreeReader::Type(const char* name, std::unique_ptr<bpType>& type) {
  type = std::make_unique<bpType>();
  Type(name, *type);
}

uint16_t TreeReader::Intern(const std::string& name) {
  int32_t id = InternTypeName(name);
  if (id != kTypeNameTableFull) return static_cast<uint16_t>(id);
  // The position is the one after the name, as the text has been read by then.
  Fail(Formatted(L"more than %lld type names at byte %lld", kMaxTypeNames, static_cast<long long>(pos_)));
  return 0;
}

void ReadNodeInto(TreeReader& reader, NodePtr& out) { reader.Node("record", out); }

// An empty result can mean an absent node or a failed read; the reader's Ok tells them apart.
NodePtr ReadNode(TreeReader& reader) {
  NodePtr node;
  reader.Node("record", node);
  return node;
}
