// Reading values from the nodes of the skin's XML file; a missing node or attribute gives the
// default.
#pragma once

#include <cstdint>
#include <string>

#include "base/geometry.h"

namespace rapidxml {
template <class Ch>
class xml_node;
}  // namespace rapidxml

/// Empty when missing.
std::string XmlGetAttributeText(const rapidxml::xml_node<char>* node, const char* attribute);
/// A decimal integer; fallback when missing or not a number.
int XmlGetAttributeInt(const rapidxml::xml_node<char>* node, const char* attribute, int fallback);
/// "x", "y" (default 0), "w", "h" (default -1); all 0 for a missing node.
TFloatRect XmlGetRect(const rapidxml::xml_node<char>* node);
