// The preferred language from the POSIX environment, the way gettext chooses it.
#include "platform/language.h"

#include <cstdlib>

namespace {

std::string Variable(const char* name) {
  const char* value = getenv(name);
  return value ? value : "";
}

bool IsCLocale(const std::string& locale) {
  return locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0;
}

// "de_DE.UTF-8@euro" -> "de_DE@euro": the code set says nothing about the language.
std::string WithoutCodeSet(const std::string& locale) {
  size_t dot = locale.find('.');
  if (dot == std::string::npos) return locale;
  size_t at = locale.find('@', dot);
  return locale.substr(0, dot) + (at == std::string::npos ? "" : locale.substr(at));
}

}  // namespace

std::string PlatformPreferredLanguage() {
  std::string locale = Variable("LC_ALL");
  if (locale.empty()) locale = Variable("LANG");
  // As in gettext, LANGUAGE only counts when a real locale is chosen.
  if (IsCLocale(locale)) return "";
  std::string list = Variable("LANGUAGE");
  std::string first = list.substr(0, list.find(':'));
  return WithoutCodeSet(first.empty() ? locale : first);
}
