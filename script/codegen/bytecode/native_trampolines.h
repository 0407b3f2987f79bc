// The native entries through which native code reaches script overrides in bytecode mode: one
// per virtual-table slot 0 to 10 and argument count, plain or with a hidden result block first.
#pragma once

#include <cstdint>

/// The trampoline of a slot for a method of count words, the object included (and the hidden
/// result block when hiddenResult); null outside the family (a slot above 10, too many words).
void* SelectNativeTrampoline(int32_t slot, int32_t count, bool hiddenResult);
