// Reading decimal integers from the text of names and field values.
#pragma once

#include <cstdint>

/// An optional "-" and then only decimal digits, at least one, to the end of [first, last),
/// within int32. False for anything else, value then unchanged.
bool ParseDecimalInt(const char* first, const char* last, int32_t* value);
