// The widget gallery that guidemo shows: every widget in a row, in its normal, hovered,
// pressed and disabled look, and a scroll pane with tall content.
#pragma once

#include <string>

class BaseContainer;

/// Adds the gallery to the root; picturePath is the bitmaps' picture (may be missing).
void BuildDemoScene(BaseContainer& root, const std::string& picturePath);
