// The built-in type keywords ("int", "string", "Array" ...) and the type kind each stands for.
#pragma once

#include "base/hashmap.h"

#include <cstdint>
#include <string>

/// Empty until the engine's types are registered; the tree creator only reads it.
TStringHashMap<std::string, uint8_t>& BuiltinTypeKeywords();

/// Enters the 16 keywords; registering the engine's types does this first.
void RegisterBuiltinTypeKeywords();
