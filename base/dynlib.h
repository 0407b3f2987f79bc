// Loading shared libraries: not supported on this platform, so every load fails.
#pragma once

#include "base/tstring.h"

using TDynamicLibraryHandle = void*;

/// The module's file name: name + ".dylib".
TString GetDynamicLibraryName(const TString& name);
/// Always false with a null handle: callers treat the library as not present.
bool LoadDynamicLibrary(TDynamicLibraryHandle& handle, const TString& name, int flags);
/// Always null; stores false in found when given.
void* GetDynamicLibrarySymbol(TDynamicLibraryHandle handle, const TString& name, bool* found = nullptr);
void UnloadDynamicLibrary(TDynamicLibraryHandle handle);
