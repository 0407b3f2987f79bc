// The string built-ins, unless a test installs strings of its own.
#include "script/binding/script_text.h"

#include "script/builtins/script_strings.h"

ScriptTextAccess& ScriptTextRoutines() {
  static ScriptTextAccess routines;
  return routines;
}

std::string ReadScriptText(const void* source) {
  // A null source reads as empty text, the same as an empty string value.
  if (!source) return {};
  std::string text = ScriptTextRoutines().read ? ScriptTextRoutines().read(source) : ScriptStringText(source);
  const size_t zero = text.find('\0');
  // With the cut, "ab\0cd" comes back as "ab", so callers that use c_str() and callers that use
  // the length see the same text.
  if (zero != std::string::npos) text.resize(zero);
  return text;
}

void MakeScriptText(void* target, std::string_view text) {
  if (ScriptTextRoutines().make) {
    ScriptTextRoutines().make(target, text);
    return;
  }
  MakeScriptString(target, std::string(text));
}
