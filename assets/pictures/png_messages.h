// libpng's message handlers, the same for reading and writing: an error is logged and jumps
// back to the call's setjmp, a warning is dropped.
#pragma once

#include <png.h>

[[noreturn]] void OnPngError(png_structp png, png_const_charp message);
void OnPngWarning(png_structp png, png_const_charp message);
