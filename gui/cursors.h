// The platform's pointer: system shapes by kind, and hiding it while a picture stands in.
#pragma once

#include <cstdint>
#include <memory>

/// What the root applies to the platform; tests record it.
class CursorPlatform {
public:
  virtual ~CursorPlatform() = default;
  /// One of SDL's system cursors (SDL_SystemCursor).
  virtual void SetSystemCursor(int32_t systemCursor) = 0;
  /// Sets the current cursor again.
  virtual void ReapplyCursor() = 0;
  virtual void ShowCursor(bool shown) = 0;
};

/// SDL's system cursor for a cursor kind 0 to 12; -1 for any other kind.
int32_t SystemCursorForKind(int32_t kind);

/// SDL's cursors, each made the first time it is asked for and freed with the platform.
std::unique_ptr<CursorPlatform> MakeSdlCursorPlatform();
