// Readers of the netpbm files that the reference decoders write.
#include "tests/assets/pictures/picturefixture.h"

#include <sstream>

namespace picturetest {

namespace {

// The header's numbers after the magic: width, height, maxval; the stream stops at the pixels.
bool ReadPnmHeader(std::istringstream& in, int32_t* width, int32_t* height) {
  int maxval = 0;
  in >> *width >> *height >> maxval;
  // Exactly one whitespace byte separates the header from the pixels. Skipping whitespace in
  // general would also swallow a first sample of 10 or 32.
  in.get();
  return in && maxval == 255;
}

}  // namespace

std::vector<uint8_t> ReadPnmAsRGBA(const std::string& bytes, int32_t* width, int32_t* height) {
  std::istringstream in(bytes);
  std::string magic;
  in >> magic;
  // Zero channels stands for a magic that is not handled, and the caller gets an empty vector.
  int channels = magic == "P6" ? 3 : magic == "P5" ? 1 : 0;
  if (channels == 0 || !ReadPnmHeader(in, width, height)) return {};
  size_t start = size_t(in.tellg());
  std::vector<uint8_t> rgba;
  for (size_t at = start; at + channels <= bytes.size(); at += channels) {
    // A grey file has one sample per pixel, which is repeated for red, green and blue.
    for (int c = 0; c < 3; ++c) rgba.push_back(uint8_t(bytes[at + (channels == 3 ? c : 0)]));
    rgba.push_back(255);
  }
  return rgba;
}

std::vector<uint8_t> ReadPamRGBA(const std::string& bytes, int32_t* width, int32_t* height) {
  std::istringstream in(bytes);
  int depth = 0;
  // Keys that are not wanted, and their values, simply pass through as further tokens.
  for (std::string key; in >> key && key != "ENDHDR";) {
    if (key == "WIDTH") in >> *width;
    else if (key == "HEIGHT") in >> *height;
    else if (key == "DEPTH") in >> depth;
  }
  in.get();
  if (depth != 4) return {};
  size_t start = size_t(in.tellg());
  return {bytes.begin() + long(start), bytes.end()};
}

std::vector<uint8_t> Premultiplied(std::vector<uint8_t> rgba) {
  // The integer division rounds down: 200 at alpha 128 gives 25600 / 255 = 100.
  for (size_t i = 0; i + 3 < rgba.size(); i += 4)
    for (int c = 0; c < 3; ++c) rgba[i + c] = uint8_t(rgba[i + c] * rgba[i + 3] / 255);
  return rgba;
}

}  // namespace picturetest
