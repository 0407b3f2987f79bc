// libFuzzer target: arbitrary bytes as a GIF, PCX, PNG, JPEG or WebP file, header and decode.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "assets/pictures/pictureformat.h"
#include "assets/pictures/picturemem.h"
#include "base/log.h"
#include "base/tstring.h"
#include "files/filestream.h"

namespace {

std::string gFolder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gLogLevel = -1;  // keep the run quiet
  char folder[] = "/tmp/pictureformats_fuzz.XXXXXX";
  if (mkdtemp(folder)) gFolder = folder;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // SVG is left out: SDL_image's parser, not ours, and it keeps sizeless documents.
  static const char* const kNames[] = {"f.gif", "f.pcx", "f.png", "f.jpg", "f.webp"};
  if (size < 1 || gFolder.empty()) return 0;
  // The first byte picks the format, so that each reader gets its share of the effort.
  std::string path = gFolder + "/" + kNames[data[0] % 5];
  FILE* out = fopen(path.c_str(), "wb");
  if (!out) return 0;
  fwrite(data + 1, 1, size - 1, out);
  fclose(out);
  TFile file;
  TString widePath = FromUTF8(path);
  if (!file.OpenRead(widePath)) return 0;
  auto format = CreatePictureFormat(file, widePath);
  int32_t width = 0, height = 0;
  if (format && format->ReadHeader(file, &width, &height) &&
      int64_t(width) * int64_t(height) <= (int64_t(1) << 22)) {
    TPictureMEM picture;
    picture.SetSize(width, height);
    if (picture.ReserveBuffer(true)) format->Decode(file, picture);
  }
  if (format) format->Close();
  file.Close();
  return 0;
}
