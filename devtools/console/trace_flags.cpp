#include "devtools/console/trace_flags.h"

#include "actions/animation/running_animations.h"
#include "actions/running_actions.h"
#include "base/process_registries.h"

namespace {

// Nothing reads the picture trace yet; it is kept so that the set reads back as written.
bool gPictureTrace = false;
const TProcessRegistry kTraceFlagsRegistry(L"trace flags", [] { SetTraceFlags(0); });

}  // namespace

int GetTraceFlags() {
  return (IsAnimationTraceOn() ? kTraceAnimations : 0) | (IsActionTraceOn() ? kTraceActions : 0) |
         (gPictureTrace ? kTracePictures : 0);
}

void SetTraceFlags(int flags) {
  SetAnimationTrace((flags & kTraceAnimations) != 0);
  SetActionTrace((flags & kTraceActions) != 0);
  gPictureTrace = (flags & kTracePictures) != 0;
}
