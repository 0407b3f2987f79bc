// Writes the toolkit's HSV of every colour and the RGB that HsvToRgb makes of it back, for the
// comparison with Python's colorsys: per colour (red outermost, then green, then blue) six
// unsigned 16-bit values in host order, each a 0..255 scale value times 256: h, s, v, r, g, b;
// an undefined hue is written as 65535.
//   colour_table OUT [STEP]
#include "gui/widgets/colour_arithmetic.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

uint16_t Fixed(float value) { return static_cast<uint16_t>(value * 256.0f + 0.5f); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: colour_table OUT [STEP]\n");
    return 2;
  }
  const int step = argc > 2 ? std::atoi(argv[2]) : 1;
  if (step < 1 || step > 255) return 2;
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out) return 1;
  std::vector<uint16_t> row;
  for (int r = 0; r < 256; r += step) {
    row.clear();
    for (int g = 0; g < 256; g += step) {
      for (int b = 0; b < 256; b += step) {
        float h = 0, s = 0, v = 0, rr = 0, gg = 0, bb = 0;
        RgbToHsv(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), &h, &s, &v);
        HsvToRgb(h, s, v, &rr, &gg, &bb);
        row.insert(row.end(), {h < 0 ? uint16_t{65535} : Fixed(h), Fixed(s), Fixed(v), Fixed(rr), Fixed(gg), Fixed(bb)});
      }
    }
    if (std::fwrite(row.data(), sizeof(uint16_t), row.size(), out) != row.size()) return 1;
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
