// The file readers take a path, so each fuzz input goes through a scratch file of its process.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

/// Writes the input to "/tmp/quenvaline-<name>-<pid><extension>" and gives that path; empty
/// when the file can't be written.
inline std::string WriteScratchFile(const char* name, const char* extension, const uint8_t* data,
                                    size_t size) {
  const std::string path =
      std::string("/tmp/quenvaline-") + name + "-" + std::to_string(getpid()) + extension;
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return {};
  std::fwrite(data, 1, size, out);
  std::fclose(out);
  return path;
}
