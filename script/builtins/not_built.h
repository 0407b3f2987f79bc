// Stubs for the natives of the type table that are not built yet: each fails the script call
// with "not built: " and its member's name.
#pragma once

/// index: the member's place in the list of stubs.
[[noreturn]] void FailNotBuilt(int index);

template <int N>
[[noreturn]] void NotBuilt() {
  FailNotBuilt(N);
}

/// "Type.Member" ("Type.Member=" for a setter); empty for an index out of range.
const char* NotBuiltName(int index);
