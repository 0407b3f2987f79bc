// The run-time failure reports of script code: each logs the failure and the script stack
// trace at level 0 and unwinds to the innermost guarded call, running the destructors of the
// C++ frames on the way. Outside every guarded call there is nothing to unwind to: the
// report ends the player with its text on standard error.
#pragma once

/// message: UTF-8; null reads as empty.
[[noreturn]] void ScriptFail(const char* message);
/// Fails the running call once the outermost guarded call has run past the time limit; the
/// interpreter calls it while code runs.
void CheckScriptCallTime();
/// Generated code reaches these two through imports bound by their names.
[[noreturn]] void rangecheck_fail();
[[noreturn]] void nullcheck_fail();
