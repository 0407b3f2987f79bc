/*
 * Runs the reference script through a shell pipe, collects everything it prints and parses that
 * into one glyph per character code. The output is read to its end before the exit status is
 * checked, so a script that fails halfway yields an empty map and not a partial one.
 */
#include "tests/assets/fonts/fontreference.h"
#include "tests/support/test_paths.h"

#include <cstdio>
#include <sstream>
#include <string>

const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::map<uint32_t, TReferenceGlyph> RenderReference(float pixelSize, const std::vector<uint32_t>& codes,
                                                    bool lcd) {
  std::string command = testsupport::SourceDir() + "/tests/assets/fonts/freetype_reference.py ";
  command += std::string(kDejaVuSans) + " " + std::to_string(pixelSize);
  if (lcd) command += " --lcd";
  for (uint32_t code : codes) command += " " + std::to_string(code);
  std::map<uint32_t, TReferenceGlyph> glyphs;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return glyphs;
  std::string output;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  if (pclose(pipe) != 0) return {};
  std::istringstream lines(output);
  uint32_t code;
  TReferenceGlyph glyph;
  std::string hex;
  // The hex field is "-" for a glyph without pixels, since >> skips blanks and would otherwise
  // take the next glyph's code for it.
  while (lines >> code >> glyph.advance >> glyph.bearingX >> glyph.bearingY >> glyph.width >> glyph.rows >> hex) {
    glyph.pixels.clear();
    for (size_t i = 0; hex != "-" && i + 1 < hex.size(); i += 2)
      glyph.pixels.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    glyphs[code] = glyph;
  }
  return glyphs;
}
