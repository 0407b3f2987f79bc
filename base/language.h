// The table of languages and regional variants known by id, and the user's preferred one.
#pragma once

#include "base/tstring.h"

#include <vector>

struct TLanguageInfo {
  int id;
  const char* code;         // language, language_REGION or language_REGION@variant; may be empty
  const char* englishName;
  const void* reserved;     // null in every row
};

/// Fills the process-wide table once; later calls leave it as it is.
void BuildLanguageTable();
/// The rows in table order (filled first when empty).
const std::vector<TLanguageInfo>& GetLanguageTable();
/// The id of the first row whose code equals the system's first preferred language; 0 when none.
int GetPreferredLanguage();
/// Empty text when no row has the id.
TString GetLanguageName(int id);
TString GetLanguageCode(int id);
