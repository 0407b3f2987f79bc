// Tables of cases for the GUI's dump tools: "=== title", the input's lines, then one or more
// "--- name" sections. With QUENVALINE_UPDATE_GOLDEN=1 the callers write the table back.
#pragma once

#include <string>
#include <vector>

struct GoldenCase {
  std::string title;
  std::string input;
  /// One text per "--- name" section, in the order of the names asked for.
  std::vector<std::string> sections;
};

std::vector<GoldenCase> ReadGoldenCases(const std::string& text, const std::vector<std::string>& sectionNames);
/// The table again, with the sections as given.
std::string WriteGoldenCases(const std::vector<GoldenCase>& cases, const std::vector<std::string>& sectionNames);
bool UpdatingGoldens();
