// Texts of several lines drawn through one cache per line.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/text_cache.h"
#include "gui/widgets/line_breaker.h"

/// Each line of text through its own cache (made as needed), pitch pixels apart from (x, y).
void DrawCachedLines(TFreetypeFont* font, const std::string& text, const std::vector<TextLine>& lines,
                     std::vector<std::unique_ptr<TextCache>>& caches, float x, float y, float pitch);
