// Packs a game folder into one container as the editor does: every game file a member, the
// project file last with its file names turned into member paths.
//   quenvaline_pack <container> <project file> <game file>...
// Run from the game folder, with the names relative to it.
#include "base/membuffer.h"
#include "base/tstring.h"
#include "files/composedfile.h"
#include "files/containerpasswords.h"
#include "files/memberpath.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Only whole attribute values are names: "gfx/a.png" does not touch "gfx/a.png2".
void ReplaceQuoted(std::string& text, const std::string& from, const std::string& to) {
  const std::string quotedFrom = "\"" + from + "\"", quotedTo = "\"" + to + "\"";
  for (size_t at = text.find(quotedFrom); at != std::string::npos; at = text.find(quotedFrom, at + quotedTo.size()))
    text.replace(at, quotedFrom.size(), quotedTo);
}

// Inside texts (a particle system's description) a name is marked by "qelpath:" and ends at
// the quote of the Lua string around it.
void ReplaceMarked(std::string& text, const std::string& from, const std::string& to) {
  for (const std::string quote : {"'", "&quot;"}) {
    const std::string markedFrom = "qelpath:" + from + quote, markedTo = "qelpath:" + to + quote;
    for (size_t at = text.find(markedFrom); at != std::string::npos; at = text.find(markedFrom, at + markedTo.size()))
      text.replace(at, markedFrom.size(), markedTo);
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <container> <project file> <game file>...\n", argv[0]);
    return 2;
  }
  TComposedFile container;
  container.ResetForWriting(-1, kComposedMain, true);
  TMemberPathTable table;
  std::string project = ReadAll(argv[2]);
  if (project.empty()) {
    std::fprintf(stderr, "cannot read the project file %s\n", argv[2]);
    return 1;
  }
  for (int i = 3; i < argc; ++i) {
    TString member;
    if (!container.AddFile(MakeFromUTF8(argv[i]), &member, &table, 0)) {
      std::fprintf(stderr, "cannot add %s\n", argv[i]);
      return 1;
    }
    ReplaceQuoted(project, argv[i], ToUTF8(member));
    ReplaceMarked(project, argv[i], ToUTF8(member));
  }
  TMemoryBuffer projectData;
  projectData.AppendData(project.data(), project.size());
  TString member;
  if (!container.AddData(&projectData, MakeFromUTF8(argv[2]), &member, 0) ||
      !container.Write(MakeFromUTF8(argv[1]), ContainerPasswords().gameData, nullptr)) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
