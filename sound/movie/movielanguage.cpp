// The ISO 639-2 table (generated from iso-codes) and the language match of stream tags.
#include "sound/movie/movielanguage.h"

#include <cstring>
#include <iterator>

namespace {

struct TLanguageEntry {
  const char* name;
  const char* bibliographic;
  const char* alpha2;       // "" when the language has none
  const char* terminology;  // "" when it is the bibliographic code
};

const TLanguageEntry kLanguages[] = {
#include "iso639_table.inc"
};

bool IsCode(const char* code, const std::string& text) { return *code && text == code; }

std::string Normalised(const std::string& text) {
  for (const TLanguageEntry& entry : kLanguages) {
    if (IsCode(entry.bibliographic, text) || IsCode(entry.alpha2, text) || IsCode(entry.terminology, text))
      return entry.name;
  }
  return text;
}

}  // namespace

bool MovieLanguageMatches(const std::string& wanted, const char* streamTag) {
  if (!streamTag) return false;
  return Normalised(wanted.substr(0, 99)) == Normalised(streamTag);
}

int MovieLanguageCount() { return static_cast<int>(std::size(kLanguages)); }
