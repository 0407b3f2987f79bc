// oxtree: the Orvex syntax-tree tool.
//   oxtree types [FILE]           type-rule queries (see oxtree_types.cpp), answers on stdout
//   oxtree intern NAME...         the interned id of each name, in order
//   oxtree load [--text] [FILE]   a stream (or its stored text) as the text dump
//   oxtree store [--text] [FILE]  a text dump as the stream (or its stored text, with "#")
//   oxtree check [FILE]           a stream's functions and top-level blocks checked: one
//                                 "severity line message" a report, lines of the printed text
//   oxtree print [FILE]           a stream printed back as Orvex source
//   oxtree resolve [--source] [FILE]  the check's phase steps, the classes of the program and
//                                 those the run made, the enums, then the reports; --source
//                                 runs the phases in a source compile's order
//   oxtree layout [FILE]          each class's size, interface pointers and field offsets
//   oxtree vtable [FILE]          each class's virtual slots, interface tables and hierarchy
//   oxtree dump --resolved [FILE] what each name, member access and call was bound to, then
//                                 the reports
//   oxtree stackcode [FILE]       the reports, then each function's stack code, one op a line
//   oxtree lower [--stream OUT] [FILE]  the program after the check lowered its coroutines and
//                                 closures, the classes that made, then the reports; --stream
//                                 also writes the checked stream back to OUT
//   oxtree mir [--log-level N] [--game GAME] [FILE]  the MIR modules of the stream's classes, as text
//   oxtree run [--log-level N] [--game GAME] [--time-limit MS] [--heap-limit MB] [FILE]
//                                 compiles the classes and runs the static Main(); with --game
//                                 against the engine types registered from that game's
//                                 database; the limits of the player's script calls (0: none)
//   oxtree frames [--log-level N] [--limit N] [FILE]  compiles the classes, runs the static
//                                 Main(), which hands coroutines over by step(name, coroutine),
//                                 then resumes each once a frame, printing the frame, the name
//                                 and Current, until all ended (at most N frames, 1,000 unless
//                                 given); wait(frames) resumes its machine that many frames later
//   oxtree run --bytecode [--log-level N] [FILE]  the same run on the bytecode road, and after
//                                 each class's Main the top-level blocks with their results
//   oxtree descriptors [--summary]  the built-in descriptor table: every member with its
//                                 signature; --summary registers it and lists kind names,
//                                 enums, member names with their form counts, type codes and
//                                 refusals
//   oxtree registry --dump GAME  the classes, members, enums and global symbols the engine
//                                 binding registers for that game
// FILE "-" or none is standard input. Errors go to stderr with exit status 1.
#include "base/log.h"
#include "base/path_policy.h"
#include "platform/directories.h"
#include "script/builtins/script_paths.h"
#include "base/script_guard.h"
#include "script/ast/stored_text.h"
#include "script/ast/tools/oxtree_bytecode.h"
#include "script/ast/tools/oxtree_check.h"
#include "script/ast/tools/oxtree_classes.h"
#include "script/ast/tools/oxtree_lower.h"
#include "script/ast/tools/oxtree_compile.h"
#include "script/ast/tools/oxtree_descriptors.h"
#include "script/ast/tools/oxtree_frames.h"
#include "script/ast/tools/oxtree_game.h"
#include "script/ast/tools/oxtree_mir.h"
#include "script/ast/tools/oxtree_names.h"
#include "script/ast/tools/oxtree_stackcode.h"
#include "script/ast/tools/oxtree_types.h"
#include "script/ast/tree_dump.h"
#include "script/ast/tree_io.h"
#include "script/ast/type_names.h"
#include "script/runtime/script_heap.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

int Usage() {
  std::fputs("usage: oxtree types [FILE] | intern NAME... | load [--text] [FILE] | store [--text] [FILE] | "
             "check [FILE] | print [FILE] | resolve [--source] [FILE] | layout [FILE] | vtable [FILE] | "
             "dump --resolved [FILE] | stackcode [FILE] | lower [--stream OUT] [FILE] | mir [--log-level N] [--game GAME] [FILE] | "
             "run [--log-level N] [--game GAME] [--time-limit MS] [--heap-limit MB] [FILE] | run --bytecode [--log-level N] [FILE] | "
             "frames [--log-level N] [--limit N] [FILE] | "
             "descriptors [--summary] | registry --dump GAME\n",
             stderr);
  return 2;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "oxtree: %s\n", message.c_str());
  return 1;
}

bool ReadInput(const std::string& path, std::string& bytes) {
  if (path.empty() || path == "-") {
    bytes.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return true;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return true;
}

void WriteOutput(const std::string& bytes) { std::fwrite(bytes.data(), 1, bytes.size(), stdout); }

struct StreamArguments {
  bool text = false;
  std::string path;
};

bool ParseStreamArguments(const std::vector<std::string>& arguments, StreamArguments& out) {
  for (const std::string& argument : arguments) {
    if (argument == "--text") out.text = true;
    else if (out.path.empty()) out.path = argument;
    else return false;
  }
  return true;
}

int Load(const StreamArguments& arguments) {
  std::string input, bytes, text, error;
  if (!ReadInput(arguments.path, input)) return Fail("cannot read " + arguments.path);
  if (!arguments.text) bytes = std::move(input);
  else if (!DecodeStoredText(input, bytes, error)) return Fail(error);
  TreeStream stream;
  if (!ReadTreeStream(bytes, stream, error)) return Fail(error);
  if (!DumpTreeStream(stream, text, error)) return Fail(error);
  WriteOutput(text);
  return 0;
}

int Store(const StreamArguments& arguments) {
  std::string input, bytes, error;
  if (!ReadInput(arguments.path, input)) return Fail("cannot read " + arguments.path);
  TreeStream stream;
  if (!UndumpTreeStream(input, stream, error)) return Fail(error);
  if (!WriteTreeStream(stream, bytes, error)) return Fail(error);
  if (arguments.text) bytes = std::string("#").append(EncodeStoredText(bytes));
  WriteOutput(bytes);
  return 0;
}

/// "NAME N" taken from the arguments; false for a number outside lowest to 1,000,000.
bool TakeNumber(std::vector<std::string>& arguments, const char* name, int32_t lowest, int32_t& number) {
  for (size_t n = 0; n < arguments.size(); ++n) {
    if (arguments[n] != name) continue;
    if (n + 1 >= arguments.size()) return false;
    char* end = nullptr;
    const long value = std::strtol(arguments[n + 1].c_str(), &end, 10);
    if (*end || value < lowest || value > 1000000) return false;
    number = static_cast<int32_t>(value);
    arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(n), arguments.begin() + static_cast<std::ptrdiff_t>(n) + 2);
    return true;
  }
  return true;
}

/// The policy the natives ask while it lives.
struct TInstalledPaths {
  explicit TInstalledPaths(const TPathPolicy& paths) { gScriptPaths.Install(&paths); }
  ~TInstalledPaths() { gScriptPaths.Install(nullptr); }
  TInstalledPaths(const TInstalledPaths&) = delete;
  TInstalledPaths& operator=(const TInstalledPaths&) = delete;
};

/// check, print, resolve, layout, vtable, dump --resolved, stackcode, mir, run or frames of one
/// stream.
int Program(const std::string& command, std::vector<std::string> arguments) {
  ERunOrigin origin = ERunOrigin::StoredTrees;
  if (command == "resolve" && !arguments.empty() && arguments[0] == "--source") {
    origin = ERunOrigin::SourceText;
    arguments.erase(arguments.begin());
  }
  if (command == "dump") {
    if (arguments.empty() || arguments[0] != "--resolved") return Usage();
    arguments.erase(arguments.begin());
  }
  bool bytecode = false;
  if (command == "run" && !arguments.empty() && arguments[0] == "--bytecode") {
    bytecode = true;
    arguments.erase(arguments.begin());
  }
  // Only failures are logged on the bytecode road unless asked: what the program prints is the run.
  if (bytecode) SetLogLevel(kLogError);
  if ((command == "mir" || command == "run" || command == "frames") && !TakeLogLevel(arguments)) return Usage();
  int32_t frameLimit = 1000;
  if (command == "frames" && !TakeNumber(arguments, "--limit", 1, frameLimit)) return Usage();
  int32_t timeLimitMs = kDefaultScriptTimeLimitMs, heapLimitMb = static_cast<int32_t>(kDefaultScriptHeapLimit >> 20);
  if (command == "run" && (!TakeNumber(arguments, "--time-limit", 0, timeLimitMs) ||
                           !TakeNumber(arguments, "--heap-limit", 0, heapLimitMb)))
    return Usage();
  SetScriptTimeLimitMs(timeLimitMs);
  SetScriptHeapLimit(static_cast<size_t>(heapLimitMb) << 20);
  std::string gameError;
  if (((command == "run" && !bytecode) || command == "mir") && !TakeGame(arguments, gameError)) return Fail(gameError);
  if (arguments.size() > 1) return Usage();
  std::string path = arguments.empty() ? "" : arguments[0];
  std::string bytes, report, error;
  if (!ReadInput(path, bytes)) return Fail("cannot read " + path);
  TreeStream stream;
  if (!ReadTreeStream(bytes, stream, error)) return Fail(error);
  if (command == "print") {
    WriteOutput(PrintTreeStream(stream));
    return 0;
  }
  // A program reaches the files a game would: the working directory stands for the game's folder,
  // the player's folders are those of the desktop.
  TPathPolicy paths;
  paths.SetGameFolder(std::filesystem::current_path().string());
  paths.SetPlayerFolders(GetSystemDirectory(kDirApplicationSupport), GetSystemDirectory(kDirDocuments),
                         GetSystemDirectory(kDirCache));
  const TInstalledPaths installed(paths);
  bool closed = false;
  if (command == "mir") closed = MirOfTreeStream(stream, report, error);
  else if (command == "run" && !bytecode) closed = RunTreeStream(stream, error);
  else if (command == "frames") closed = StepTreeStreamFrames(stream, frameLimit, error);
  else if (command == "resolve") closed = ResolveTreeStream(stream, origin, report, error);
  else if (command == "layout") closed = LayoutTreeStream(stream, report, error);
  else if (command == "vtable") closed = VirtualTablesOfStream(stream, report, error);
  else if (command == "dump") closed = DumpResolvedNames(stream, report, error);
  else if (command == "stackcode") closed = ListStreamStackCode(stream, report, error);
  else if (command == "run") {
    std::fflush(stdout);
    closed = RunStreamBytecode(stream, report, error);
    if (!closed) WriteOutput(report);
    return closed ? 0 : Fail(error);
  }
  else closed = CheckTreeStream(stream, origin, report, error);
  WriteOutput(report);
  return closed ? 0 : Fail(error);
}

int Lower(std::vector<std::string> arguments) {
  std::string streamPath;
  if (arguments.size() >= 2 && arguments[0] == "--stream") {
    streamPath = arguments[1];
    arguments.erase(arguments.begin(), arguments.begin() + 2);
  }
  if (arguments.size() > 1) return Usage();
  const std::string path = arguments.empty() ? "" : arguments[0];
  std::string bytes, out, stored, error;
  if (!ReadInput(path, bytes)) return Fail("cannot read " + path);
  TreeStream stream;
  if (!ReadTreeStream(bytes, stream, error)) return Fail(error);
  if (!LowerTreeStream(stream, out, streamPath.empty() ? nullptr : &stored, error)) return Fail(error);
  if (!streamPath.empty()) {
    std::ofstream file(streamPath, std::ios::binary);
    if (!file.write(stored.data(), static_cast<std::streamsize>(stored.size()))) return Fail("cannot write " + streamPath);
  }
  WriteOutput(out);
  return 0;
}

int Types(const std::vector<std::string>& arguments) {
  if (arguments.size() > 1) return Usage();
  std::string queries, answers, error;
  std::string path = arguments.empty() ? "" : arguments[0];
  if (!ReadInput(path, queries)) return Fail("cannot read " + path);
  if (!RunTypeQueries(queries, answers, error)) return Fail(error);
  WriteOutput(answers);
  return 0;
}

int Descriptors(const std::vector<std::string>& arguments) {
  if (arguments.size() > 1 || (arguments.size() == 1 && arguments[0] != "--summary")) return Usage();
  WriteOutput(arguments.empty() ? DescriptorListing() : DescriptorSummary());
  return 0;
}

int Intern(const std::vector<std::string>& names) {
  std::string line;
  for (const std::string& name : names) {
    int32_t id = InternTypeName(name);
    if (id == kTypeNameTableFull) return Fail("the type-name table is full");
    if (!line.empty()) line += ' ';
    line += std::to_string(id);
  }
  WriteOutput(line + "\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  std::string command = argv[1];
  std::vector<std::string> arguments(argv + 2, argv + argc);
  if (command == "intern") return Intern(arguments);
  if (command == "types") return Types(arguments);
  if (command == "descriptors") return Descriptors(arguments);
  if (command == "lower") return Lower(arguments);
  if (command == "registry") return RegistryCommand(arguments);
  if (command == "check" || command == "print" || command == "resolve" || command == "layout" || command == "vtable" ||
      command == "dump" || command == "stackcode" || command == "mir" || command == "run" || command == "frames")
    return Program(command, arguments);
  StreamArguments stream;
  if ((command != "load" && command != "store") || !ParseStreamArguments(arguments, stream)) return Usage();
  return command == "load" ? Load(stream) : Store(stream);
}
