// Writes the fuzz targets' seed corpora from what the player itself writes: a saved XML
// project, a rewritten "config.ini", command lines of every player option, and those texts
// again (and their Base64 form) for the text decoders. Usage: fuzz_seeds <corpus folder>.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/startup/command_line.h"
#include "app/startup/config_ini.h"
#include "base/base64.h"
#include "base/log.h"
#include "data/game/game_database.h"
#include "data/projectio.h"
#include "files/projectfileservice.h"

namespace fs = std::filesystem;

namespace {

// Creates the folder on first use and writes in binary, so the CRLF line ends and NUL bytes inside
// seeds arrive unchanged. A seed of the same name is replaced, so a second run refreshes the
// corpus.
void WriteSeed(const fs::path& folder, const std::string& name, const std::string& bytes) {
  fs::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary) << bytes;
}

// Gives the bytes as they are on disk, in binary so line ends are not translated. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds <corpus folder>\n");
    return 2;
  }
  gLogLevel = -1;
  const fs::path corpus = argv[1];
  const fs::path scratch = corpus / "seed-scratch";
  fs::create_directories(scratch);

  InstallProjectFileService();
  TQuenvalineGame game;
  // One named object per table, so that the saved project has a record of each kind. The name
  // carries the characters XML must escape: table 3 would hold Object <&"> 3.
  for (TTable* table : game.GetTablesInOrder()) {
    TQelObjRef object = game.CreateObject(table->GetId(), TQelObjRef(), -1, false);
    object.Get()->SetName(TCharString(("Object <&\"> " + std::to_string(table->GetId())).c_str()));
  }
  const fs::path project = scratch / "game.qed";
  if (!game.Save(FromUTF8(project.string()), nullptr)) return 1;
  const std::string projectText = ReadBytes(project);
  WriteSeed(corpus / "xmlproject_fuzz", "game.qed", projectText);

  // The stream is a temporary that closes at the end of this statement, so the text is on disk
  // before the rewrite below works on the file.
  std::ofstream(scratch / "config.ini", std::ios::binary)
      << "# settings\r\nFile = \"game.qeb\"\r\nFullscreen = No\r\nResolution = 800x600\r\n"
         "LogLevel = warning\r\nLanguage = de\r\nDevice = OGL\r\nLockCursor = Enabled\r\n";
  if (!WriteConfigIniIn(FromUTF8(scratch.string() + "/"), TConfigVolumes{70, 40, 20, 100, 90})) return 1;
  const std::string configText = ReadBytes(scratch / "config.ini");
  WriteSeed(corpus / "configini_fuzz", "config.ini", configText);

  std::string everyOption;
  // The table ends at its kEnd entry, and entries without a short name give no seed. The command
  // line target splits its input at NUL bytes, so an option that takes a value is written as two
  // words: for an option x, the bytes are -x, a NUL, then 800x600.
  for (const TCmdLineEntryDesc& entry : kPlayerOptions) {
    if (entry.kind == TCmdLineEntryDesc::kEnd) break;
    if (!entry.shortName) continue;
    std::string words = std::string("-") + entry.shortName;
    if (entry.kind == TCmdLineEntryDesc::kOption) words += std::string(1, '\0') + "800x600";
    WriteSeed(corpus / "cmdline_fuzz", entry.shortName, words);
    // The NUL is built as a one-character string because the literal "\0" would be taken as an
    // empty C string and the words would run together.
    everyOption += words + std::string(1, '\0');
  }
  // Each option already ends in a NUL, so the file name becomes a word of its own. It needs no NUL
  // after it, as the target also takes a last word that is not terminated.
  WriteSeed(corpus / "cmdline_fuzz", "every-option", everyOption + "game.qeb");

  WriteSeed(corpus / "decoders_fuzz", "game.qed", projectText);
  WriteSeed(corpus / "decoders_fuzz", "config.ini", configText);
  WriteSeed(corpus / "decoders_fuzz", "base64",
            Base64Encode(reinterpret_cast<const unsigned char*>(configText.data()), static_cast<int>(configText.size())));
  // The scratch folder lies inside the corpus folder, so it is removed to leave just the seeds
  // there.
  fs::remove_all(scratch);
  return 0;
}
