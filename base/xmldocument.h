// Loading a local XML file into a parsed rapidxml document.
#pragma once

namespace rapidxml {
template <class Ch>
class xml_document;
}

/// A new document the caller deletes, or null when the file can't be read or parsed (logged).
rapidxml::xml_document<char>* LoadXMLDocument(const char* utf8Path);
