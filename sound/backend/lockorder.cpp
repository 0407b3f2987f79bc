// The lock-order check of the sound back end's mutexes.
#include "sound/backend/lockorder.h"

#include <atomic>

#include "base/log.h"

namespace {

std::atomic<int> gViolations{0};

#ifdef QUENVALINE_LOCK_ORDER_CHECK
// How often this thread holds each rank (the mutexes are recursive).
thread_local int tHeld[3] = {0, 0, 0};

void CheckOrder(TSoundLockRank rank) {
  for (int higher = rank + 1; higher < 3; ++higher) {
    if (tHeld[higher] == 0) continue;
    gViolations.fetch_add(1);
    ReportAssert(0, "sound locks taken in their order", __FILE__, __LINE__);
    return;
  }
}
#endif

}  // namespace

void TRankedMutex::Lock() {
#ifdef QUENVALINE_LOCK_ORDER_CHECK
  CheckOrder(rank_);
  mutex_.Lock();
  ++tHeld[rank_];
#else
  mutex_.Lock();
#endif
}

void TRankedMutex::Unlock() {
#ifdef QUENVALINE_LOCK_ORDER_CHECK
  --tHeld[rank_];
#endif
  mutex_.Unlock();
}

int SoundLockOrderViolations() { return gViolations.load(); }
