// The families of built-in parts that steer flow, work on values and conditions, and run Lua.
#pragma once

#include <cstddef>

#include "actions/parts/part_handlers.h"

extern const TPartHandlerEntry kFlowParts[];
extern const size_t kFlowPartCount;
extern const TPartHandlerEntry kValueParts[];
extern const size_t kValuePartCount;
extern const TPartHandlerEntry kLuaParts[];
extern const size_t kLuaPartCount;
