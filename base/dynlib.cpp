// The dynamic-library functions of a platform that loads none.
#include "base/dynlib.h"

TString GetDynamicLibraryName(const TString& name) { return name + L".dylib"; }

bool LoadDynamicLibrary(TDynamicLibraryHandle& handle, const TString&, int) {
  handle = nullptr;
  return false;
}

void* GetDynamicLibrarySymbol(TDynamicLibraryHandle, const TString&, bool* found) {
  if (found) *found = false;
  return nullptr;
}

void UnloadDynamicLibrary(TDynamicLibraryHandle) {}
