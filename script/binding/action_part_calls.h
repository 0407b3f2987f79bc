// Calls into the compiled action parts, each under the script error guard: the conditions
// (171), the statements (172), and the coroutines of statements that wait.
#pragma once

#include <cstdint>

/// False when the game has no compiled part of that id; a condition that fails holds false.
bool RunActionPartCondition(int32_t partId, bool& holds);
/// Runs a statement once; one whose body waits makes its coroutine, returned as a handle the
/// caller releases. Null otherwise, and when it has no code or fails.
void* StartActionPartStatement(int32_t partId);
/// Calls the coroutine's "Resume": true while it has more to run.
bool ResumeActionPartCoroutine(void* handle);
/// Drops the handle and its reference on the coroutine.
void ReleaseActionPartCoroutine(void* handle);
