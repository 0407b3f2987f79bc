// Subtitle text and its drawing.
#include "sound/movie/moviesubtitle.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cstring>

#include "assets/fonts/fontmanager.h"
#include "graphics/renderer.h"
#include "sound/movie/moviecontext.h"

namespace {

// Turns a subtitle rectangle into plain text and sends it to the font manager as a signal. The
// rectangle's own text is preferred, and its ASS event lines are parsed only when that is null or
// empty. Parsing skips a fixed number of comma-separated fields, then cleans the rest of the line
// and joins several events with line breaks.
constexpr int kDialogueFields = 9;
constexpr int kEventFields = 8;
constexpr int kSubtitleMarginBottom = 100;

/// The text after the given number of commas, cleaned; false when there are fewer commas.
bool AppendEventText(const char* at, int commas, std::string& out) {
  for (; commas > 0; ++at) {
    if (!*at || *at == '\n') return false;
    if (*at == ',') --commas;
  }
  // Commas here belong to the text. After eight fields, "Hi{\i1} there\Nyou" becomes "Hi there", a
  // line break and "you"; an unclosed brace drops the rest of the line.
  std::string text;
  for (bool inBlock = false; *at && *at != '\n'; ++at) {
    if (inBlock) {
      inBlock = *at != '}';
    } else if (*at == '{') {
      inBlock = true;
    } else if (*at == '\\') {
      char next = at[1];
      // Stopping at a lone final backslash keeps the step below from passing the terminator.
      if (!next) break;
      if (next == 'N' || next == 'n') text += '\n';
      else if (next == 'h') text += ' ';
      ++at;
    } else {
      text += *at;
    }
  }
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  if (!out.empty()) out += '\n';
  out += text;
  return true;
}

}  // namespace

std::string MovieAssDialogueText(const char* ass) {
  std::string out;
  if (!ass) return out;
  static const char kDialogue[] = "Dialogue:";
  if (!std::strstr(ass, kDialogue)) {
    // FFmpeg hands decoded events without the "Dialogue:" head, one per line.
    for (const char* line = ass; *line;) {
      // A line with too few fields ends the parsing but keeps the text gathered so far, whereas a
      // malformed "Dialogue:" line makes the whole result empty.
      if (!AppendEventText(line, kEventFields, out)) break;
      line = std::strchr(line, '\n');
      if (!line) break;
      ++line;
    }
    return out;
  }
  for (const char* at = std::strstr(ass, kDialogue); at; at = std::strstr(at, kDialogue)) {
    at += sizeof kDialogue - 1;
    if (!AppendEventText(at, kDialogueFields, out)) return std::string();
  }
  return out;
}

void MovieDrawSubtitleText(const AVSubtitleRect& rect) {
  std::string text = rect.text && *rect.text ? std::string(rect.text) : MovieAssDialogueText(rect.ass);
  TMovieContext context = GetMovieContext();
  if (!context.fonts || text.empty()) return;
  TPoint position = context.subtitlePosition;
  // Only -1 in both coordinates asks for the default place: at 800 by 600 that is (400, 500).
  if (position.x == -1 && position.y == -1) {
    const int width = gRenderer ? gRenderer->GetRenderWidth() : context.windowSize.width;
    const int height = gRenderer ? gRenderer->GetRenderHeight() : context.windowSize.height;
    position = TPoint(width / 2, height - kSubtitleMarginBottom);
  }
  TSignalMessage message;
  message.code = FontSignalDrawSubtitle;
  message.text = FromUTF8(text);
  message.value1 = position.x;
  message.value2 = position.y;
  message.value3 = context.subtitleFont;
  TSignalMessage answer;
  context.fonts->HandleSignal(message, answer);
}
