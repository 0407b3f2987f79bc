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

// The end of the construct that starts at text[at] ("<!--", "<![CDATA[", "<!", "<?").
size_t SkipSpecial(const char* text, size_t length, size_t at) {
  const char* end = nullptr;
  size_t endLength = 1;
  auto starts = [&](const char* prefix) {
    size_t n = std::strlen(prefix);
    return length - at >= n && std::memcmp(text + at, prefix, n) == 0;
  };
  const char* rest = text + at;
  size_t restLength = length - at;
  if (starts("<!--")) {
    end = "-->";
    endLength = 3;
  } else if (starts("<![CDATA[")) {
    end = "]]>";
    endLength = 3;
  } else if (starts("<?")) {
    end = "?>";
    endLength = 2;
  } else {
    end = ">";
  }
  const char* found = std::search(rest, rest + restLength, end, end + endLength);
  return found == rest + restLength ? length : static_cast<size_t>(found - text) + endLength;
}

}  // namespace

bool XmlNestingWithin(const char* text, size_t length, int limit) {
  int depth = 0;
  size_t at = 0;
  while (at < length) {
    const char* next = static_cast<const char*>(std::memchr(text + at, '<', length - at));
    if (!next) return true;
    at = static_cast<size_t>(next - text);
    char second = at + 1 < length ? text[at + 1] : 0;
    if (second == '!' || second == '?') {
      at = SkipSpecial(text, length, at);
      continue;
    }
    if (second == '/') {
      --depth;
      ++at;
      continue;
    }
    // A start tag: find its end outside quoted attribute values.
    char quote = 0;
    size_t i = at + 1;
    for (; i < length; ++i) {
      char c = text[i];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        break;
      }
    }
    bool empty = i < length && text[i - 1] == '/';
    if (!empty && ++depth > limit) return false;
    at = i;
  }
  return true;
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
