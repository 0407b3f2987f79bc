// The factory of shader pictures that the visual assets install.
#include "graphics/shaderpicture.h"

namespace {
TShaderPictureFactory gShaderPictureFactory = nullptr;
}

void SetShaderPictureFactory(TShaderPictureFactory factory) { gShaderPictureFactory = factory; }
TShaderPictureFactory GetShaderPictureFactory() { return gShaderPictureFactory; }
