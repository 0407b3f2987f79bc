// The built-in action parts, by code, as families of handlers.
#pragma once

#include <cstdint>

struct TPartStep;

/// Returns true to wait on its part.
using TPartHandler = bool (*)(TPartStep& step);

struct TPartHandlerEntry {
  int32_t code;
  TPartHandler handler;
};

/// The handler of a built-in code, or null when this player has none.
TPartHandler FindPartHandler(int32_t code);
