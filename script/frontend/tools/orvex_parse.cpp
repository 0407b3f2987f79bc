// orvex-parse [--rule RULE] FILE...: parses each file with the entry rule (compileUnit unless a
// --rule before it names another) and prints its tree and error count; the errors go to stderr.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "script/frontend/parsedump.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: orvex-parse [--rule compileUnit|blockEof|typeEof|typeList|block] FILE...\n");
    return 2;
  }
  EOrvexRule rule = EOrvexRule::CompileUnit;
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--rule") {
      if (i + 1 == argc || !OrvexRuleByName(argv[i + 1], &rule)) {
        std::fprintf(stderr, "orvex-parse: --rule needs compileUnit, blockEof, typeEof, typeList or block\n");
        return 2;
      }
      ++i;
      continue;
    }
    std::error_code error;
    std::ifstream file(argv[i], std::ios::binary);
    if (!file || !std::filesystem::is_regular_file(argv[i], error)) {
      std::fprintf(stderr, "orvex-parse: cannot read %s\n", argv[i]);
      status = 1;
      continue;
    }
    std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::cout << DumpParseTree(text, rule) << std::flush;
  }
  return status;
}
