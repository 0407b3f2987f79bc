// The font files shared by every size of a face, and the one FreeType library.
#pragma once

#include "base/membuffer.h"
#include "base/tstring.h"

#include <string>

struct FT_LibraryRec_;

/// One font file's bytes, read once however many fonts use it.
struct TFontFile {
  TMemoryFile data;
  int references = 0;
};

/// Null when FreeType cannot start; opened at first use with the default LCD filter.
FT_LibraryRec_* FreetypeLibrary();
/// False once the library is closed at exit, so that later destructors leave faces alone.
bool FreetypeLibraryAlive();

/// The shared entry of path with one more reference; null when the file is missing or empty.
TFontFile* AcquireFontFile(const TString& path);
/// Drops one reference; the last one frees the bytes.
void ReleaseFontFile(TFontFile* entry);
/// Number of files held now.
size_t SharedFontFileCount();

/// The system font that stands in for a named font family (DejaVu Sans on this platform).
std::string GetDefaultFontPath(const std::string& family);
