// Inflates a binary project file's data block piece by piece into a small window, so that the
// walk reads bytes that are still in the cache and the whole raw block is never held at once.
#pragma once

#include <cstdint>
#include <memory>

class TFile;
struct z_stream_s;

class TQbinInflater {
public:
  /// stored: the zlib stream (kept by the caller while the inflater reads it); rawSize: what
  /// it must inflate to.
  TQbinInflater(const unsigned char* stored, uint64_t storedSize, uint64_t rawSize);
  /// The same over the stream's next storedSize bytes, read piece by piece as inflation needs
  /// them, so that the stored block is never held whole either.
  TQbinInflater(TFile& stream, uint64_t storedSize, uint64_t rawSize);
  ~TQbinInflater();
  TQbinInflater(const TQbinInflater&) = delete;
  TQbinInflater& operator=(const TQbinInflater&) = delete;

  /// Keeps the window's unread bytes [offset, size), appends as much as the window holds (at
  /// least n unread bytes unless the stream ends first) and points data and size at it. False,
  /// logged, when the stream is broken or gives more than the raw size.
  bool Refill(const unsigned char*& data, uint64_t& size, uint64_t offset, uint64_t n);
  /// After the walk: the rest of the stream must inflate cleanly to exactly the raw size (the
  /// checksum at its end included). False, logged, otherwise.
  bool Finish();

private:
  bool Inflate(unsigned char* out, uint64_t room, uint64_t& produced);
  /// Hands zlib the next stored bytes.
  bool NextInput();
  /// Doubles the window, keeping its first kept bytes.
  void Grow(uint64_t kept);
  bool Broken(const char* what);

  std::unique_ptr<z_stream_s> zs_;
  bool ready_ = false;
  bool ended_ = false;
  uint64_t storedLeft_ = 0;  // not yet handed to zlib
  TFile* stream_ = nullptr;
  std::unique_ptr<unsigned char[]> input_;  // the stream's piece at hand
  uint64_t rawSize_;
  uint64_t produced_ = 0;
  std::unique_ptr<unsigned char[]> window_;
  uint64_t capacity_ = 0;
};
