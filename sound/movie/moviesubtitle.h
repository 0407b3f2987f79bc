// Text subtitles of a movie: the plain text of an ASS event, and drawing it through the font
// manager's subtitle signal.
#pragma once

#include <string>

struct AVSubtitleRect;

/// The dialogue text of ASS event lines, UTF-8: override blocks dropped, "\N" a line break.
/// Lines with "Dialogue:" carry nine fields before the text, FFmpeg's own event lines eight.
std::string MovieAssDialogueText(const char* ass);
/// Sends the rectangle's text to the font manager of the movie context.
void MovieDrawSubtitleText(const AVSubtitleRect& rect);
