// The model import's files over memory and the game's file access, with the game's folder as
// the only one a model may name.
#include "assets/models3d/model_file_io.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "base/membuffer.h"
#include "base/path_policy.h"
#include "base/tstring.h"
#include "files/gamefiles.h"

namespace {

// Assimp's own prefix for a file imported from memory.
constexpr char kMemoryName[] = "$$$___magic___$$$.";

// One open file: bytes held elsewhere (the model) or its own (a named file), and a position.
struct TModelStream {
  aiFile file;
  TMemoryFile own;
  const unsigned char* data = nullptr;
  size_t size = 0;
  size_t position = 0;
};

TModelStream& StreamOf(aiFile* file) { return *reinterpret_cast<TModelStream*>(file->UserData); }

size_t Read(aiFile* file, char* buffer, size_t size, size_t count) {
  TModelStream& stream = StreamOf(file);
  if (size == 0) return 0;
  const size_t whole = std::min(count, (stream.size - stream.position) / size);
  if (whole > 0) std::memcpy(buffer, stream.data + stream.position, whole * size);
  stream.position += whole * size;
  return whole;
}

size_t Write(aiFile*, const char*, size_t, size_t) { return 0; }
size_t Tell(aiFile* file) { return StreamOf(file).position; }
size_t Size(aiFile* file) { return StreamOf(file).size; }
void Flush(aiFile*) {}

aiReturn Seek(aiFile* file, size_t offset, aiOrigin origin) {
  TModelStream& stream = StreamOf(file);
  const size_t base = origin == aiOrigin_CUR ? stream.position : origin == aiOrigin_END ? stream.size : 0;
  if (offset > stream.size || base > stream.size - offset) return aiReturn_FAILURE;
  stream.position = base + offset;
  return aiReturn_SUCCESS;
}

// The game's own folder: the working directory, where the game's files are opened from.
bool IsGameFile(const std::string& name) {
  char cwd[PATH_MAX];
  TPathPolicy game;
  game.SetGameFolder(getcwd(cwd, sizeof cwd) ? cwd : "");
  return game.Permits("model import", name, TPathAccess::kRead);
}

}  // namespace

TModelFileIO::TModelFileIO(const void* data, size_t size)
    : data_(static_cast<const unsigned char*>(data)), size_(size), io_{Open, Close, reinterpret_cast<char*>(this)} {}

const char* TModelFileIO::ModelName() { return kMemoryName; }

aiFile* TModelFileIO::Open(aiFileIO* io, const char* name, const char* mode) {
  const TModelFileIO& self = *reinterpret_cast<const TModelFileIO*>(io->UserData);
  if (!name || (mode && std::strpbrk(mode, "wa+"))) return nullptr;
  auto stream = std::make_unique<TModelStream>();
  // As Assimp's memory import: every name with its prefix is the model itself.
  if (std::strncmp(name, kMemoryName, sizeof kMemoryName - 2) == 0) {
    stream->data = self.data_;
    stream->size = self.size_;
  } else {
    if (!IsGameFile(name) || !OpenFileData(stream->own, FromUTF8(name))) return nullptr;
    stream->data = stream->own.GetSize() > 0 ? stream->own.GetData() : nullptr;
    stream->size = static_cast<size_t>(stream->own.GetSize());
  }
  stream->file = {Read, Write, Tell, Size, Seek, Flush, reinterpret_cast<char*>(stream.get())};
  return &stream.release()->file;
}

void TModelFileIO::Close(aiFileIO*, aiFile* file) { delete &StreamOf(file); }
