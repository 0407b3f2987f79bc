// The game database behind oxtree's engine types, and the registry listing.
#include "script/ast/tools/oxtree_game.h"

#include "base/tstring.h"
#include "data/game/game_database.h"
#include "files/projectfileservice.h"
#include "script/ast/tools/engine_types_double.h"
#include "script/ast/tools/oxtree_compile.h"
#include "script/binding/engine_types.h"
#include "script/binding/registry_dump.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

std::unique_ptr<TQuenvalineGame>& ToolGame() {
  static std::unique_ptr<TQuenvalineGame> game;
  return game;
}

bool LoadGame(const std::string& path, std::string& error) {
  InstallToolLog();
  InstallProjectFileService();
  auto game = std::make_unique<TQuenvalineGame>();
  // The load reads from the game's directory; the tool's other paths stay relative to ours.
  const std::filesystem::path here = std::filesystem::current_path();
  const bool loaded = game->LoadAndUpgrade(wxFileName(FromUTF8(path)), L"", kLoadWhole, true, nullptr, nullptr);
  std::filesystem::current_path(here);
  if (!loaded) {
    error = "cannot load the game " + path;
    return false;
  }
  ToolGame() = std::move(game);
  RegisterEngineTypes(*ToolGame());
  ToolEngineTypes() = [] {};
  return true;
}

}  // namespace

bool TakeGame(std::vector<std::string>& arguments, std::string& error) {
  for (size_t n = 0; n < arguments.size(); ++n) {
    if (arguments[n] != "--game") continue;
    if (n + 1 >= arguments.size()) {
      error = "--game needs a file";
      return false;
    }
    const std::string path = arguments[n + 1];
    arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(n), arguments.begin() + static_cast<std::ptrdiff_t>(n) + 2);
    return LoadGame(path, error);
  }
  return true;
}

int RegistryCommand(const std::vector<std::string>& arguments) {
  if (arguments.size() != 2 || arguments[0] != "--dump") {
    std::fputs("usage: oxtree registry --dump GAME\n", stderr);
    return 2;
  }
  std::string error;
  if (!LoadGame(arguments[1], error)) {
    std::fprintf(stderr, "oxtree: %s\n", error.c_str());
    return 1;
  }
  const std::string text = DumpEngineRegistry();
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}
