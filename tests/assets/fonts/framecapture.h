// The render target after a draw, read back from the GPU.
#pragma once

#include "tests/graphics/rendererfixture.h"

#include <functional>

/// The top-left width x height of the render target after draw ran in a fresh black frame.
TImage CaptureFrame(TRenderer& renderer, int width, int height, const std::function<void()>& draw);
