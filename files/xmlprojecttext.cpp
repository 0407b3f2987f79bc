// Assembling and parsing the text of an XML project file, every failure with its own message.
#include "files/xmlprojecttext.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cstring>
#include <string>

#include "base/digest.h"
#include "base/log.h"
#include "files/filestream.h"
#include "files/storedform.h"

namespace {

// How much of the text after a parse error the log line shows.
constexpr size_t kErrorContext = 200;

// The guard reads the text as the parser does, construct by construct, so that nothing the
// parser takes for an element is hidden from it (a bracketed DOCTYPE, a comment that starts
// with "-->"). Where the parser would stop with an error, the guard stops too: the parser
// goes no deeper than it got.
class TNestingScan {
public:
  TNestingScan(const char* text, size_t length) : text_(text), length_(strnlen(text, length)) {}

  bool Within(int limit) {
    if (length_ >= 3 && std::memcmp(text_, "\xEF\xBB\xBF", 3) == 0) at_ = 3;
    for (;;) {
      SkipBlanks();
      const char c = At(0);
      if (c == 0) return true;
      if (c != '<') {
        if (depth_ == 0) return true;  // text outside the root: a parse error
        while (At(0) != 0 && At(0) != '<') ++at_;
        continue;
      }
      if (At(1) == '/') {
        if (depth_ == 0 || !EndTag()) return true;
        --depth_;
        continue;
      }
      ++at_;
      bool opened = false;
      if (!Node(opened)) return true;
      if (opened && ++depth_ > limit) return false;
    }
  }

private:
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
  static bool IsNameChar(char c) { return c != 0 && !IsBlank(c) && c != '/' && c != '>' && c != '?'; }
  static bool IsAttributeNameChar(char c) {
    return IsNameChar(c) && c != '<' && c != '=' && c != '!';
  }
  char At(size_t offset) const { return at_ + offset < length_ ? text_[at_ + offset] : 0; }
  bool StartsWith(const char* prefix) const {
    const size_t n = std::strlen(prefix);
    return length_ - at_ >= n && std::memcmp(text_ + at_, prefix, n) == 0;
  }
  void SkipBlanks() {
    while (IsBlank(At(0))) ++at_;
  }
  // Moves past the next occurrence of end; false when there is none.
  bool SkipPast(const char* end) {
    const size_t n = std::strlen(end);
    const char* found = std::search(text_ + at_, text_ + length_, end, end + n);
    if (found == text_ + length_) return false;
    at_ = static_cast<size_t>(found - text_) + n;
    return true;
  }
  // "</" name blanks ">"
  bool EndTag() {
    at_ += 2;
    while (IsNameChar(At(0))) ++at_;
    SkipBlanks();
    if (At(0) != '>') return false;
    ++at_;
    return true;
  }
  // After '<': a declaration, processing instruction, comment, CDATA section, DOCTYPE, other
  // "<!" construct or element; opened tells an element left open for content.
  bool Node(bool& opened) {
    if (At(0) == '?') {
      ++at_;
      return SkipPast("?>");
    }
    if (At(0) != '!') return Element(opened);
    if (StartsWith("!--")) {
      at_ += 3;
      return SkipPast("-->");
    }
    if (StartsWith("![CDATA[")) {
      at_ += 8;
      return SkipPast("]]>");
    }
    if (StartsWith("!DOCTYPE") && IsBlank(At(8))) {
      at_ += 9;
      return Doctype();
    }
    ++at_;
    return SkipPast(">");
  }
  // The rest of a DOCTYPE: up to '>', passing bracketed sections (nested brackets counted).
  bool Doctype() {
    for (char c; (c = At(0)) != '>'; ++at_) {
      if (c == 0) return false;
      if (c != '[') continue;
      int brackets = 1;
      while (brackets > 0) {
        ++at_;
        if (At(0) == 0) return false;
        if (At(0) == '[') ++brackets;
        else if (At(0) == ']') --brackets;
      }
    }
    ++at_;
    return true;
  }
  // name { blanks attribute-name blanks "=" blanks quoted-value } blanks (">" | "/>")
  bool Element(bool& opened) {
    const size_t name = at_;
    while (IsNameChar(At(0))) ++at_;
    if (at_ == name) return false;
    SkipBlanks();
    while (IsAttributeNameChar(At(0))) {
      while (IsAttributeNameChar(At(0))) ++at_;
      SkipBlanks();
      if (At(0) != '=') return false;
      ++at_;
      SkipBlanks();
      const char quote = At(0);
      if (quote != '"' && quote != '\'') return false;
      ++at_;
      while (At(0) != 0 && At(0) != quote) ++at_;
      if (At(0) != quote) return false;
      ++at_;
      SkipBlanks();
    }
    if (At(0) == '>') {
      ++at_;
      opened = true;
      return true;
    }
    if (At(0) != '/' || At(1) != '>') return false;
    at_ += 2;
    return true;
  }

  const char* text_;
  size_t length_;
  size_t at_ = 0;
  int depth_ = 0;
};

}  // namespace

bool XmlNestingWithin(const char* text, size_t length, int limit) {
  return TNestingScan(text, length).Within(limit);
}

TXmlProjectText::TXmlProjectText() : document_(new rapidxml::xml_document<char>()) {}

TXmlProjectText::~TXmlProjectText() { delete document_; }

void TXmlProjectText::Clear() { document_->clear(); }

bool TXmlProjectText::Read(TFile& stream, const TString& key) {
  Clear();
  if (stream.IsChunked()) {
    TMemoryBuffer stored;
    stream.ReadInto(stored, 0);
    text_.Clear();
    if (!DecodeChunkedForm(stored.GetData(), stored.GetDataLen(), key, stream.IsEnciphered(), text_,
                           kMaxProjectChunkStoredSize))
      return false;
  } else {
    stream.ReadInto(text_, 0);
    if (stream.IsEnciphered()) XorWithKeyDigest(text_.GetData(), text_.GetDataLen(), key, nullptr);
  }
  return ParseBuffer(false);
}

bool TXmlProjectText::ParseClipboard(const char* text, size_t length) {
  Clear();
  text_.Clear();
  text_.AppendData(text, length);
  return ParseBuffer(true);
}

bool TXmlProjectText::ParseBuffer(bool clipboard) {
  size_t length = text_.GetDataLen();
  text_.AppendByte(0);
  if (text_.GetDataLen() != length + 1) return false;  // could not grow (logged)
  char* text = reinterpret_cast<char*>(text_.GetData());
  if (!XmlNestingWithin(text, length, kMaxXmlProjectDepth)) {
    if (gLogLevel >= 0)
      LogMessage(0, L"Failed to read buffer of project file. Elements are nested deeper than %d levels.",
                 kMaxXmlProjectDepth);
    return false;
  }
  try {
    document_->parse<rapidxml::parse_default>(text);
  } catch (const rapidxml::parse_error& error) {
    const char* where = error.where<char>();
    int position = where ? static_cast<int>(where - text) : -1;
    if (gLogLevel >= 0) {
      TString message = FromUTF8(error.what());
      if (clipboard) {
        LogMessage(0, L"Failed to read buffer from clipboard. Error: %s Position: %d", message.c_str(),
                   position);
      } else {
        std::string rest = where ? std::string(where, strnlen(where, kErrorContext)) : std::string();
        LogMessage(0, L"Failed to read buffer of project file. File is corrupt. Error: %s Position: %d %s",
                   message.c_str(), position, FromUTF8(rest).c_str());
      }
    }
    document_->clear();
    return false;
  }
  if (!document_->first_node()) {
    if (gLogLevel >= 0) LogMessage(0, L"Failed to read buffer of project file. File is empty.");
    return false;
  }
  return true;
}
