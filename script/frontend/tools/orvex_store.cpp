// orvex-store --block N [--bool] [--code OLD] FILE: compiles an action part as the editor's
// language service does into a new game's block container, whose code field holds OLD before,
// and prints that field afterwards. Syntax and compile errors go to stderr.
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/qelobjref.h"
#include "script/ast/tools/engine_types_double.h"
#include "script/frontend/orvex_lang_interface.h"
#include "script/frontend/tools/headless_editor.h"
#include "script/frontend/tools/tool_input.h"
#include "script/frontend/typekeywords.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  int32_t number = -1;
  bool returnsBool = false;
  std::string oldCode;
  const char* path = nullptr;
  for (int n = 1; n < argc; ++n) {
    if (!std::strcmp(argv[n], "--block") && n + 1 < argc) number = std::atoi(argv[++n]);
    else if (!std::strcmp(argv[n], "--bool")) returnsBool = true;
    else if (!std::strcmp(argv[n], "--code") && n + 1 < argc) oldCode = argv[++n];
    else if (!path) path = argv[n];
    else number = -1, path = nullptr, n = argc;
  }
  if (number < 0 || !path) {
    std::fputs("usage: orvex-store --block N [--bool] [--code OLD] FILE\n", stderr);
    return 2;
  }
  THeadlessScriptEditor editor;
  if (!ReadToolInput("orvex-store", path, editor.text)) return 1;
  RegisterBuiltinTypeKeywords();
  RegisterEngineTypesDouble();
  TQuenvalineGame game;
  game.NewGame();
  TQelObjRef container = game.CreateObject(eBlockContainers, TQelObjRef(), -1, false);
  container.SetStringRaw(fBlockContainerCode, TCharString(oldCode.c_str()), smAlways);
  OrvexLangInterface language(&editor, true, number, returnsBool);
  language.onMessages = [](const std::string& messages) { std::fputs(messages.c_str(), stderr); };
  language.SetCodeTarget(container.Get());
  language.Parse();
  std::printf("%s\n", container.GetStringRaw(fBlockContainerCode).CStr());
  return 0;
}
