// Source text of literals: numbers as printf prints them, texts and characters escaped so
// that the printed source reads back as the same literal (internal to script/ast).
#pragma once

#include <cstdint>
#include <string>

/// The value through the base layer's formatting ("%d", "%lld" or "%g").
std::string FormatInt(int32_t value);
std::string FormatInt64(int64_t value);
std::string FormatDouble(double value);
/// Text inside a regular string literal: quotes, backslashes, control bytes and "$" escaped.
std::string EscapeStringText(const std::string& text);
/// A character literal with its quotes.
std::string CharLiteralText(int32_t codePoint);
