/*
 * Splits a text into titled cases with named sections and joins them again. Reading sends a case's
 * lines to its input until a known section name, then to that section. Writing puts the sections
 * out in the order of the names, so both directions need the same list.
 */
#include "tests/gui/golden_cases.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

std::vector<GoldenCase> ReadGoldenCases(const std::string& text, const std::vector<std::string>& sectionNames) {
  std::vector<GoldenCase> cases;
  int section = -1;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("=== ", 0) == 0) {
      cases.push_back({line.substr(4), "", std::vector<std::string>(sectionNames.size())});
      section = -1;
      continue;
    }
    // Lines before the first title are dropped.
    if (cases.empty()) continue;
    // An unknown section name matches nothing, and its line stays as ordinary text.
    const auto named = std::find(sectionNames.begin(), sectionNames.end(), line.rfind("--- ", 0) == 0 ? line.substr(4) : "");
    if (named != sectionNames.end()) {
      section = static_cast<int>(named - sectionNames.begin());
      continue;
    }
    (section < 0 ? cases.back().input : cases.back().sections[static_cast<size_t>(section)]) += line + "\n";
  }
  return cases;
}

std::string WriteGoldenCases(const std::vector<GoldenCase>& cases, const std::vector<std::string>& sectionNames) {
  std::string out;
  for (const GoldenCase& c : cases) {
    out += "=== " + c.title + "\n" + c.input;
    for (size_t i = 0; i < sectionNames.size(); ++i) out += "--- " + sectionNames[i] + "\n" + c.sections[i];
  }
  return out;
}

bool UpdatingGoldens() { return std::getenv("QUENVALINE_UPDATE_GOLDEN") != nullptr; }
