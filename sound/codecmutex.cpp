// The process-wide codec lock, made at first use.
#include "sound/codecmutex.h"

#include "base/thread.h"

TMutex& GetCodecMutex() {
  static TMutex mutex;
  return mutex;
}
