// Pieces of the particle-system description text.
#pragma once

#include <string>

/// The text as a double-quoted Lua string literal that reads back unchanged, whatever bytes it
/// holds.
std::string QuoteLuaString(const std::string& text);
/// "qelpath:" taken off the front, when it is there.
std::string WithoutQelPath(const std::string& path);
