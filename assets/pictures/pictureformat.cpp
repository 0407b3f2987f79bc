// The format interface's defaults, format recognition and whole-file reads.
#include "assets/pictures/pictureformat.h"

#include <cstring>
#include <cwctype>

#include "assets/pictures/picturegif.h"
#include "assets/pictures/picturejpg.h"
#include "assets/pictures/picturepcx.h"
#include "assets/pictures/picturepng.h"
#include "assets/pictures/picturesvg.h"
#include "assets/pictures/picturewebp.h"
#include "base/filename.h"
#include "files/filestream.h"

// Supplies the defaults for optional format operations, picks the reader for a file and reads
// whole files into memory. The defaults report failure, so a format overrides just what it
// supports. Content is tried before the name, so a PNG under a wrong extension still gets the PNG
// reader.
bool TPictureFormat::ReadHeaderFromMemory(const uint8_t*, size_t, int32_t*, int32_t*) {
  return false;
}

bool TPictureFormat::DecodeFromMemory(TPictureMEM&) { return false; }

bool TPictureFormat::Save(const TString&, const TPictureMEM&, int32_t, int32_t, int, bool) {
  return false;
}

std::unique_ptr<TPictureFormat> CreatePictureFormat(TFile& file, const TString& path) {
  file.Seek(0, 0);
  if (file.GetSize() >= 5) {
    char magic[4];
    if (file.Read(magic, 4) == 4) {
      if (std::memcmp(magic, "RIFF", 4) == 0) return std::make_unique<TPictureWebP>();
      // The byte before "PNG" is not compared.
      if (std::memcmp(magic + 1, "PNG", 3) == 0) return std::make_unique<TPicturePNG>();
    }
  }
  wxFileName name(path);
  TString ext = name.GetExt();
  // A name without an extension is matched by itself, so a file called just "png" is still
  // recognised.
  if (ext.empty()) ext = name.GetName();
  std::wstring three;
  for (size_t i = 0; i < ext.size() && i < 3; ++i) three += wchar_t(std::towupper(ext[i]));
  if (three == L"PNG") return std::make_unique<TPicturePNG>();
  if (three == L"WEB") return std::make_unique<TPictureWebP>();
  if (three == L"JPG") return std::make_unique<TPictureJPG>();
  if (three == L"GIF") return std::make_unique<TPictureGIF>();
  if (three == L"PCX") return std::make_unique<TPicturePCX>();
  if (three == L"SVG") return std::make_unique<TPictureSVG>();
  return nullptr;
}

bool ReadWholeFile(TFile& file, std::vector<uint8_t>& out) {
  out.clear();
  if (!file.Seek(0, 0)) return false;
  int64_t size = file.GetSize();
  // The size is only a hint for the allocation; the loop below reads until nothing more comes. An
  // empty file gives true with no bytes, so callers check the length themselves.
  if (size > 0) out.reserve(size_t(size));
  uint8_t chunk[65536];
  for (long got; (got = file.Read(chunk, sizeof chunk)) > 0;) out.insert(out.end(), chunk, chunk + got);
  return true;
}
