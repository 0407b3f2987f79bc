// libpng's message handlers.
#include "assets/pictures/png_messages.h"

#include "base/log.h"
#include "base/tstring.h"

// Logs libpng's errors and leaves through png_longjmp, which never returns and so keeps the
// [[noreturn]] promise.
void OnPngError(png_structp png, png_const_charp message) {
  if (gLogLevel >= 2) LogWithUTF8(2, L"libpng: %s", message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}
