// css-dump SHEET [PATH[=VARIANT]]...: prints a style sheet's rules and key index, and for each
// widget path ("basecontainer dialog button:hover") what it resolves to and its rule
// description. css-dump --values FILE: prints the values of each line of FILE as one
// declaration's text.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "gui/css_dump.h"

namespace {

bool ReadWhole(const char* path, std::string* text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  text->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || (std::string(argv[1]) == "--values" && argc != 3)) {
    std::fprintf(stderr, "usage: css-dump SHEET [PATH[=VARIANT]]... | css-dump --values FILE\n");
    return 2;
  }
  const bool values = std::string(argv[1]) == "--values";
  const char* path = values ? argv[2] : argv[1];
  std::string text;
  if (!ReadWhole(path, &text)) {
    std::fprintf(stderr, "css-dump: cannot read %s\n", path);
    return 1;
  }
  if (values) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) std::cout << DumpValues(CssParseValues(line)) << "\n";
    return 0;
  }
  CssStyleSheet sheet;
  sheet.Parse(text);
  std::cout << DumpStyleSheet(sheet, std::vector<std::string>(argv + 2, argv + argc));
  return 0;
}
