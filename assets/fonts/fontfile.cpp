/*
 * Keeps one FreeType library and one copy of each font file's bytes, found by path.
 * AcquireFontFile counts a reference on an entry or reads the file, and ReleaseFontFile searches
 * the map for the entry and erases it when the count reaches 0. The library opens when
 * FreetypeLibrary is first called, while FreetypeLibraryAlive only reads a flag and never opens
 * it.
 */
#include "assets/fonts/fontfile.h"

#include "files/gamefiles.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_LCD_FILTER_H

#include <map>
#include <memory>

namespace {

class TFreetypeLibraryHolder {
public:
  TFreetypeLibraryHolder() {
    if (FT_Init_FreeType(&library_) != 0) {
      library_ = nullptr;
      return;
    }
    FT_Library_SetLcdFilter(library_, FT_LCD_FILTER_DEFAULT);
    alive_ = true;
  }
  ~TFreetypeLibraryHolder() {
    alive_ = false;
    if (library_) FT_Done_FreeType(library_);
  }
  FT_Library library_ = nullptr;
  // Static and without a destructor, so it can still be read after the holder is gone; it stays
  // false when FreeType could not start.
  static inline bool alive_ = false;
};

TFreetypeLibraryHolder& Holder() {
  static TFreetypeLibraryHolder holder;
  return holder;
}

std::map<std::wstring, std::unique_ptr<TFontFile>>& FileMap() {
  static std::map<std::wstring, std::unique_ptr<TFontFile>> files;
  return files;
}

}  // namespace

FT_LibraryRec_* FreetypeLibrary() { return Holder().library_; }

bool FreetypeLibraryAlive() { return TFreetypeLibraryHolder::alive_; }

TFontFile* AcquireFontFile(const TString& path) {
  auto& files = FileMap();
  auto found = files.find(path);
  if (found != files.end()) {
    ++found->second->references;
    return found->second.get();
  }
  auto entry = std::make_unique<TFontFile>();
  // A failed read is not recorded, so the next call for this path tries the file again.
  if (!OpenFileData(entry->data, path) || entry->data.GetSize() <= 0) return nullptr;
  entry->references = 1;
  return files.emplace(path, std::move(entry)).first->second.get();
}

void ReleaseFontFile(TFontFile* entry) {
  if (!entry || --entry->references > 0) return;
  auto& files = FileMap();
  for (auto it = files.begin(); it != files.end(); ++it) {
    if (it->second.get() == entry) {
      files.erase(it);
      return;
    }
  }
}

size_t SharedFontFileCount() { return FileMap().size(); }

std::string GetDefaultFontPath(const std::string&) { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }
