// The built-in shaders: shader containers compiled into the player, zlib-compressed.
#pragma once

#include <cstdint>
#include <string>

struct TBuiltinShader {
  const char* name;
  const unsigned char* data;  ///< zlib stream of a "QSBIN" container
  int32_t uncompressedSize;
  int32_t compressedSize;
};

/// The table, in its fixed order; made from the GLSL sources at build time.
extern const TBuiltinShader kBuiltinShaders[];
extern const int kBuiltinShaderCount;

/// The inflated container of the first table entry named exactly name; false when no entry has
/// that name (out unchanged) or it does not inflate (out empty).
bool FindBuiltinShader(const char* name, std::string& out);
