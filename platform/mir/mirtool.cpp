// Checks and runs modules of the text form: "mirtool check FILE", "mirtool run FILE FUNC
// ARGS..." or, with "-" for the arguments, one "FUNC ARGS..." line after another from stdin.
// Imports resolve to the process's own symbols (memset, fmod ...).
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/mir/mir_internal.h"
#include "platform/mir/mir_text.h"

namespace {

// Loads a text file into a context, links it, and then reports whether it was accepted or runs
// functions from it. main reads, links and gathers the modules' refused marks into the exit
// status; for run it passes a line of name and arguments to RunLine, which parses them by the
// function's signature, calls it and formats the result. Arguments and results travel as 64-bit
// words holding raw bits, packed by ParseValue and unpacked by FormatValue. A read error does not
// end the program: what was loaded before it is still linked and can be run.
void* ResolveBySymbol(const char* name) { return dlsym(RTLD_DEFAULT, name); }

bool ParseValue(MIR_type_t type, const std::string& text, uint64_t& value) {
  char* end = nullptr;
  if (type == MIR_T_F) {
    float f = std::strtof(text.c_str(), &end);
    // A float fills only 4 of the 8 bytes, so the rest is cleared first.
    value = 0;
    std::memcpy(&value, &f, 4);
  } else if (type == MIR_T_D) {
    double d = std::strtod(text.c_str(), &end);
    std::memcpy(&value, &d, 8);
  } else {
    value = mir::Normalize(type, uint64_t(std::strtoll(text.c_str(), &end, 0)));
  }
  // The whole word must be used up, so "12x" fails. value is written even when the answer is
  // false.
  return !text.empty() && *end == 0;
}

std::string FormatValue(MIR_type_t type, uint64_t value) {
  char text[64];
  if (type == MIR_T_F) {
    float f;
    std::memcpy(&f, &value, 4);
    // Hex output shows the exact value, so results can be compared as text: 1.5 prints as
    // 0x1.8p+0.
    std::snprintf(text, sizeof text, "%a", double(f));
  } else if (type == MIR_T_D) {
    double d;
    std::memcpy(&d, &value, 8);
    std::snprintf(text, sizeof text, "%a", d);
  } else {
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
  }
  return text;
}

// Calls the function through its native address, as engine code would.
std::string RunLine(MIR_context_t ctx, const std::string& line) {
  std::istringstream words(line);
  std::string name, word;
  words >> name;
  MIR_item_t item = mir::FindItem(ctx, name);
  // FindItem also returns bss blocks, which have no function, hence the second test.
  if (!item || !item->func) return "error: no function " + name;
  void* address = MIR_gen(ctx, item);
  if (!address) return "error: function " + name + " has no code";
  const mir::TSignature& sig = item->func->sig;
  std::vector<uint64_t> values;
  while (words >> word) {
    // Tested before the vector grows, so that the index into sig.args below stays in range.
    if (values.size() == sig.args.size()) return "error: too many arguments";
    values.emplace_back();
    if (!ParseValue(sig.args[values.size() - 1], word, values.back())) return "error: bad argument " + word;
  }
  if (values.size() != sig.args.size()) return "error: " + std::to_string(sig.args.size()) + " arguments expected";
  std::vector<const uint64_t*> args;
  // Pointers are taken only after the last argument is in, because a growing vector moves its
  // elements.
  for (const uint64_t& value : values) args.push_back(&value);
  uint64_t result = 0;
  try {
    mir::CallNative(sig, address, args.data(), &result);
  } catch (const std::exception& error) {
    // Turned into text so that a session on stdin goes on with the next line.
    return std::string("error: ") + error.what();
  }
  return sig.results.empty() ? "" : FormatValue(sig.results[0], result);
}

int Usage() {
  std::cerr << "usage: mirtool [--native] check FILE | mirtool [--native] run FILE FUNC [ARGS... | -]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const bool native = argc > 1 && std::string(argv[1]) == "--native";
  if (native) {
    // Dropping the option shifts the rest, so the command is argv[1] with or without it.
    --argc;
    ++argv;
  }
  if (argc < 3) return Usage();
  std::string command = argv[1];
  if (command != "check" && !(command == "run" && argc >= 4)) return Usage();
  std::ifstream file(argv[2], std::ios::binary);
  if (!file) {
    std::cerr << "mirtool: cannot read " << argv[2] << "\n";
    return 1;
  }
  std::stringstream text;
  text << file.rdbuf();
  MIR_context_t ctx = MIR_init();
  MIR_set_gen_mode(ctx, native ? MIR_GEN_NATIVE : MIR_GEN_INTERPRETED);
  std::string error;
  bool read = mir::ReadText(ctx, text.str(), error);
  if (!read) std::cerr << argv[2] << ": " << error << "\n";
  MIR_link(ctx, nullptr, ResolveBySymbol);
  bool refused = false;
  for (const auto& module : ctx->modules) refused |= module->refused;
  int status = read && !refused ? 0 : 1;
  if (command == "run" && std::string(argv[3]) == "-" && argc == 4) {
    std::string line;
    // Here an "error:" line leaves the exit status as loading set it; a single run below turns it
    // to 1.
    while (std::getline(std::cin, line))
      if (!line.empty()) std::cout << RunLine(ctx, line) << "\n";
  } else if (command == "run") {
    std::string line = argv[3];
    for (int n = 4; n < argc; ++n) line += std::string(" ") + argv[n];
    std::string out = RunLine(ctx, line);
    std::cout << out << "\n";
    if (out.rfind("error:", 0) == 0) status = 1;
  }
  MIR_finish(ctx);
  return status;
}
