// The text form of node records: writing it, and reading it back by the same records.
#include "script/ast/tree_dump.h"

#include "base/tstring.h"
#include "script/ast/type_names.h"

#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <cstdio>
#include <cstring>

namespace {

// digits counts the zero-padded digits after the prefix, so Hex(1, 8) gives 0x00000001. The
// longest use, 16 digits, takes 19 bytes with prefix and terminator and fits the buffer.
std::string Hex(unsigned long long bits, int digits) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "0x%0*llx", digits, bits);
  return buffer;
}

std::string QuotedText(const std::string& value) {
  std::string text = "\"";
  // The bytes are taken as unsigned: a negative char would widen to an int and print as ffffffe9
  // instead of e9.
  for (unsigned char c : value) {
    // Quote and backslash are escaped like unprintable bytes, so a bare quote in the output can
    // only be the closing one, and a newline becomes \x0a and keeps the field on its line.
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      text += static_cast<char>(c);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", c);
      text += escape;
    }
  }
  return text + "\"";
}

// These characters end a word even without a space around them, so "[3]" reads as the three words
// "[", "3" and "]".
bool IsDelimiter(char c) { return c == '(' || c == ')' || c == '[' || c == ']' || c == '"'; }

int32_t KindByName(const std::string& name) {
  for (int32_t kind = 0; kind < kNodeKindCount; ++kind)
    if (name == NodeKindName(kind)) return kind;
  return -1;
}

}  // namespace

void TreeDumper::Line(const std::string& line) {
  text_.append(static_cast<size_t>(indent_) * 2, ' ');
  text_ += line;
  text_ += '\n';
}

void TreeDumper::Byte(const char* name, uint8_t value) { Line(std::string(name) + " " + std::to_string(value)); }
void TreeDumper::Int32(const char* name, int32_t value) { Line(std::string(name) + " " + std::to_string(value)); }
void TreeDumper::Int64(const char* name, int64_t value) { Line(std::string(name) + " " + std::to_string(value)); }

void TreeDumper::Float(const char* name, float value) {
  // The bits are copied rather than the value printed in decimal, so negative zero and NaN
  // payloads survive the round trip; 1.0f is written as 0x3f800000.
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  Line(std::string(name) + " " + Hex(bits, 8));
}

void TreeDumper::Double(const char* name, double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, 8);
  Line(std::string(name) + " " + Hex(bits, 16));
}

void TreeDumper::String(const char* name, const std::string& value) { Line(std::string(name) + " " + QuotedText(value)); }

// Entries are indented one level below the count line until EndList takes the level back, so the
// two calls must be paired.
void TreeDumper::BeginList(const char* name, size_t count, CountWidth, size_t) {
  Line(std::string(name) + " [" + std::to_string(count) + "]");
  ++indent_;
}

void TreeDumper::Node(const char* name, const INode* node) {
  if (!Ok()) return;
  if (!node) return Line(std::string(name) + " -");
  // The depth counts the nodes already open, so kMaxTreeDepth nested nodes pass and the next one
  // fails. Later nodes are then skipped, but plain fields still append lines, so Text is complete
  // only while Ok holds.
  if (depth_ >= kMaxTreeDepth) {
    error_ = ToUTF8(TString::Format(L"the tree is nested deeper than %d levels", kMaxTreeDepth));
    return;
  }
  std::string line = std::string(name) + " " + NodeKindName(node->kind);
  if (withSources_) {
    line.append(" ").append(std::to_string(node->range.firstToken));
    line.append("..").append(std::to_string(node->range.lastToken));
    if (node->executable) line.append(" stmt");
  }
  Line(line);
  // Dump comes back here for child nodes, so both counters are raised just around it: indent_ also
  // moves with lists, while depth_ counts nodes alone.
  ++indent_;
  ++depth_;
  node->Dump(*this);
  --depth_;
  --indent_;
}

// Writes a type on one line, its arguments nested in the brackets in the same form. Kind 7 named
// Foo without arguments gives (7 [] "Foo" 0). TypeBody reads the parts in this order.
void TreeDumper::TypeText(const bpType& type) {
  text_ += '(';
  text_ += std::to_string(type.kind);
  text_ += " [";
  for (size_t i = 0; i < type.templateArgs.size(); ++i) {
    if (i) text_ += ' ';
    TypeText(type.templateArgs[i]);
  }
  text_ += "] " + QuotedText(TypeNameById(type.nameId)) + " " + std::to_string(type.isRef) + ")";
}

void TreeDumper::Type(const char* name, const bpType* type) {
  // A null type is written as a default one, so the reader gets an empty type and cannot tell that
  // it was missing.
  static const bpType empty;
  text_.append(static_cast<size_t>(indent_) * 2, ' ');
  text_ += std::string(name) + " ";
  TypeText(type ? *type : empty);
  text_ += '\n';
}

DumpReader::DumpReader(const std::string& text) : text_(text) {}

void DumpReader::Fail(const std::string& message) {
  // Only the first failure is kept, with the line reached by then; later ones are mostly its
  // consequences.
  if (error_.empty()) error_ = ToUTF8(TString::Format(L"line %d: ", line_)) + message;
}

void DumpReader::SkipSpace() {
  while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n' || text_[pos_] == '\r' || text_[pos_] == '\t')) {
    // Lines are counted only here. That is enough, because words stop at a newline and a quoted
    // text that contains one is refused.
    if (text_[pos_] == '\n') ++line_;
    ++pos_;
  }
}

bool DumpReader::AtEnd() {
  SkipSpace();
  return pos_ >= text_.size();
}

std::string DumpReader::Word() {
  SkipSpace();
  if (pos_ >= text_.size()) return "";
  // A quote is not consumed: Word then returns an empty word and stays in place, which leaves the
  // text to Quoted and makes Expect fail on it.
  if (IsDelimiter(text_[pos_]) && text_[pos_] != '"') return std::string(1, text_[pos_++]);
  size_t start = pos_;
  while (pos_ < text_.size() && !IsDelimiter(text_[pos_]) && text_[pos_] != ' ' && text_[pos_] != '\n' &&
         text_[pos_] != '\r' && text_[pos_] != '\t')
    ++pos_;
  return text_.substr(start, pos_ - start);
}

void DumpReader::Expect(const std::string& word) {
  if (!Ok()) return;
  std::string found = Word();
  if (found != word) Fail("expected \"" + word + "\", found \"" + found + "\"");
}

void DumpReader::Field(const char* name) { Expect(name); }

long long DumpReader::Number(long long low, long long high) {
  if (!Ok()) return 0;
  std::string word = Word();
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so a stale value would refuse
  // a good number.
  errno = 0;
  long long value = std::strtoll(word.c_str(), &end, 10);
  // The whole word must be a number within the bounds: with 0 to 255, both "12x" and "256" fail.
  // The 0 returned then fits every caller's cast.
  if (word.empty() || *end || errno || value < low || value > high) {
    Fail("\"" + word + "\" is not a number from " + std::to_string(low) + " to " + std::to_string(high));
    return 0;
  }
  return value;
}

unsigned long long DumpReader::Bits(int digits) {
  if (!Ok()) return 0;
  std::string word = Word();
  char* end = nullptr;
  unsigned long long value = std::strtoull(word.c_str(), &end, 16);
  // The exact length is required: 8 digits make a word of 10 characters, so a float's bits cannot
  // be taken for a double's, and 16 digits at most cannot overflow the value.
  if (word.size() != static_cast<size_t>(digits) + 2 || word.compare(0, 2, "0x") != 0 || *end) {
    Fail("\"" + word + "\" is not a bit pattern of " + std::to_string(digits) + " hex digits");
    return 0;
  }
  return value;
}

std::string DumpReader::Quoted() {
  if (!Ok()) return "";
  SkipSpace();
  if (pos_ >= text_.size() || text_[pos_] != '"') {
    Fail("expected a quoted text");
    return "";
  }
  std::string value;
  for (++pos_; pos_ < text_.size() && text_[pos_] != '"'; ++pos_) {
    // A raw newline ends the loop short of a closing quote, so the check below reports it on the
    // line where the text began.
    if (text_[pos_] == '\n') break;
    if (text_[pos_] != '\\') {
      value += text_[pos_];
      continue;
    }
    unsigned int byte = 0;
    if (pos_ + 3 >= text_.size() || text_[pos_ + 1] != 'x' || std::sscanf(text_.c_str() + pos_ + 2, "%2x", &byte) != 1) {
      Fail("a broken escape in a quoted text");
      return "";
    }
    value += static_cast<char>(byte);
    // Skips three of the four characters of an escape such as \x41; the loop's own step skips the
    // last.
    pos_ += 3;
  }
  if (pos_ >= text_.size() || text_[pos_] != '"') {
    Fail("a quoted text without its closing quote");
    return "";
  }
  ++pos_;
  return value;
}

void DumpReader::Byte(const char* name, uint8_t& value) {
  Field(name);
  value = static_cast<uint8_t>(Number(0, 255));
}

void DumpReader::Int32(const char* name, int32_t& value) {
  Field(name);
  value = static_cast<int32_t>(Number(INT32_MIN, INT32_MAX));
}

void DumpReader::Int64(const char* name, int64_t& value) {
  Field(name);
  value = Number(INT64_MIN, INT64_MAX);
}

void DumpReader::Float(const char* name, float& value) {
  Field(name);
  uint32_t bits = static_cast<uint32_t>(Bits(8));
  std::memcpy(&value, &bits, 4);
}

void DumpReader::Double(const char* name, double& value) {
  Field(name);
  uint64_t bits = Bits(16);
  std::memcpy(&value, &bits, 8);
}

void DumpReader::String(const char* name, std::string& value) {
  Field(name);
  value = Quoted();
}

void DumpReader::BeginList(const char* name, size_t& count, CountWidth width, size_t) {
  Field(name);
  Expect("[");
  // A one-byte count is held to 255 here too, as TreeWriter could not store a longer list.
  count = static_cast<size_t>(Number(0, width == kByteCount ? 255 : INT32_MAX));
  Expect("]");
  // Entries are read one by one; a count the text doesn't hold fails at the first missing one.
  if (!Ok()) count = 0;
}

void DumpReader::Node(const char* name, NodePtr& node) {
  // Cleared first, so an absent node or a refused kind leaves no earlier node behind.
  node.reset();
  Field(name);
  if (!Ok()) return;
  std::string word = Word();
  if (word == "-") return;
  int32_t kind = KindByName(word);
  if (kind < 0) return Fail("\"" + word + "\" names no node kind");
  if (depth_ >= kMaxTreeDepth) return Fail("nodes nested too deep");
  node = CreateByKind(kind);
  // Undump reads the fields of the node and returns here for its children. TypeBody uses the same
  // counter, so types inside nodes add to the depth.
  ++depth_;
  node->Undump(*this);
  --depth_;
}

void DumpReader::Type(const char* name, bpType& type) {
  Field(name);
  TypeBody(type);
}

void DumpReader::TypeBody(bpType& type) {
  if (!Ok()) return;
  if (depth_ >= kMaxTreeDepth) return Fail("types nested too deep");
  Expect("(");
  type.kind = static_cast<uint8_t>(Number(0, 255));
  Expect("[");
  type.templateArgs.clear();
  ++depth_;
  // The text holds no argument count; arguments go on while an opening parenthesis follows. The Ok
  // test is what ends the loop after a failure, since a refused argument may leave its parenthesis
  // unread and would otherwise be tried forever.
  while (Ok()) {
    SkipSpace();
    if (pos_ >= text_.size() || text_[pos_] != '(') break;
    type.templateArgs.emplace_back();
    // The reference to the last element stays valid during the call, which grows only that
    // element's own list.
    TypeBody(type.templateArgs.back());
  }
  --depth_;
  Expect("]");
  type.nameId = Intern(Quoted());
  type.isRef = static_cast<uint8_t>(Number(0, 255));
  Expect(")");
}

void DumpReader::Type(const char* name, std::unique_ptr<bpType>& type) {
  type = std::make_unique<bpType>();
  Type(name, *type);
}

uint16_t DumpReader::Intern(const std::string& name) {
  // The id is compared in its wide form before it is narrowed, so a full table is not mistaken for
  // a valid id.
  int32_t id = InternTypeName(name);
  if (id != kTypeNameTableFull) return static_cast<uint16_t>(id);
  Fail("more type names than the table holds");
  return 0;
}
