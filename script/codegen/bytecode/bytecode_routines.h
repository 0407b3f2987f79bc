// The run-time routines bytecode calls by address, installed into the stack code's table.
#pragma once

/// Installs what the run time has (allocation, counts, casts, boxes, ranges, array elements);
/// the string routines stay with the built-ins that provide strings.
void InstallBytecodeRoutines();
