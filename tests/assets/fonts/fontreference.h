// FreeType's own rendering of DejaVu Sans, from the reference script, to compare fonts against.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

extern const char* const kDejaVuSans;

struct TReferenceGlyph {
  int advance = 0;
  int bearingX = 0;
  int bearingY = 0;
  int width = 0;
  int rows = 0;
  /// Coverage, top row first; with lcd three bytes a pixel and width counts bytes.
  std::vector<uint8_t> pixels;
};

/// The glyphs of the codes at that pixel size; empty when the script fails.
std::map<uint32_t, TReferenceGlyph> RenderReference(float pixelSize, const std::vector<uint32_t>& codes,
                                                    bool lcd = false);
