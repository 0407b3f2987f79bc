/*
 * Checks the language PlatformPreferredLanguage picks for various settings of LANGUAGE, LC_ALL and
 * LANG.
 */
#include "platform/language.h"

#include "tests/support/support.h"

#include <gtest/gtest.h>

namespace {

TEST(PlatformLanguage, ReadsTheEnvironmentLikeGettext) {
  struct Case {
    const char *language, *lcAll, *lang, *expected;
  };
  // LC_ALL beats LANG, and the first entry of a non-empty LANGUAGE beats both. If the locale is C,
  // POSIX or unset, the result is empty whatever LANGUAGE says. The codeset is dropped but the
  // modifier stays, as in de_DE@euro.
  const Case cases[] = {
      {nullptr, nullptr, "en_US.UTF-8", "en_US"},
      {nullptr, "de_CH.UTF-8", "en_US.UTF-8", "de_CH"},
      {"fr_CA:fr:en", nullptr, "en_US.UTF-8", "fr_CA"},
      {"", nullptr, "pt_BR", "pt_BR"},
      {nullptr, nullptr, "de_DE.ISO-8859-15@euro", "de_DE@euro"},
      {nullptr, "sr_RS.UTF-8@latin", nullptr, "sr_RS@latin"},
      {"de_DE", nullptr, "C.UTF-8", ""},
      {"de_DE", "POSIX", "en_US.UTF-8", ""},
      {"de_DE", nullptr, nullptr, ""},
      {nullptr, nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    testsupport::ScopedEnvironment env;
    env.Set("LANGUAGE", c.language);
    env.Set("LC_ALL", c.lcAll);
    env.Set("LANG", c.lang);
    EXPECT_EQ(PlatformPreferredLanguage(), c.expected)
        << (c.language ? c.language : "-") << " " << (c.lcAll ? c.lcAll : "-") << " " << (c.lang ? c.lang : "-");
  }
}

}  // namespace
