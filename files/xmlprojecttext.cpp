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

}  // namespace

// Turns stored bytes into a parsed document. Stream and clipboard text both end up in one buffer,
// with chunks and key undone first where the stream has them, and then share one step that
// terminates the text, checks its nesting and parses it in place. The document's strings point
// into that buffer, so it must not change while the document is in use; each read therefore clears
// the document before it touches the text.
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
  // Taken before the NUL is added: the parser needs the terminator, but the nesting check gets the
  // length without it.
  size_t length = text_.GetDataLen();
  text_.AppendByte(0);
  if (text_.GetDataLen() != length + 1) return false;  // could not grow (logged)
  // Fetched after the append, which may move the buffer as it grows.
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
    // A byte offset from the start of the text, or -1 when the parser gives no place.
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
    // Drops the part of the tree built before the error.
    document_->clear();
    return false;
  }
  if (!document_->first_node()) {
    if (gLogLevel >= 0) LogMessage(0, L"Failed to read buffer of project file. File is empty.");
    return false;
  }
  return true;
}
