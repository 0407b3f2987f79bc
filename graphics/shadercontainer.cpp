// Reading and writing shader containers.
#include "graphics/shadercontainer.h"

#include "base/log.h"
#include "base/tstring.h"

namespace {

/// Reads bytes from pos up to ";" (or a zero byte, or the end); pos moves past the terminator.
std::string ReadField(const std::string& data, size_t& pos, size_t end) {
  // pos must not exceed end, and never does afterwards. From 0, "abc;12;" gives "abc" and leaves
  // pos at 4; at the end the field is empty and pos stays.
  size_t start = pos;
  while (pos < end && data[pos] != ';' && data[pos] != '\0') ++pos;
  std::string field = data.substr(start, pos - start);
  if (pos < end) ++pos;
  return field;
}

/// Every byte folds in as a digit, unchecked, as the editor's reader does.
int32_t FieldNumber(const std::string& field) {
  // An empty field gives 0. "12" gives 1 x 10 + 2, and "1a" gives 10 + 49 = 59, since 'a' lies 49
  // above '0'.
  size_t i = 0;
  bool negative = !field.empty() && field[0] == '-';
  if (negative) i = 1;
  uint32_t value = 0;  // unsigned: garbage digits wrap instead of overflowing
  for (; i < field.size(); ++i) value = value * 10 + (static_cast<unsigned char>(field[i]) - static_cast<uint32_t>('0'));
  return static_cast<int32_t>(negative ? 0u - value : value);
}

// A negative length counts as 0, so the scan cannot step backwards.
int64_t FieldLength(const std::string& field) {
  int32_t n = FieldNumber(field);
  return n < 0 ? 0 : n;
}

/// Calls visit(language, stage, headerPos, headerLength, bodyPos, bodyLength) for each reachable
/// entry until it returns true; an entry running past the end stops the scan.
template <class Visit> bool ScanEntries(const std::string& data, Visit visit) {
  size_t end = data.size();
  // The caller must have checked the magic. After it, "gl;vs;2;ab3;xyz" puts the header at 14, the
  // body at 18 and the next entry at 21.
  size_t pos = kShaderContainerMagicLength;
  while (pos < end) {
    std::string language = ReadField(data, pos, end);
    std::string stage = ReadField(data, pos, end);
    int64_t headerLength = FieldLength(ReadField(data, pos, end));
    // Compared with the bytes left instead of adding to pos; pos never exceeds end, so the
    // subtraction cannot wrap.
    if (headerLength > static_cast<int64_t>(end - pos)) return false;
    size_t headerPos = pos;
    // Skipped by length, not by searching, so headers and bodies may hold ";" and zero bytes.
    pos += headerLength;
    int64_t bodyLength = FieldLength(ReadField(data, pos, end));
    if (bodyLength > static_cast<int64_t>(end - pos)) return false;
    size_t bodyPos = pos;
    pos += bodyLength;
    // The visitor decides whether to go on. Each round reads at least one byte of the language
    // field, so the loop ends even on garbage.
    if (visit(language, stage, headerPos, static_cast<size_t>(headerLength), bodyPos,
              static_cast<size_t>(bodyLength)))
      return true;
  }
  return false;
}

bool HasMagic(const std::string& data) {
  // Data shorter than the magic compares unequal, without reading past its end.
  return data.compare(0, kShaderContainerMagicLength, kShaderContainerMagic) == 0;
}

// end is the position of "#" or the header's end, which keeps the reads out of the constants
// section. "pos;3;4;POSITION;" gives one input of 3 components of 4 bytes each.
void ParseInputs(const std::string& text, size_t end, TShaderSourceEntry& entry) {
  size_t pos = 0;
  while (pos < end) {
    std::string name = ReadField(text, pos, end);
    if (name.empty()) break;
    TShaderInput input;
    input.name = name;
    input.components = FieldNumber(ReadField(text, pos, end));
    input.componentBytes = FieldNumber(ReadField(text, pos, end));
    input.semantic = ReadField(text, pos, end);
    entry.inputs.push_back(std::move(input));
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void ParseConstants(const std::string& text, size_t pos, TShaderSourceEntry& entry) {
  size_t end = text.size();
  while (pos < end) {
    std::string name = ReadField(text, pos, end);
    // Ends the section, and anything after the total is ignored. Without it the total keeps the
    // value the entry came with.
    if (name == "#size") {
      entry.constantsTotal = FieldNumber(ReadField(text, pos, end));
      return;
    }
    TShaderConstant constant;
    constant.name = name;
    constant.offset = FieldNumber(ReadField(text, pos, end));
    // The type code is optional, and only a digit tells it from the next name, so a constant's
    // name must not start with one. In "color;0;4;_t_tex;1;#size;4;" color gets type 4, while
    // _t_tex keeps 0 because "#" follows its offset.
    if (pos < end && IsDigit(text[pos])) constant.typeCode = FieldNumber(ReadField(text, pos, end));
    entry.constants.push_back(std::move(constant));
  }
}

}  // namespace

void ParseShaderHeader(const std::string& header, TShaderSourceEntry& entry) {
  // The first "#" splits the sections; a header that starts with it has no inputs.
  size_t hash = header.find('#');
  ParseInputs(header, hash == std::string::npos ? header.size() : hash, entry);
  if (hash != std::string::npos && hash + 1 < header.size()) ParseConstants(header, hash + 1, entry);
}

bool ReadShaderEntry(const std::string& container, const char* containerName, const char* language,
                     const char* stage, TShaderSourceEntry& entry) {
  // Emptied first because the parser appends to the lists, and so that a failure leaves nothing of
  // an earlier read.
  entry = TShaderSourceEntry();
  // The magic alone is refused too, as it holds no entry.
  if (container.size() <= kShaderContainerMagicLength) {
    LogFromChars(kLogError, L"Shader Binary doesnt exist %s", containerName, nullptr, 0);
    return false;
  }
  if (!HasMagic(container)) {
    LogFromChars(kLogError, L"Shader Binary incompatible %s", containerName, nullptr, 0);
    return false;
  }
  bool found = ScanEntries(container, [&](const std::string& entryLanguage, const std::string& entryStage,
                                          size_t headerPos, size_t headerLength, size_t bodyPos,
                                          size_t bodyLength) {
    // Names must match exactly, including case; false here means the scan moves on to the next
    // entry.
    if (entryLanguage != language || entryStage != stage) return false;
    ParseShaderHeader(container.substr(headerPos, headerLength), entry);
    entry.body = container.substr(bodyPos, bodyLength);
    return true;
  });
  if (!found) LogFromChars(kLogError, L"Shader Binary doesnt contain %s %s", language, containerName, 0);
  return found;
}

std::vector<TShaderContainerEntry> ListShaderEntries(const std::string& container) {
  std::vector<TShaderContainerEntry> entries;
  if (container.size() < kShaderContainerMagicLength || !HasMagic(container)) return entries;
  ScanEntries(container, [&](const std::string& language, const std::string& stage, size_t headerPos,
                             size_t headerLength, size_t bodyPos, size_t bodyLength) {
    entries.push_back({language, stage, container.substr(headerPos, headerLength),
                       container.substr(bodyPos, bodyLength)});
    // Never asks to stop, so the scan runs to the end or to an entry that overruns it; those
    // gathered before stay in the list.
    return false;
  });
  return entries;
}

void AppendShaderEntry(std::string& container, const TShaderContainerEntry& entry) {
  // The language and stage are read back up to a separator, so they must not contain ";" or a zero
  // byte. Header and body may, as their byte counts precede them.
  container += entry.language + ';' + entry.stage + ';' + std::to_string(entry.header.size()) + ';';
  container += entry.header;
  container += std::to_string(entry.body.size()) + ';';
  container += entry.body;
}
