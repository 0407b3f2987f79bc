// A stand-in for Darwin's sysctlbyname, for the one name the Metal back end asks for.
#pragma once

#include <cstddef>

namespace mtl {

/// "kern.osrelease" only: the settings' release, else the running kernel's. 0 on success, -1
/// for another name or a buffer too small.
int SysctlByName(const char* name, void* oldValue, size_t* oldLength);

}  // namespace mtl
