// Matching a wanted language against a stream's "language" tag through the ISO 639-2 codes.
#pragma once

#include <string>

/// Each side is replaced by its entry's English name when it is one of the entry's three codes
/// (case-sensitive); then the two must be equal. So "de", "deu" and "German" match "ger".
bool MovieLanguageMatches(const std::string& wanted, const char* streamTag);
/// The table's rows, for tests.
int MovieLanguageCount();
