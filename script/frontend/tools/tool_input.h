// The whole of a tool's input file, or false with the message on stderr.
#pragma once

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

inline bool ReadToolInput(const char* tool, const char* path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "%s: cannot read %s\n", tool, path);
    return false;
  }
  text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return true;
}
