/*
 * Checks the language table and the lookups on it: name and code by id, the numbering of the rows,
 * and the id chosen from the environment. The codes are also written to a file and judged by a
 * Python script against the system's iso-codes lists. Both lookups and the preferred language
 * answer with an empty text or 0 when nothing matches.
 */
#include "base/language.h"

#include "tests/support/support.h"

#include <gtest/gtest.h>

namespace {

using testsupport::RunCommand;
using testsupport::ShellQuote;

TEST(Language, LookupsById) {
  struct Case {
    int id;
    const wchar_t *name, *code;
  };
  // Ids 2 and 233 are the ends of the range, so 0, 1 and 234 lie just outside and give empty
  // texts. Id 122 has a name but no code.
  const Case cases[] = {
      {2, L"Abkhazian", L"ab"},
      {60, L"English (U.S.)", L"en_US"},
      {58, L"English", L"en_GB"},
      {122, L"Konkani", L""},
      {165, L"Serbian", L"sr_RS"},
      {166, L"Serbian (Cyrillic)", L"sr_RS"},
      {167, L"Serbian (Latin)", L"sr_RS@latin"},
      {168, L"Serbo-Croatian", L"sh"},
      {224, L"Valencian (Southern Catalan)", L"ca_ES@valencia"},
      {233, L"Zulu", L"zu"},
      {0, L"", L""},
      {1, L"", L""},
      {234, L"", L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetLanguageName(c.id), c.name) << c.id;
    EXPECT_EQ(GetLanguageCode(c.id), c.code) << c.id;
  }
}

TEST(Language, TableShape) {
  const auto& table = GetLanguageTable();
  ASSERT_EQ(table.size(), 234u);
  for (size_t p = 0; p < table.size(); ++p) {
    // Rows 0 to 165 have ids 2 to 167 and rows 166 to 233 have their own index, so ids 166 and 167
    // occur twice: rows 164 and 166 both expect 166.
    int expected = p < 166 ? int(p) + 2 : int(p);
    EXPECT_EQ(table[p].id, expected) << p;
    EXPECT_EQ(table[p].reserved, nullptr);
  }
  // Building again must not append a second set of rows.
  BuildLanguageTable();
  EXPECT_EQ(GetLanguageTable().size(), 234u);
}

// Each code: the language a two-letter ISO 639 code (or a three-letter one that has no
// two-letter form), the region an ISO 3166 code, current or withdrawn.
TEST(Language, CodesAreIsoCodes) {
  testsupport::TempDir dir;
  std::string codes;
  for (const auto& row : GetLanguageTable()) {
    if (*row.code) codes += std::string(row.code) + "\n";
  }
  testsupport::WriteFileBytes(dir.File("codes"), codes);
  // The script prints only the codes it refuses, so empty output means that all passed. It cuts at
  // "@" first and then at "_": "sr_RS@latin" becomes sr, RS and latin. The slice f[4:-5] turns
  // "iso_639-2.json" into the key "639-2".
  const char* script = R"(
import json, sys
base = '/usr/share/iso-codes/json/'
def load(name, key): return json.load(open(base + name))[key]
two = {e['alpha_2'] for f in ('iso_639-2.json', 'iso_639-3.json') for e in load(f, f[4:-5]) if 'alpha_2' in e}
three = {e['alpha_3'] for e in load('iso_639-3.json', '639-3') if 'alpha_2' not in e}
regions = {e['alpha_2'] for e in load('iso_3166-1.json', '3166-1')}
withdrawn = {e['alpha_2'] for e in load('iso_3166-3.json', '3166-3') if 'alpha_2' in e}
withdrawn_languages = {'mo'}   # Moldavian, folded into ro in 2008
pseudo_regions = {'CB'}        # "Caribbean": a Windows locale, never an ISO region
variants = {'latin', 'valencia'}
for code in open(sys.argv[1]).read().split():
    code, _, variant = code.partition('@')
    language, _, region = code.partition('_')
    ok = language in two or language in three or language in withdrawn_languages
    ok = ok and (not region or region in regions or region in withdrawn or region in pseudo_regions)
    ok = ok and (not variant or variant in variants)
    if not ok: print(code, variant)
)";
  testsupport::WriteFileBytes(dir.File("check.py"), script);
  auto result = RunCommand(std::string(testsupport::DebianPython()) + " " + ShellQuote(dir.File("check.py")) + " " +
                           ShellQuote(dir.File("codes")));
  // A script that crashed might print nothing too, so the exit code is checked as well.
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "");
}

TEST(Language, PreferredLanguageMatchesWholeCodes) {
  struct Case {
    const char* language;
    int id;
  };
  const Case cases[] = {
      {"en-US", 60},
      {"en_GB", 58},
      {"de_CH", 94},
      {"sr_RS@latin", 167},
      {"de", 0},
      {"zh-Hans-CN", 0},
      {"en_US@somevariant", 0},  // 16 bytes or more don't fit the system's buffer
  };
  for (const auto& c : cases) {
    testsupport::ScopedEnvironment env;
    // LC_ALL and LANG are pinned so that the locale of the machine running the test can't decide
    // the result; only LANGUAGE varies.
    env.Set("LC_ALL", nullptr);
    env.Set("LANG", "en_US.UTF-8");
    env.Set("LANGUAGE", c.language);
    EXPECT_EQ(GetPreferredLanguage(), c.id) << c.language;
  }
  testsupport::ScopedEnvironment env;
  env.Set("LC_ALL", nullptr);
  env.Set("LANG", nullptr);
  env.Set("LANGUAGE", nullptr);
  EXPECT_EQ(GetPreferredLanguage(), 0);
}

}  // namespace
