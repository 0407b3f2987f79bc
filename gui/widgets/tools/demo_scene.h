// The scenes that guidemo shows: the gallery of every simple widget in a row, in its normal,
// hovered, pressed and disabled look, with a scroll pane of tall content; and a dialog with a
// list box, a notebook, a switchable part and a colour picker.
#pragma once

#include <string>

class BaseContainer;

/// Adds the gallery to the root; picturePath is the bitmaps' picture (may be missing).
void BuildDemoScene(BaseContainer& root, const std::string& picturePath);
/// A dialog over a list box, a notebook with three tabs, a switchable part with a resizer and
/// a colour swatch at (20, 340) whose popup a click opens.
void BuildDialogScene(BaseContainer& root);
