// The files a model import reads: the model's own bytes from memory, and the files the model
// names (materials, buffers, images) from the game's own files only. A model is game data, and
// a name such as "/etc/passwd" or "../../etc/shadow" must reach nothing outside the game.
#pragma once

#include <assimp/cfileio.h>

#include <cstddef>

class TModelFileIO {
public:
  /// The bytes stay the caller's and must outlive the import.
  TModelFileIO(const void* data, size_t size);
  TModelFileIO(const TModelFileIO&) = delete;
  TModelFileIO& operator=(const TModelFileIO&) = delete;

  /// The name to import: the one Assimp gives a file it imports from memory, so that each
  /// format is found by its content as in a memory import.
  static const char* ModelName();
  aiFileIO* Get() { return &io_; }

private:
  static aiFile* Open(aiFileIO* io, const char* name, const char* mode);
  static void Close(aiFileIO* io, aiFile* file);

  const unsigned char* data_;
  size_t size_;
  aiFileIO io_;
};
