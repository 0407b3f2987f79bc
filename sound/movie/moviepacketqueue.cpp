// The packet queues: a list of packets with their serials under one lock and condition.
#include "sound/movie/moviepacketqueue.h"

extern "C" {
#include <libavcodec/packet.h>
}

namespace {

// Hands packets from one thread to another, each tagged with the serial in force when it was put.
// A flush entry raises the serial, which lets a consumer tell data from before and after a seek. A
// new queue is aborted and refuses packets until Start. Entries own their packets until Get moves
// the data out or Flush frees them.
struct TFlushMarker {
  AVPacket packet{};
  TFlushMarker() { packet.data = reinterpret_cast<uint8_t*>(&packet); }
};

const TFlushMarker& FlushMarker() {
  static const TFlushMarker marker;
  return marker;
}

}  // namespace

const AVPacket* MovieFlushPacket() { return &FlushMarker().packet; }

bool IsMovieFlushPacket(const AVPacket* packet) { return packet && packet->data == MovieFlushPacket()->data; }

bool IsMovieDrainPacket(const AVPacket* packet) { return packet && !packet->data && packet->size == 0; }

TMoviePacketQueue::~TMoviePacketQueue() { Flush(); }

bool TMoviePacketQueue::Put(AVPacket* packet) {
  if (IsMovieFlushPacket(packet)) return PutFlush();
  // Demuxer packets may point into the demuxer's own buffers; a queued one must outlive them.
  if (!packet->buf && packet->size > 0 && av_packet_make_refcounted(packet) < 0) {
    av_packet_unref(packet);
    return false;
  }
  AVPacket* owned = av_packet_alloc();
  if (!owned) {
    av_packet_unref(packet);
    return false;
  }
  av_packet_move_ref(owned, packet);
  std::lock_guard<std::mutex> lock(mutex_);
  // The data has already moved into owned, so a refusal frees it here and the caller's packet is
  // empty either way.
  if (!PutLocked(owned)) {
    av_packet_free(&owned);
    return false;
  }
  return true;
}

bool TMoviePacketQueue::PutFlush() {
  std::lock_guard<std::mutex> lock(mutex_);
  return PutLocked(nullptr);
}

bool TMoviePacketQueue::PutDrain(int streamIndex) {
  AVPacket* packet = av_packet_alloc();
  if (!packet) return false;
  // A newly allocated packet has no data and size 0, which is just what IsMovieDrainPacket looks
  // for.
  packet->stream_index = streamIndex;
  bool queued = Put(packet);
  av_packet_free(&packet);
  return queued;
}

bool TMoviePacketQueue::PutLocked(AVPacket* owned) {
  if (abort_) return false;
  // The serial rises before the entry is stored, so the flush entry carries the new one: after
  // packets of serial 3, the flush and what follows it have 4.
  if (!owned) serial_.store(serial_.load() + 1);
  entries_.push_back({owned, serial_.load()});
  if (owned) {
    bytes_ += owned->size + static_cast<int64_t>(sizeof(Entry));
    if (!IsMovieDrainPacket(owned)) ++received_;
  }
  cond_.notify_one();
  return true;
}

int TMoviePacketQueue::Get(AVPacket* out, int* serial) {
  std::unique_lock<std::mutex> lock(mutex_);
  cond_.wait(lock, [this] { return abort_ || !entries_.empty(); });
  // Abort wins over waiting entries: they stay queued and out is left untouched.
  if (abort_) return -1;
  Entry entry = entries_.front();
  entries_.pop_front();
  av_packet_unref(out);
  if (entry.packet) {
    bytes_ -= entry.packet->size + static_cast<int64_t>(sizeof(Entry));
    av_packet_move_ref(out, entry.packet);
    av_packet_free(&entry.packet);
  } else {
    // Only the data pointer is set. With no buffer reference behind it, a later unref does not try
    // to free the static marker.
    out->data = MovieFlushPacket()->data;
  }
  if (serial) *serial = entry.serial;
  return 1;
}

// Neither the serial nor received_ changes here; a seek needs PutFlush afterwards to start a new
// serial.
void TMoviePacketQueue::Flush() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (Entry& entry : entries_) av_packet_free(&entry.packet);
  entries_.clear();
  bytes_ = 0;
}

void TMoviePacketQueue::Abort() {
  std::lock_guard<std::mutex> lock(mutex_);
  abort_ = true;
  cond_.notify_all();
}

void TMoviePacketQueue::Start() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The lock must end with this block, because PutFlush takes the same non-recursive mutex.
    abort_ = false;
  }
  PutFlush();
}

int TMoviePacketQueue::GetCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(entries_.size());
}

int64_t TMoviePacketQueue::GetByteSize() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return bytes_;
}

bool TMoviePacketQueue::IsAborted() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return abort_;
}

int64_t TMoviePacketQueue::GetReceivedPackets() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}
