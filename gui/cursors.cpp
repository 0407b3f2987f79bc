// The pointer through SDL: one cursor per system shape, kept until the root goes.
#include "gui/cursors.h"

#include "base/log.h"
#include "base/tstring.h"

#include <SDL.h>

#include <array>

namespace {

class SdlCursorPlatform final : public CursorPlatform {
public:
  ~SdlCursorPlatform() override {
    for (SDL_Cursor* cursor : cursors_)
      if (cursor) SDL_FreeCursor(cursor);
  }

  void SetSystemCursor(int32_t systemCursor) override {
    // The upper bound is the length of the cache array. The -1 that SystemCursorForKind gives for
    // an unknown kind also ends here and leaves the pointer as it is.
    if (systemCursor < 0 || systemCursor >= SDL_NUM_SYSTEM_CURSORS) return;
    SDL_Cursor*& cursor = cursors_[static_cast<size_t>(systemCursor)];
    // The slot is a reference into the cache, so a failed creation leaves it null and the next
    // request for this shape tries again.
    if (!cursor) cursor = SDL_CreateSystemCursor(static_cast<SDL_SystemCursor>(systemCursor));
    if (!cursor) {
      if (gLogLevel >= kLogMax) LogWithUTF8(kLogMax, L"No system cursor: %s", SDL_GetError());
      return;
    }
    SDL_SetCursor(cursor);
  }
  void ReapplyCursor() override { SDL_SetCursor(nullptr); }
  void ShowCursor(bool shown) override { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

private:
  std::array<SDL_Cursor*, SDL_NUM_SYSTEM_CURSORS> cursors_{};
};

}  // namespace

int32_t SystemCursorForKind(int32_t kind) {
  // Kinds 0 and 1 both give 0, SDL's arrow; from there each kind is one above its SDL number, so
  // 12 gives 11.
  if (kind < 0 || kind > 12) return -1;
  return kind == 0 ? 0 : kind - 1;
}

std::unique_ptr<CursorPlatform> MakeSdlCursorPlatform() { return std::make_unique<SdlCursorPlatform>(); }
