// Piecewise inflation of the binary project file's data block.
#include "files/qbininflate.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "base/log.h"
#include "base/tstring.h"
#include "files/filestream.h"

namespace {

// Large enough for zlib's fast path and few refills, small enough to stay in the cache.
constexpr uint64_t kWindowSize = 256 * 1024;
// zlib counts in uInt.
constexpr uint64_t kMaxStep = 1u << 30;
// The pieces of a stored block read from a stream.
constexpr uint64_t kInputSize = 64 * 1024;

}  // namespace

// Takes the stored bytes without copying them. zlib's avail_in stays 0 here, so the first Inflate
// has to go through NextInput. A failed inflateInit leaves ready_ false and is reported by the
// first Inflate.
TQbinInflater::TQbinInflater(const unsigned char* stored, uint64_t storedSize, uint64_t rawSize)
    : zs_(std::make_unique<z_stream_s>()), rawSize_(rawSize) {
  std::memset(zs_.get(), 0, sizeof(z_stream_s));
  zs_->next_in = const_cast<Bytef*>(stored);
  storedLeft_ = storedSize;
  ready_ = inflateInit(zs_.get()) == Z_OK;
}

// The memory constructor runs first with a null block; NextInput then points next_in at input_ for
// each piece it reads.
TQbinInflater::TQbinInflater(TFile& stream, uint64_t storedSize, uint64_t rawSize)
    : TQbinInflater(nullptr, storedSize, rawSize) {
  stream_ = &stream;
  input_ = std::make_unique_for_overwrite<unsigned char[]>(kInputSize);
}

TQbinInflater::~TQbinInflater() {
  if (ready_) inflateEnd(zs_.get());
}

bool TQbinInflater::Broken(const char* what) {
  if (gLogLevel >= kLogError)
    LogMessage(kLogError, L"Binary project file is corrupt: data block: %s (%llu of %llu bytes)",
               FromUTF8(what).c_str(), static_cast<unsigned long long>(produced_),
               static_cast<unsigned long long>(rawSize_));
  return false;
}

// Fills out until room is used up or the zlib stream ends, feeding input as needed. A room above 1
// GiB is cut to that, so callers loop.
bool TQbinInflater::Inflate(unsigned char* out, uint64_t room, uint64_t& produced) {
  produced = 0;
  if (!ready_) return Broken("cannot be inflated");
  zs_->next_out = out;
  zs_->avail_out = static_cast<uInt>(std::min(room, kMaxStep));
  while (zs_->avail_out > 0 && !ended_) {
    if (zs_->avail_in == 0 && storedLeft_ > 0 && !NextInput()) return false;
    const int result = inflate(zs_.get(), Z_NO_FLUSH);
    if (result == Z_STREAM_END) ended_ = true;
    else if (result == Z_BUF_ERROR) return Broken("ends early");
    else if (result != Z_OK) return Broken(zs_->msg ? zs_->msg : "does not inflate");
  }
  produced = static_cast<uint64_t>(zs_->next_out - out);
  produced_ += produced;
  if (produced_ > rawSize_) return Broken("inflates to more than its raw size");
  return true;
}

bool TQbinInflater::NextInput() {
  const uint64_t n = std::min(storedLeft_, stream_ ? kInputSize : kMaxStep);
  if (stream_) {
    if (stream_->Read(input_.get(), static_cast<long>(n)) != static_cast<long>(n))
      return Broken("the file ends before its stored size");
    // A block in memory needs no such step: zlib has moved next_in forward itself, and only
    // avail_in is renewed.
    zs_->next_in = input_.get();
  }
  zs_->avail_in = static_cast<uInt>(n);
  storedLeft_ -= n;
  return true;
}

bool TQbinInflater::Refill(const unsigned char*& data, uint64_t& size, uint64_t offset, uint64_t n) {
  uint64_t have = size - offset;
  if (!window_) {
    window_ = std::make_unique_for_overwrite<unsigned char[]>(kWindowSize);
    capacity_ = kWindowSize;
    if (have > 0) std::memcpy(window_.get(), data + offset, have);
  } else if (have > 0) {
    // The unread bytes already lie in this window and may overlap their new place, hence memmove.
    // Pointers taken from the window earlier no longer hold their bytes.
    std::memmove(window_.get(), data + offset, have);
  }
  // The window grows only with bytes that really inflate: a text or list length that the
  // block merely claims costs nothing when the stream ends first.
  for (;;) {
    // For n of 600 KiB and an empty window the capacity goes from 256 to 512 to 1024 KiB, each
    // step taken only once the window is full.
    if (have == capacity_) Grow(have);
    uint64_t produced = 0;
    // The one byte beyond the raw size lets an overlong stream show itself. With all raw bytes
    // produced the room is still 1, so zlib can go on to the stream's end.
    if (!Inflate(window_.get() + have, std::min(capacity_ - have, rawSize_ - produced_ + 1), produced))
      return false;
    have += produced;
    if (have >= n || ended_ || produced == 0) break;
  }
  data = window_.get();
  size = have;
  return size >= n || Broken("ends early");
}

void TQbinInflater::Grow(uint64_t kept) {
  const uint64_t capacity = capacity_ * 2;
  auto window = std::make_unique_for_overwrite<unsigned char[]>(capacity);
  std::memcpy(window.get(), window_.get(), kept);
  window_ = std::move(window);
  capacity_ = capacity;
}

bool TQbinInflater::Finish() {
  unsigned char scratch[4096];
  uint64_t produced = 0;
  // The output is dropped; the loop is there to reach the end, where zlib compares the checksum.
  while (!ended_)
    if (!Inflate(scratch, sizeof scratch, produced)) return false;
  if (produced_ != rawSize_) return Broken("ends early");
  return true;
}
