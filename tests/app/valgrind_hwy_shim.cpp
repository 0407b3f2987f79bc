// Preloaded under valgrind: Highway's load-time timer check runs an instruction (rdtscp) that
// valgrind cannot run; the player never uses that timer.
#include <cstdint>

namespace hwy::platform {
uint64_t TimerResolution() { return 1; }
}  // namespace hwy::platform
