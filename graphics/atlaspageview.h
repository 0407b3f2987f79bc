// The developer console's view of one atlas page.
#pragma once

#include "base/geometry.h"
#include "base/tstring.h"

#include <cstdint>

class TRenderer;

/// Draws the page at position, a page pixel being 1 / scale screen pixels, and writes its
/// summary line; false, drawing nothing, for an index out of range or a page without texture.
bool DrawAtlasPageInfo(TRenderer& renderer, int pageIndex, TFloatPoint position, uint32_t backgroundColour,
                       TString& summaryLine, TFloatPoint mouse, float backgroundAlpha, float scale);
