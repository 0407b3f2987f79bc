// orvex-tokens FILE...: prints each file's tokens as the lexer makes them, one a line, and its
// recognition errors on stderr; orvex-tokens --tables: prints the lexer's name tables.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "script/frontend/tokendump.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: orvex-tokens --tables | orvex-tokens FILE...\n");
    return 2;
  }
  if (std::string(argv[1]) == "--tables") {
    std::cout << DumpLexerTables();
    return 0;
  }
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    std::error_code error;
    std::ifstream file(argv[i], std::ios::binary);
    if (!file || !std::filesystem::is_regular_file(argv[i], error)) {
      std::fprintf(stderr, "orvex-tokens: cannot read %s\n", argv[i]);
      status = 1;
      continue;
    }
    std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::cout << DumpTokens(text) << std::flush;
  }
  return status;
}
