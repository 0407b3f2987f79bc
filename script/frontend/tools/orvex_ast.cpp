// orvex-ast [--rule RULE] --dump FILE...: builds the syntax trees of each file with the entry
// rule (compileUnit unless a --rule before it names another) and prints every node with its
// kind, token range and fields, the types of the type-name tokens and the syntax errors.
// With --store in place of --dump it writes the trees' stored form (for oxtree) instead.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "script/frontend/treedump.h"
#include "script/frontend/typekeywords.h"

int main(int argc, char** argv) {
  const char* usage =
      "usage: orvex-ast [--rule compileUnit|blockEof|typeEof|typeList|block] --dump|--store FILE...\n";
  RegisterBuiltinTypeKeywords();
  EOrvexRule rule = EOrvexRule::CompileUnit;
  bool dump = false, store = false;
  int status = 0, files = 0;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (argument == "--dump" || argument == "--store") {
      dump = true;
      store = argument == "--store";
      continue;
    }
    if (argument == "--rule") {
      if (i + 1 == argc || !OrvexRuleByName(argv[i + 1], &rule)) {
        std::fprintf(stderr, "orvex-ast: --rule needs compileUnit, blockEof, typeEof, typeList or block\n");
        return 2;
      }
      ++i;
      continue;
    }
    if (!dump) {
      std::fputs(usage, stderr);
      return 2;
    }
    ++files;
    std::error_code error;
    std::ifstream file(argument, std::ios::binary);
    if (!file || !std::filesystem::is_regular_file(argument, error)) {
      std::fprintf(stderr, "orvex-ast: cannot read %s\n", argument.c_str());
      status = 1;
      continue;
    }
    std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (!store) {
      std::cout << DumpSyntaxTrees(text, rule) << std::flush;
      continue;
    }
    std::string bytes, problem;
    if (!StoreSyntaxTrees(text, rule, bytes, problem)) {
      std::fprintf(stderr, "orvex-ast: %s: %s", argument.c_str(), problem.c_str());
      status = 1;
      continue;
    }
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::cout.flush();
  }
  if (!files) {
    std::fputs(usage, stderr);
    return 2;
  }
  return status;
}
