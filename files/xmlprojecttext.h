// The text of an XML project file: assembled from a plain, enciphered or chunked stream and
// parsed in place.
#pragma once

#include <cstddef>

#include "base/membuffer.h"
#include "base/xmlnesting.h"
#include "base/tstring.h"

class TFile;

namespace rapidxml {
template <class Ch>
class xml_document;
}

/// Deeper documents are refused before they are parsed: the file format nests six levels,
/// and both the parser and the walk recurse once per level.
constexpr int kMaxXmlProjectDepth = 64;

/// The parsed document and the text its strings point into; kept from a preload to its
/// continuation.
class TXmlProjectText {
public:
  TXmlProjectText();
  ~TXmlProjectText();
  TXmlProjectText(const TXmlProjectText&) = delete;
  TXmlProjectText& operator=(const TXmlProjectText&) = delete;

  /// Reads the rest of the stream (chunked, or whole and perhaps enciphered with key) and
  /// parses it; false with the reason logged.
  bool Read(TFile& stream, const TString& key);
  /// Parses UTF-8 text held in memory (the clipboard's); false with the reason logged.
  bool ParseClipboard(const char* text, size_t length);
  rapidxml::xml_document<char>& GetDocument() { return *document_; }
  /// Drops the document; the text's memory is kept for the next read.
  void Clear();

private:
  bool ParseBuffer(bool clipboard);

  TMemoryBuffer text_;
  rapidxml::xml_document<char>* document_;
};
