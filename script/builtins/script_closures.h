// Calls of script closures (Func values) from the natives that take them.
#pragma once

#include <string>

/// Runs a Func<void>; a null closure fails the script call.
void CallClosure(void* closure);
/// Runs a Func<T, void> with its one argument; a null closure fails the script call.
void CallClosure(void* closure, void* argument);
/// Runs a Func<T, string> with its one argument; the string it returns.
std::string CallClosureForString(void* closure, void* argument);
