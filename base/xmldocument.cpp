// Loading a local XML file into a parsed rapidxml document, with parse errors logged.
#include "base/xmldocument.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdio>
#include <memory>

#include "base/log.h"
#include "base/regularfile.h"
#include "base/tstring.h"
#include "base/xmlnesting.h"

// Reads a whole file into the document's own memory pool, checks its nesting, then parses it in
// place. The caller gets the document only after a successful parse; every earlier return lets the
// unique_ptr free it along with the text.
rapidxml::xml_document<char>* LoadXMLDocument(const char* utf8Path) {
  FILE* file = utf8Path ? OpenRegularFile(utf8Path, "rb") : nullptr;
  if (!file) return nullptr;
  long size = -1;
  if (fseek(file, 0, SEEK_END) == 0) size = ftell(file);
  if (size < 0 || fseek(file, 0, SEEK_SET) != 0) {
    fclose(file);
    return nullptr;
  }
  auto document = std::make_unique<rapidxml::xml_document<char>>();
  // Rapidxml's nodes point into this buffer instead of copying it, so it must live as long as the
  // document. The extra byte holds the terminator.
  char* text = document->allocate_string(nullptr, static_cast<size_t>(size) + 1);
  size_t got = fread(text, 1, static_cast<size_t>(size), file);
  fclose(file);
  // Ends the text at the bytes actually read, which a short read makes fewer than size.
  text[got] = 0;
  if (!XmlNestingWithin(text, got, kMaxXmlDocumentDepth)) {
    if (gLogLevel >= 0)
      LogMessage(0, L"XML file %s: elements are nested deeper than %d levels", FromUTF8(utf8Path).c_str(),
                 kMaxXmlDocumentDepth);
    return nullptr;
  }
  try {
    document->parse<rapidxml::parse_default>(text);
  } catch (const rapidxml::parse_error& error) {
    if (gLogLevel >= 0)
      LogMessage(0, L"XML parse error in %s: %s", FromUTF8(utf8Path).c_str(), FromUTF8(error.what()).c_str());
    return nullptr;
  }
  return document.release();
}
