// How the binding reads and writes script string values: whoever provides the string class
// installs these; without them strings read as empty and write nothing.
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

/// The text of the value, up to its first zero byte; empty without the routines.
std::string ReadScriptText(const void* source);
/// A string holding the text in raw storage; zeroed storage without the routines.
void MakeScriptText(void* target, std::string_view text);
