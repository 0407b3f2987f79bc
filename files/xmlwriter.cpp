// The XML project-file writers: elements, attributes, escaping and the two ways of finishing.
#include "files/xmlwriter.h"

#include <charconv>
#include <cstring>
#include <string>

#include "base/geometry.h"
#include "base/log.h"
#include "data/bitvector.h"
#include "data/charstring.h"
#include "data/textrecord.h"
#include "data/xmlnames.h"
#include "data/sprite.h"

namespace {

// Builds the XML text by appending to one memory buffer, front to back. A stack of open element
// names sets the indentation and supplies the closing tags. An element is started, given its
// attributes, and then has its start tag closed; if it has children, they follow and EndElement
// finishes it. The list and value helpers keep to that order themselves. Finishing comes last,
// since it may encipher the buffer in place: the file writer then writes it out, the string writer
// leaves the result in memory.
constexpr const char kDeclaration[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
constexpr uint64_t kInitialOutput = 4194304;

// The longest 64-bit integer takes 20 characters, so the conversion always fits and its error code
// needn't be tested.
template <class Int> void AppendInteger(TMemoryBuffer& out, Int value) {
  char digits[24];
  auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.AppendData(digits, static_cast<size_t>(result.ptr - digits));
}

}  // namespace

// Unescaped runs are copied in one piece: for a&b the ampersand at index 1 first flushes "a", then
// adds its entity and sets plain to 2, and the last line appends "b". Line breaks and tabs are
// written as character references because an XML parser may turn raw ones in an attribute into
// spaces.
void AppendXmlEscaped(TMemoryBuffer& out, const char* text, size_t length) {
  size_t plain = 0;  // start of the bytes not yet appended
  for (size_t i = 0; i < length; ++i) {
    const char* entity;
    switch (text[i]) {
      case '"': entity = "&quot;"; break;
      case '&': entity = "&amp;"; break;
      case '<': entity = "&lt;"; break;
      case '>': entity = "&gt;"; break;
      case '\n': entity = "&#10;"; break;
      case '\r': entity = "&#13;"; break;
      case '\t': entity = "&#9;"; break;
      default: continue;
    }
    out.AppendData(text + plain, i - plain);
    out.AppendString(entity);
    plain = i + 1;
  }
  out.AppendData(text + plain, length - plain);
}

// Writes exactly six decimals: 0.5 becomes 0.500000, and anything that rounds below the sixth
// place becomes zero.
void AppendFixedFloat(TMemoryBuffer& out, double value) {
  char digits[400];  // DBL_MAX in fixed notation has 309 digits
  auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6);
  out.AppendData(digits, static_cast<size_t>(result.ptr - digits));
}

// Makes a path relative to the base file's directory: with base p/game and path p/img/a the text
// becomes img/a. The directory includes its slash, so p2/a is not taken to lie under p. Paths
// elsewhere stay whole.
TProjectValue::TProjectValue(const TString& path, const TString& baseFile) : kind_(kPath), text_(path) {
  size_t slash = baseFile.rfind(L'/');
  if (slash == TString::npos || path.empty() || baseFile.empty()) return;
  TString directory(baseFile.substr(0, slash + 1));
  if (text_.StartsWith(directory)) text_.erase(0, directory.size());
}

// Marks the text as a path without shortening it, unlike the constructor with a base file.
TProjectValue TProjectValue::Path(const TString& path) {
  TProjectValue value(path);
  value.kind_ = kPath;
  return value;
}

// Text and paths come back already escaped, so the result can go into an attribute as it stands.
TString TProjectValue::ToText() const {
  TMemoryBuffer out;
  switch (kind_) {
    case kInteger: AppendInteger(out, integer_); break;
    case kBoolean: out.AppendByte(integer_ ? 'T' : 'F'); break;
    case kFloat: AppendFixedFloat(out, float_); break;
    case kText:
    case kPath: {
      std::string utf8 = ToUTF8(text_);
      AppendXmlEscaped(out, utf8.data(), utf8.size());
      break;
    }
    case kEmpty: break;
  }
  return FromUTF8(std::string(reinterpret_cast<const char*>(out.GetData()), out.GetDataLen()));
}

TXMLWriter::TXMLWriter() {
  output_.Reserve(kInitialOutput);
  output_.AppendString(kDeclaration);
  open_.reserve(16);
}

// Writes one tab per open element, in blocks of 16: a depth of 20 gives 16 and then 4.
void TXMLWriter::Indent() {
  static const char kTabs[] = "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";
  size_t depth = open_.size();
  while (depth > 16) {
    output_.AppendData(kTabs, 16);
    depth -= 16;
  }
  output_.AppendData(kTabs, depth);
}

// Indents before the push, so the tag stands at its parent's inner depth. The stack keeps the
// pointer, not a copy, so name must stay valid until the element is closed. The tag is left open
// for attributes.
void TXMLWriter::StartElementByName(const char* name) {
  Indent();
  output_.AppendByte('<');
  output_.AppendString(name);
  open_.push_back(name);
}

void TXMLWriter::StartElement(int32_t nameId) { StartElementByName(GetXMLNameChars(nameId)); }

void TXMLWriter::OpenElement(int32_t nameId) {
  StartElement(nameId);
  CloseStartTag(true);
}

// Leaves the quote open: the caller appends a value that needs no more escaping, then calls
// AttributeEnd.
void TXMLWriter::AttributeStart(int32_t nameId) {
  output_.AppendByte(' ');
  output_.AppendString(GetXMLNameChars(nameId));
  output_.AppendData("=\"", 2);
}

void TXMLWriter::IntAttribute(int32_t nameId, int32_t value) {
  AttributeStart(nameId);
  AppendInteger(output_, value);
  AttributeEnd();
}

void TXMLWriter::WriteUnsigned(int32_t nameId, uint32_t value) {
  AttributeStart(nameId);
  AppendInteger(output_, value);
  AttributeEnd();
}

void TXMLWriter::FloatAttribute(int32_t nameId, float value) {
  AttributeStart(nameId);
  AppendFixedFloat(output_, value);
  AttributeEnd();
}

void TXMLWriter::BoolAttribute(int32_t nameId, bool value) {
  AttributeStart(nameId);
  output_.AppendByte(value ? 'T' : 'F');
  AttributeEnd();
}

void TXMLWriter::TextAttribute(int32_t nameId, const TCharString& value) {
  AttributeStart(nameId);
  // The stored size counts the terminating NUL; a NUL inside ends the text as readers see it.
  const char* text = value.CStr();
  AppendXmlEscaped(output_, text, std::strlen(text));
  AttributeEnd();
}

void TXMLWriter::ValueAttribute(int32_t nameId, const TProjectValue& value) {
  AttributeStart(nameId);
  // No escaping here, because ToText has done it; a second round would escape the ampersands of
  // the entities.
  output_.AppendText(value.ToText());
  AttributeEnd();
}

// Without children the element ends here and leaves the stack, so EndElement must not follow: it
// would close the parent.
void TXMLWriter::CloseStartTag(bool children) {
  if (children) {
    output_.AppendData(">\r\n", 3);
  } else {
    output_.AppendData("/>\r\n", 4);
    if (!open_.empty()) open_.pop_back();
  }
}

// Pops before indenting, which lines the closing tag up with its opening one. With nothing open
// the call does nothing.
void TXMLWriter::EndElement() {
  if (open_.empty()) return;
  const char* name = open_.back();
  open_.pop_back();
  Indent();
  output_.AppendData("</", 2);
  output_.AppendString(name);
  output_.AppendData(">\r\n", 3);
}

void TXMLWriter::PointElement(int32_t nameId, const TPoint& value) {
  StartElement(nameId);
  IntAttribute(xnX, value.x);
  IntAttribute(xnY, value.y);
  CloseStartTag(false);
}

// Edges are written inclusive: x 10 with width 10 gives right 19, which the reader turns back into
// 10. Adding in double keeps large values from overflowing.
void TXMLWriter::RectElement(int32_t nameId, const TRect& value) {
  StartElement(nameId);
  IntAttribute(xnTop, value.y);
  IntAttribute(xnLeft, value.x);
  IntAttribute(xnBottom, TruncateToInt(double(value.y) + value.height - 1));
  IntAttribute(xnRight, TruncateToInt(double(value.x) + value.width - 1));
  CloseStartTag(false);
}

// The color goes out unsigned, so a stored -1 is written as 4294967295. The position is a child
// element, hence the start tag closed for children.
void TXMLWriter::SpriteElement(int32_t nameId, const TSprite& value) {
  StartElement(nameId);
  TextAttribute(xnName, value.GetName());
  IntAttribute(xnPause, value.GetPause());
  TextAttribute(xnPath, value.GetPath());
  IntAttribute(xnTransparency, value.GetTransparency());
  if (value.GetTransparency() == eTransparencyColorKey)
    WriteUnsigned(xnTranspColor, static_cast<uint32_t>(value.GetTransparentColor()));
  CloseStartTag(true);
  PointElement(xnPosition, value.GetPosition());
  EndElement();
}

void TXMLWriter::RectListElement(int32_t nameId, const std::vector<TRect>& value) {
  OpenElement(nameId);
  for (const TRect& rect : value) RectElement(xnRect, rect);
  EndElement();
}

void TXMLWriter::SpriteListElement(int32_t nameId, const std::vector<TSprite>& value) {
  OpenElement(nameId);
  for (const TSprite& sprite : value) SpriteElement(xnSprite, sprite);
  EndElement();
}

// Entries use the path name for tag and attribute whatever the texts are; the reader looks for
// that attribute first.
void TXMLWriter::TextListElement(int32_t nameId, const std::vector<TCharString>& value) {
  OpenElement(nameId);
  for (const TCharString& entry : value) {
    StartElement(xnPath);
    TextAttribute(xnPath, entry);
    CloseStartTag(false);
  }
  EndElement();
}

void TXMLWriter::PointListElement(int32_t nameId, const std::vector<TPoint>& value) {
  OpenElement(nameId);
  for (const TPoint& point : value) PointElement(xnPoint, point);
  EndElement();
}

void TXMLWriter::IntListElement(int32_t nameId, const std::vector<int32_t>& value) {
  OpenElement(nameId);
  for (int32_t entry : value) {
    StartElement(xnInt);
    IntAttribute(xnInt, entry);
    CloseStartTag(false);
  }
  EndElement();
}

void TXMLWriter::FloatListElement(int32_t nameId, const std::vector<float>& value) {
  OpenElement(nameId);
  for (float entry : value) {
    StartElement(xnFloat);
    FloatAttribute(xnFloat, entry);
    CloseStartTag(false);
  }
  EndElement();
}

void TXMLWriter::RecordListElement(int32_t nameId, const std::vector<TTextRecord>& value) {
  // An empty record list leaves no element at all, whereas the rectangle, sprite, text, point and
  // number lists write an empty pair of tags.
  if (value.empty()) return;
  OpenElement(nameId);
  for (const TTextRecord& record : value) {
    StartElement(xnText);
    TextAttribute(xnRecordText, record.text);
    TextAttribute(xnPath, record.speechPath);
    IntAttribute(xnInt, record.language);
    CloseStartTag(false);
  }
  EndElement();
}

void TXMLWriter::BoolListElement(int32_t nameId, const TBitVector& value) {
  if (value.Count() == 0) return;
  OpenElement(nameId);
  for (int64_t i = 0; i < value.Count(); ++i) {
    StartElement(xnValue);
    BoolAttribute(xnValue, value.Get(i));
    CloseStartTag(false);
  }
  EndElement();
}

TXMLFileWriter::TXMLFileWriter(const TString& path) { OpenWrite(path); }

// The buffer is enciphered in place and freed at the end, so this is called once, after the last
// element.
bool TXMLFileWriter::Finish() {
  TMemoryBuffer& output = GetOutput();
  if (IsEnciphered()) output.XorWithKeyDigest(GetKey(), nullptr, 0);
  bool written = WriteBuffer(output, false) == static_cast<int64_t>(output.GetDataLen());
  // Close stands first so that it runs even after a short write; either failure makes the result
  // false.
  written = Close() && written;
  output.Free();
  if (!written && gLogLevel >= kLogError) LogMessage(kLogError, L"can't write %s", GetFileName().c_str());
  return written;
}

// Compression has to come before enciphering, since enciphered bytes hardly compress. If it fails,
// the buffer is not enciphered.
bool TXMLStringWriter::Finish() {
  TMemoryBuffer& output = GetOutput();
  if ((GetFlags() & kMemberCompressed) && !output.Compress()) return false;
  if (IsEnciphered()) output.XorWithKeyDigest(GetKey(), nullptr, 0);
  return true;
}
