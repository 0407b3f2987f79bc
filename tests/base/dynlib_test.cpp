/*
 * Checks that loading fails, nulls the handle and yields null symbols, while naming still appends
 * .dylib.
 */
#include "base/dynlib.h"

#include <gtest/gtest.h>

namespace {

TEST(DynamicLibrary, EveryLoadFails) {
  EXPECT_EQ(GetDynamicLibraryName(L"foo"), L"foo.dylib");
  // Starts non-null, so the later null check shows the failed load cleared it.
  TDynamicLibraryHandle handle = &handle;
  EXPECT_FALSE(LoadDynamicLibrary(handle, L"libc.so.6", 0));
  EXPECT_EQ(handle, nullptr);
  bool found = true;
  EXPECT_EQ(GetDynamicLibrarySymbol(handle, L"printf", &found), nullptr);
  EXPECT_FALSE(found);
  EXPECT_EQ(GetDynamicLibrarySymbol(handle, L"printf"), nullptr);
  UnloadDynamicLibrary(handle);
}

}  // namespace
