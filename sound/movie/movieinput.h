// A movie's input: FFmpeg's custom I/O over a game file, which may be a loose file, a member
// of the packed container or a movie part file whose head is enciphered.
#pragma once

#include <cstdint>

#include "base/membuffer.h"
#include "base/tstring.h"
#include "files/filestream.h"

struct AVFormatContext;
struct AVIOContext;

class TMovieInput {
public:
  TMovieInput() = default;
  ~TMovieInput();
  TMovieInput(const TMovieInput&) = delete;
  TMovieInput& operator=(const TMovieInput&) = delete;

  /// Opens the file through the game's file layer (logged there when it fails). A headKey
  /// deciphers the first 300 bytes as they are read; the file itself is never written.
  bool OpenFile(const TString& path, const TString& headKey);
  /// FFmpeg's I/O context over the open file.
  bool CreateIo();
  /// Takes over a format context allocated for this input: it is closed with the input.
  void Attach(AVFormatContext* format);
  AVFormatContext* Format() const { return format_; }
  AVIOContext* Io() const { return io_; }
  int64_t GetSize() const { return size_; }

private:
  static int ReadPacket(void* opaque, uint8_t* buffer, int size);
  static int64_t SeekPacket(void* opaque, int64_t offset, int whence);
  int ReadAt(uint8_t* buffer, int size);

  TFile file_;
  // A member whose stored form must be undone whole is read from memory.
  TMemoryBuffer memory_;
  bool inMemory_ = false;
  unsigned char head_[kEncipheredHeadSize] = {};
  int64_t headLength_ = 0;
  int64_t position_ = 0;
  int64_t size_ = -1;
  AVIOContext* io_ = nullptr;
  AVFormatContext* format_ = nullptr;
};
