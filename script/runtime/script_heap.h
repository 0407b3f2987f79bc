// The memory the game's scripts hold: objects, arrays and the text of strings. A call from the
// engine that would take the heap past its limit fails with the script's out-of-memory report,
// so that endless growth ends the script, not the player.
#pragma once

#include <cstddef>

constexpr size_t kDefaultScriptHeapLimit = size_t{512} << 20;

/// Bytes the heap may hold; 0 switches the limit off.
void SetScriptHeapLimit(size_t bytes);
size_t GetScriptHeapLimit();
/// The bytes the heap holds now.
size_t ScriptHeapBytes();

/// bytes from the heap. Past the limit, while a guarded call runs, the call fails; outside one
/// (the engine making a string) the limit is not applied. Null only when the system has no
/// memory left.
void* ScriptHeapAllocate(size_t bytes);
/// A block of ScriptHeapAllocate, or null.
void ScriptHeapFree(void* block);
