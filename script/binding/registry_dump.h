// The registries as text: every class with its base, flags and members, every enum with its
// items, every global symbol; sorted by name so that two registrations compare line by line.
#pragma once

#include <string>

std::string DumpEngineRegistry();
