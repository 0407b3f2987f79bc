// Our JPEG decoder interface (baseline and progressive), served by libturbojpeg.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class wxFile;

struct TJpegInfo {
  int32_t width = 0;
  int32_t height = 0;
  int components = 0;  // 1 grey, 3 colour, 4 CMYK
};

/// False when the bytes are no JPEG stream.
bool JpegReadInfo(const uint8_t* data, size_t size, TJpegInfo& info);
/// Reads the file from its current position to the end first.
bool JpegReadInfo(wxFile& file, TJpegInfo& info);
/// Decodes into rows of `pitch` bytes with 1 (grey), 3 (RGB) or 4 (RGB, 255) components.
bool JpegDecompressInto(const uint8_t* data, size_t size, int components, uint8_t* pixels,
                        int32_t width, int32_t height, size_t pitch);
