// The custom input of movies over TFile.
#include "sound/movie/movieinput.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cstring>

#include "base/digest.h"
#include "files/gamefiles.h"
#include "files/storedform.h"

namespace {

// Feeds FFmpeg from a game file through a read and a seek callback that get the TMovieInput as
// their opaque pointer. OpenFile chooses the source: a member restored whole in memory, or the
// file itself with an optional deciphered head laid over its first bytes. CreateIo then wraps that
// source, and both callbacks share position_ as the logical offset.
constexpr int kIoBufferSize = 32768;
constexpr uint64_t kWholeStoredForms = kMemberCompressed | kMemberEnciphered | kMemberChunked;

}  // namespace

TMovieInput::~TMovieInput() {
  // The format goes first because it still refers to the I/O context. The buffer is freed through
  // io_ since FFmpeg may have replaced the one CreateIo allocated.
  if (format_) avformat_close_input(&format_);
  if (io_) {
    av_freep(&io_->buffer);
    avio_context_free(&io_);
  }
}

bool TMovieInput::OpenFile(const TString& path, const TString& headKey) {
  if (!OpenFileStream(file_, path)) return false;
  uint64_t flags = file_.GetFlags();
  if (flags & kWholeStoredForms) {
    if (!ReadMemberData(file_, memory_)) return false;
    inMemory_ = true;
    size_ = static_cast<int64_t>(memory_.GetDataLen());
    return true;
  }
  size_ = file_.GetSize();
  TString key = (flags & kMemberHeadEnciphered) ? file_.GetContainerKey() : headKey;
  if (!key.empty()) {
    headLength_ = std::max<long>(file_.Read(head_, kEncipheredHeadSize), 0);
    XorWithKeyDigest(head_, static_cast<size_t>(headLength_), key, nullptr);
  }
  // Reading the head moved the file position, while position_ still stands at 0.
  return file_.Seek(0, 0);
}

bool TMovieInput::CreateIo() {
  auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
  if (!buffer) return false;
  io_ = avio_alloc_context(buffer, kIoBufferSize, 0, this, &TMovieInput::ReadPacket, nullptr,
                           &TMovieInput::SeekPacket);
  if (!io_) av_free(buffer);
  return io_ != nullptr;
}

void TMovieInput::Attach(AVFormatContext* format) { format_ = format; }

int TMovieInput::ReadAt(uint8_t* buffer, int size) {
  if (inMemory_) {
    int64_t count = std::clamp<int64_t>(size_ - position_, 0, size);
    if (count > 0) std::memcpy(buffer, memory_.GetData() + position_, static_cast<size_t>(count));
    return static_cast<int>(count);
  }
  int fromHead = 0;
  if (position_ < headLength_) {
    // With a 300-byte head, a read of 100 at 290 takes 10 bytes from head_, seeks the file to 300
    // and reads the other 90 there. If that seek fails, the 10 bytes are still delivered.
    fromHead = static_cast<int>(std::min<int64_t>(headLength_ - position_, size));
    std::memcpy(buffer, head_ + position_, static_cast<size_t>(fromHead));
    if (!file_.Seek(position_ + fromHead, 0)) return fromHead;
  }
  long got = file_.Read(buffer + fromHead, size - fromHead);
  return fromHead + static_cast<int>(std::max<long>(got, 0));
}

int TMovieInput::ReadPacket(void* opaque, uint8_t* buffer, int size) {
  auto* self = static_cast<TMovieInput*>(opaque);
  int got = self->ReadAt(buffer, size);
  self->position_ += got;
  // FFmpeg expects an error code at the end, not a count of 0.
  return got > 0 ? got : AVERROR_EOF;
}

int64_t TMovieInput::SeekPacket(void* opaque, int64_t offset, int whence) {
  auto* self = static_cast<TMovieInput*>(opaque);
  // This is a question about the size and moves nothing; -1 means unknown.
  if (whence & AVSEEK_SIZE) return self->size_;
  whence &= ~AVSEEK_FORCE;
  int64_t target = offset;
  if (whence == SEEK_CUR) target = self->position_ + offset;
  else if (whence == SEEK_END && self->size_ >= 0) target = self->size_ + offset;
  else if (whence != SEEK_SET) return -1;
  // A target equal to the size is allowed, and the next read then reports the end.
  if (target < 0 || (self->size_ >= 0 && target > self->size_)) return -1;
  if (!self->inMemory_ && !self->file_.Seek(target, 0)) return -1;
  self->position_ = target;
  return target;
}
