/*
 * Draws line i at y + i × pitch through cache i; the cache list grows when needed but keeps its
 * spares when a shorter text follows.
 */
#include "gui/widgets/cached_lines.h"

void DrawCachedLines(TFreetypeFont* font, const std::string& text, const std::vector<TextLine>& lines,
                     std::vector<std::unique_ptr<TextCache>>& caches, float x, float y, float pitch) {
  while (caches.size() < lines.size()) caches.push_back(std::make_unique<TextCache>());
  for (size_t i = 0; i < lines.size(); ++i) {
    const char* begin = text.data() + lines[i].start;
    caches[i]->Draw(font, begin, begin + lines[i].length, x, y + static_cast<float>(i) * pitch);
  }
}
