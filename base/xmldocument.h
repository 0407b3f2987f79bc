// Loading a local XML file into a parsed rapidxml document.
#pragma once

namespace rapidxml {
template <class Ch>
class xml_document;
}

/// Deeper documents are refused: the parser recurses once per level, and skins and colour
/// themes nest a few levels.
constexpr int kMaxXmlDocumentDepth = 64;

/// A new document the caller deletes, or null when the file can't be read or parsed (logged).
rapidxml::xml_document<char>* LoadXMLDocument(const char* utf8Path);
