// The three locks of the sound back end, taken only in the order of their ranks: the item
// mutex, then the bus-voice mutex, then the retired-voice mutex. Test builds check the order.
#pragma once

#include "base/thread.h"

enum TSoundLockRank : int { kItemLock = 0, kBusVoiceLock = 1, kRetiredVoiceLock = 2 };

/// A recursive TMutex with its rank. Taking it while a lock of a higher rank is held on the
/// same thread logs an assert failure and counts a violation (in builds with the check).
class TRankedMutex {
public:
  explicit TRankedMutex(TSoundLockRank rank) : rank_(rank) {}
  TRankedMutex(const TRankedMutex&) = delete;
  TRankedMutex& operator=(const TRankedMutex&) = delete;
  void Lock();
  void Unlock();

private:
  TSoundLockRank rank_;
  TMutex mutex_;
};

class TRankedLocker {
public:
  explicit TRankedLocker(TRankedMutex& mutex) : mutex_(mutex) { mutex_.Lock(); }
  ~TRankedLocker() { mutex_.Unlock(); }
  TRankedLocker(const TRankedLocker&) = delete;
  TRankedLocker& operator=(const TRankedLocker&) = delete;

private:
  TRankedMutex& mutex_;
};

/// Locks taken out of order since the process started; always 0 without the check.
int SoundLockOrderViolations();
