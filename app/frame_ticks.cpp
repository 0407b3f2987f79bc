// The frame clock: an installed tick source, else SDL's.
#include "app/frame_ticks.h"

#include "base/clock.h"
#include "base/process_registries.h"

TServiceSlot<TTickSource> gTickSource(L"tick source");

namespace {

const TProcessRegistry kTickSourceRegistry(L"tick source", [] { gTickSource.Install(nullptr); });

class TSystemTickSource final : public TTickSource {
public:
  uint32_t Ticks() override { return GetTicks32(); }
};

}  // namespace

TTickSource& SystemTickSource() {
  static TSystemTickSource source;
  return source;
}

// Compare only ticks of one source, and by unsigned subtraction, which survives the wrap: from
// 4294967291 to 5 gives 5 - 4294967291 = 10 ms.
uint32_t FrameTicks() {
  TTickSource* source = gTickSource.Find();
  return (source ? *source : SystemTickSource()).Ticks();
}
