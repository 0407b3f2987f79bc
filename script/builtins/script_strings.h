// The string built-ins as the rest of the engine sees them: installing them as the run time's
// string routines, and reading or making script strings from C++.
#pragma once

#include <string>

/// Makes the string natives the routines that arrays, boxes and string literals use.
void InstallScriptStrings();

/// The bytes of a script string value (24-byte inline block).
std::string ScriptStringText(const void* value);
/// Makes value (raw storage) a script string holding the bytes.
void MakeScriptString(void* value, const std::string& bytes);
/// The UTF-8 form of a script wide string value.
std::string ScriptWideStringText(const void* value);
/// Makes value (raw storage) a script path: the UTF-8 text as wide characters, '/' separators.
void MakeScriptPath(void* value, const std::string& utf8);
/// The UTF-8 text of a script path value.
std::string ScriptPathText(const void* value);
