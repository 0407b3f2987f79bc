// How the binding reads and writes script string values: through the string built-ins, or the
// routines a test installs for strings of its own.
#pragma once

#include <string>
#include <string_view>

struct ScriptTextAccess {
  /// Makes the 24 bytes at target a string holding the text (target is raw storage).
  void (*make)(void* target, std::string_view text) = nullptr;
  /// The text of a string value.
  std::string (*read)(const void* source) = nullptr;
};
ScriptTextAccess& ScriptTextRoutines();

/// The text of the value, up to its first zero byte.
std::string ReadScriptText(const void* source);
/// A string holding the text in raw storage.
void MakeScriptText(void* target, std::string_view text);
