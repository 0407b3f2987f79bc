// orvex-highlight FILE: parses a script as the script editor's language service does and prints
// each colour run as "start end class", then each indicator as "! start end severity message".
#include "script/frontend/orvex_lang_interface.h"
#include "script/frontend/tools/headless_editor.h"
#include "script/frontend/tools/tool_input.h"
#include "script/frontend/typekeywords.h"
#include "script/ast/tools/engine_types_double.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: orvex-highlight FILE\n", stderr);
    return 2;
  }
  THeadlessScriptEditor editor;
  if (!ReadToolInput("orvex-highlight", argv[1], editor.text)) return 1;
  RegisterBuiltinTypeKeywords();
  RegisterEngineTypesDouble();
  OrvexLangInterface language(&editor, false, 0, false);
  language.Parse();
  for (const StyleRun& run : editor.styleRuns)
    std::printf("%llu %llu %s\n", static_cast<unsigned long long>(run.start), static_cast<unsigned long long>(run.end),
                THeadlessScriptEditor::ColorName(run.colour));
  for (const EditorIndicator& indicator : editor.indicators)
    std::printf("! %llu %llu %s %s\n", static_cast<unsigned long long>(indicator.start),
                static_cast<unsigned long long>(indicator.end), THeadlessScriptEditor::ColorName(indicator.colour),
                indicator.text.c_str());
  return 0;
}
