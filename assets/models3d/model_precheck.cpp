// Declared counts, PLY bodies and XML depth, read in one pass over the file's bytes.
#include "assets/models3d/model_precheck.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>
#include <vector>

namespace {

// Sniffs the first bytes to choose one of three checks and answers with a refusal message, or an
// empty string when nothing was found. PLY text has its header parsed into elements and
// properties, whose declared sizes are then walked against the body. Text that opens with '<' has
// its tag nesting counted, and whatever remains is scanned line by line as OBJ. A check that meets
// something it doesn't understand also returns empty, leaving the verdict to the importer.
std::string TooMany(const char* what) {
  return std::string("The model declares more ") + what + " than the player takes (" +
         std::to_string(kMaxModelPrimitives) + ").";
}

/// The byte size of a PLY scalar type, 0 for an unknown one.
size_t PlyTypeSize(const std::string& type) {
  if (type == "char" || type == "uchar" || type == "int8" || type == "uint8") return 1;
  if (type == "short" || type == "ushort" || type == "int16" || type == "uint16") return 2;
  if (type == "int" || type == "uint" || type == "float" || type == "int32" || type == "uint32" || type == "float32")
    return 4;
  if (type == "double" || type == "float64") return 8;
  return 0;
}

struct TPlyProperty {
  // Must not be 0 once the body is walked, because list lengths are divided by it; CheckPly gives
  // up on unknown types before storing a property.
  size_t size = 0;       // of the value, or of each list entry
  size_t countSize = 0;  // of a list's count; 0 for a scalar
};

struct TPlyElement {
  std::string name;
  uint64_t count = 0;
  std::vector<TPlyProperty> properties;
};

// Both orders shift the most significant byte highest: the bytes 02 01 give 258 little-endian and
// 513 big-endian.
uint64_t ReadCount(const unsigned char* at, size_t size, bool bigEndian) {
  uint64_t value = 0;
  for (size_t i = 0; i < size; ++i) value |= uint64_t(at[bigEndian ? i : size - 1 - i]) << (8 * (size - 1 - i));
  return value;
}

/// Walks the binary body: false when it ends before the elements its header declares.
bool PlyBinaryBodyHolds(std::string_view body, const std::vector<TPlyElement>& elements, bool bigEndian) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(body.data());
  // Stays at or below body.size(), as each advance is checked first; otherwise the unsigned
  // subtractions below would wrap to huge values.
  size_t at = 0;
  for (const TPlyElement& element : elements)
    for (uint64_t i = 0; !element.properties.empty() && i < element.count; ++i)
      for (const TPlyProperty& property : element.properties) {
        if (!property.countSize) {
          if (body.size() - at < property.size) return false;
          at += property.size;
          continue;
        }
        if (body.size() - at < property.countSize) return false;
        const uint64_t entries = ReadCount(bytes + at, property.countSize, bigEndian);
        at += property.countSize;
        // Dividing the bytes left avoids multiplying a hostile count, which could overflow. With
        // 10 bytes left and 4-byte entries, 10 / 4 = 2, so a count of 3 fails.
        if ((body.size() - at) / property.size < entries) return false;
        at += entries * property.size;
      }
  return true;
}

/// An ASCII body holds a line for each element declared.
bool PlyAsciiBodyHolds(std::string_view body, uint64_t elements) {
  uint64_t lines = 0;
  for (size_t at = 0; at < body.size() && lines < elements;) {
    size_t end = body.find('\n', at);
    if (end == std::string_view::npos) end = body.size();
    // Blank lines don't count as elements. The loop also stops as soon as enough lines are found,
    // so a long body isn't read to its end.
    if (body.substr(at, end - at).find_first_not_of(" \t\r") != std::string_view::npos) ++lines;
    at = end + 1;
  }
  return lines >= elements;
}

std::string CheckPly(std::string_view text) {
  const size_t headerEnd = text.find("end_header");
  // Without a complete header there is nothing to compare the body with.
  if (headerEnd == std::string_view::npos) return "";
  const size_t bodyStart = text.find('\n', headerEnd);
  std::istringstream header{std::string(text.substr(0, headerEnd))};
  std::vector<TPlyElement> elements;
  std::string format, line;
  while (std::getline(header, line)) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == "format") {
      words >> format;
    } else if (word == "element") {
      TPlyElement element;
      words >> element.name >> element.count;
      // Exactly kMaxModelPrimitives still passes. Other element names have no cap here and are
      // held to the body alone.
      if ((element.name == "vertex" || element.name == "face") && element.count > kMaxModelPrimitives)
        return TooMany(element.name == "vertex" ? "vertices" : "faces");
      elements.push_back(element);
    } else if (word == "property" && !elements.empty()) {
      std::string type, countType, entryType;
      words >> type;
      TPlyProperty property;
      if (type == "list") {
        words >> countType >> entryType;
        property.countSize = PlyTypeSize(countType);
        property.size = PlyTypeSize(entryType);
        if (!property.countSize) return "";  // the reader's own error says more
      } else {
        property.size = PlyTypeSize(type);
      }
      if (!property.size) return "";
      // A property belongs to the element declared last, so header order decides the layout that
      // the binary walk follows.
      elements.back().properties.push_back(property);
    }
  }
  const std::string_view body = bodyStart == std::string_view::npos ? "" : text.substr(bodyStart + 1);
  uint64_t declared = 0;
  for (const TPlyElement& element : elements) declared += element.count;
  // An unknown or absent format counts as holding, since its body layout can't be told.
  const bool holds = format == "ascii"                  ? PlyAsciiBodyHolds(body, declared)
                     : format == "binary_little_endian" ? PlyBinaryBodyHolds(body, elements, false)
                     : format == "binary_big_endian"    ? PlyBinaryBodyHolds(body, elements, true)
                                                        : true;
  return holds ? "" : "The PLY file holds fewer elements than its header declares.";
}

std::string CheckObj(std::string_view text) {
  size_t faces = 0, vertices = 0;
  for (size_t at = 0; at < text.size();) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    // The blank after the letter matters: "vn" and "vt" lines are not vertices, and "fo" is not a
    // face.
    if (text.substr(at, 2) == "f " || text.substr(at, 2) == "f\t") ++faces;
    if (text.substr(at, 2) == "v " || text.substr(at, 2) == "v\t") ++vertices;
    if (faces > kMaxModelPrimitives) return TooMany("faces");
    if (vertices > kMaxModelPrimitives) return TooMany("vertices");
    const size_t end = text.find('\n', at);
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return "";
}

/// The depth of elements, counted from tags; comments, declarations and CDATA are skipped.
std::string CheckXmlDepth(std::string_view text) {
  int depth = 0;
  for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    const std::string_view rest = text.substr(at);
    if (rest.starts_with("<!--")) {
      at = text.find("-->", at);
    } else if (rest.starts_with("<![CDATA[")) {
      at = text.find("]]>", at);
    } else if (rest.starts_with("</")) {
      --depth;
    } else if (!rest.starts_with("<?") && !rest.starts_with("<!")) {
      // The jump to the tag's end lets the character before '>' tell a self-closing tag. In
      // "<a><b/><c>" the depth goes 1, 1, 2.
      const size_t end = text.find('>', at);
      if (end == std::string_view::npos) break;
      if (text[end - 1] != '/' && ++depth > kMaxModelXmlDepth)
        return "The model nests its elements more than " + std::to_string(kMaxModelXmlDepth) + " deep.";
      at = end;
    }
    // An unterminated comment or CDATA section leaves npos here. The loop's at + 1 would wrap that
    // to 0 and scan the text again from the start, without end.
    if (at == std::string_view::npos) break;
  }
  return "";
}

}  // namespace

std::string RefuseBeforeImport(const char* data, size_t size) {
  const std::string_view text(data, size);
  if (text.starts_with("ply")) return CheckPly(text);
  // The UTF-8 byte order mark is skipped along with white space, so that XML starting with one
  // still gets the depth check.
  const size_t first = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
  if (first != std::string_view::npos && text[first] == '<') return CheckXmlDepth(text);
  return CheckObj(text);
}
