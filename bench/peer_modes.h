// The modes in which a benchmark executable runs as a fresh process of its own for one of its
// benchmarks, chosen by a flag as the first argument, instead of running benchmarks.
#pragma once

/// Registers a mode for the program's life, as a static of the benchmark's file: the command
/// line "executable flag argument..." with exactly argumentCount arguments runs main(arguments)
/// alone, and its result is the process's.
class TPeerMode {
public:
  using TMain = int (*)(char** arguments);
  TPeerMode(const char* flag, int argumentCount, TMain main);
};
