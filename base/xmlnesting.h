// The nesting guard in front of the XML parser, whose recursion goes one level per element.
#pragma once

#include <cstddef>

/// False when an element lies more than limit levels deep as the XML parser reads the text
/// (up to its first NUL byte, or up to where the parser would find it broken).
bool XmlNestingWithin(const char* text, size_t length, int limit);
