// How much memory the process uses.
#pragma once

#include <cstdint>

/// The resident set in bytes; 0 when the system does not tell.
uint64_t GetProcessResidentBytes();
