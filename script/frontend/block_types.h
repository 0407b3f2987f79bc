// The type texts of visual-script blocks: a type ("class" and most "func" texts) and a call
// signature, each parsed with the grammar and the tree creator into an unresolved bpType.
#pragma once

#include <string>

#include "script/ast/bp_type.h"

/// "enum" gives an enum without a name, "" any, "ref T" T as a reference. Syntax errors are
/// logged by the listener and once more at Info as "<the text they cover> <message>"; the
/// parse still yields a type.
bpType ParseTypeString(const std::string& text);
/// NAME<args>?(types): a function pointer named by the signature whose arguments are the
/// listed types (a method's "this" first, the result last); "" gives any. Syntax errors are
/// logged as ParseTypeString logs them.
bpType ParseSignature(const std::string& text);
/// Whether ParseTypeString keeps the types of texts that parsed without error (on at start);
/// switching empties the cache.
void SetTypeTextCache(bool enabled);
/// One log line from a wide format and two UTF-8 texts.
void LogTypeError(int level, const wchar_t* format, const std::string& first, const std::string& second);
