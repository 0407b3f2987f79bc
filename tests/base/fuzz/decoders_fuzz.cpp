// libFuzzer target: arbitrary bytes through the text decoders: UTF-8 to wide text and back,
// Base64 both ways, and the number, resolution and colour readers.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/base64.h"
#include "base/color.h"
#include "base/decoders.h"
#include "base/log.h"
#include "base/tstring.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gLogLevel = -1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // Decoding drops what is not UTF-8 (encoded surrogates pass as units, which encoding then
  // drops when they stand alone): once encoded, the text decodes and encodes to itself.
  const TString text = FromUTF8(bytes);
  const std::string encoded = ToUTF8(text);
  if (ToUTF8(FromUTF8(encoded)) != encoded) std::abort();
  if (Base64Decode(Base64Encode(data, static_cast<int>(size))) != bytes) std::abort();
  Base64Decode(bytes);
  int resolution[2] = {0, 0};
  ParseResolution(text, resolution);
  TColorRGBA colour{};
  ParseHexColour(text, colour);
  TextToLong(text);
  TextToFloat(text);
  return 0;
}
