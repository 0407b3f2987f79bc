// The installed string routines, with what the binding does without them.
#include "script/binding/script_text.h"

#include "script/ast/box_info.h"

#include <cstring>

ScriptTextAccess& ScriptTextRoutines() {
  static ScriptTextAccess routines;
  return routines;
}

std::string ReadScriptText(const void* source) {
  if (!source || !ScriptTextRoutines().read) return {};
  std::string text = ScriptTextRoutines().read(source);
  const size_t zero = text.find('\0');
  if (zero != std::string::npos) text.resize(zero);
  return text;
}

void MakeScriptText(void* target, std::string_view text) {
  if (ScriptTextRoutines().make) {
    ScriptTextRoutines().make(target, text);
    return;
  }
  std::memset(target, 0, 24);
  if (ScriptStringRoutines().init) ScriptStringRoutines().init(target);
}
