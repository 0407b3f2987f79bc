// The console's drawing: the command line with its prompt and caret, the body page and the
// completion pop-up.
#include "devtools/console/console.h"

#include "devtools/console/console_host.h"
#include "devtools/debugger/memory_statistics.h"

#include <algorithm>

namespace {

// Paints one frame from the console's members. Draw handles the command line, then DrawPages the
// body for pageMode, and DrawPopup comes last so that it lies over the page. Drawing also settles
// state that depends on measured sizes or on live counts: lineScroll, popupX, outputPage,
// selection and the animation pageIndex are corrected here, so these methods are not read-only.
// The page and pop-up methods rely on Draw having selected the font and checked the line height.
constexpr int64_t kCaretBlinkMs = 400;

TString Counted(const wchar_t* label, int number, int count) {
  return TString(label) + TString::Format(L"%d/%d", number, count);
}

}  // namespace

void TConsole::Draw() {
  TMemoryStatistics& statistics = GetMemoryStatistics();
  // Stands ahead of the diag test and the early return, so the frame time is kept up while the
  // console is closed.
  statistics.UpdateFrameTime();
  TConsoleCanvas& canvas = host_.GetCanvas();
  if (diag) DrawStatistics(canvas, statistics, host_.GatherStatistics());
  if (!active) return;
  // Must come before the line height and text widths are asked for, as these depend on the font.
  canvas.SelectFont(fontIndex);
  const int lineHeight = canvas.GetLineHeight();
  // DrawOutputPage divides by the line height.
  if (lineHeight <= 0) return;
  const TSize surface = canvas.GetSurfaceSize();
  const int width = surface.width;
  const int cursorWidth = canvas.GetTextWidth(line.Mid(0, cursor));
  // Scrolls by half the width once the cursor passes 80 percent, and back when it falls below 20.
  // At width 800 a cursor at 700 sets the scroll to 400 and then stands at 300, between 160 and
  // 640, so it does not flip back. There is one step per frame, so a long jump takes several.
  if (cursorWidth - lineScroll > static_cast<int>(width * 0.8)) lineScroll += width / 2;
  else if (cursorWidth - lineScroll < static_cast<int>(width * 0.2) && lineScroll > 0)
    lineScroll = std::max(lineScroll - width / 2, 0);

  canvas.DrawBox(TRect(0, marginY, width, lineHeight), commandBackgroundColour, commandBackgroundAlpha);
  // The prompt scrolls away with the text, while the bar behind it stays in place.
  const int x0 = marginX - lineScroll;
  canvas.DrawText(L">", TPoint(x0, marginY), textAlpha);
  const int textX = x0 + canvas.GetTextWidth(L"> ");
  canvas.DrawText(line, TPoint(textX, marginY), textAlpha);
  const int caretX = textX + cursorWidth;
  // The timer restarts at each toggle, so a long frame causes one toggle and not several.
  if (caretTimer.Time() > kCaretBlinkMs) {
    caretTimer.Start();
    caretVisible = !caretVisible;
  }
  if (caretVisible) canvas.DrawText(L"_", TPoint(caretX, marginY), textAlpha);
  // The pop-up takes the caret's position once and then stays there while the word grows. Setting
  // popupXPending makes the next frame place it anew; it waits until here because caretX is known
  // only after measuring.
  if (popupXPending) {
    popupX = caretX;
    popupXPending = false;
  }
  DrawPages(lineHeight, surface);
  if (completionCount > 0) DrawPopup(lineHeight);
}

void TConsole::DrawPages(int lineHeight, TSize surface) {
  TConsoleCanvas& canvas = host_.GetCanvas();
  TPoint origin(marginX, marginY + lineHeight);
  if (pageMode == kAnimationPage) {
    const int count = canvas.GetRunningAnimationCount();
    // Animations can end between frames, so the index is checked against the present count. The
    // inner max keeps the upper bound at 0 when none runs, as std::clamp needs bounds in order.
    pageIndex = std::clamp(pageIndex, 0, std::max(count - 1, 0));
    canvas.DrawText(Counted(L"Animation: ", pageIndex + 1, count), origin, textAlpha);
    std::vector<TString> lines;
    if (count > 0)
      canvas.DrawAnimationPreview(pageIndex, TPoint(origin.x, origin.y + lineHeight), backgroundColour, backgroundAlpha,
                                  lines);
    lines.emplace_back();
    lines.push_back(AnimationMemoryText(actions_.GetServices().animations.GetActiveAnimations()));
    // Text starts two rows down, below the heading and the row where the preview begins.
    for (size_t i = 0; i < lines.size(); ++i)
      canvas.DrawText(lines[i], TPoint(origin.x, origin.y + (2 + static_cast<int>(i)) * lineHeight), textAlpha);
  } else if (pageMode == kTexturePage) {
    // The pan moves the origin itself, so heading, page and info text travel together.
    origin = TPoint(origin.x + texturePanX, origin.y + texturePanY);
    canvas.DrawText(Counted(L"Texture Index: ", pageIndex + 1, canvas.GetAtlasPageCount()), origin, textAlpha);
    const TPoint page(origin.x, origin.y + lineHeight);
    TString info;
    if (!canvas.DrawAtlasPage(pageIndex, page, backgroundColour, info, host_.GetMousePosition(), backgroundAlpha,
                              textureZoom))
      canvas.DrawText(L"Texture Is Empty", page, textAlpha);
    else
      canvas.DrawText(info, TPoint(page.x, page.y + lineHeight), textAlpha);
  } else {
    DrawOutputPage(lineHeight, origin, surface);
  }
}

void TConsole::DrawOutputPage(int lineHeight, TPoint origin, TSize surface) {
  TConsoleCanvas& canvas = host_.GetCanvas();
  const int rows = std::max((surface.height - origin.y) / lineHeight, 0);
  const int64_t count = static_cast<int64_t>(outputLines.size());
  // Computed in 64 bits so that a large page number cannot overflow.
  int64_t first = static_cast<int64_t>(outputPage) * rows;
  // A page past the end becomes the last one. With 45 lines, 20 rows and outputPage 5, first is
  // 100, so the page becomes 44 / 20 = 2 and first 40; five lines show under Page 3/3.
  if (first >= count) {
    outputPage = rows > 0 && count > 0 ? static_cast<int>((count - 1) / rows) : 0;
    first = static_cast<int64_t>(outputPage) * rows;
  }
  if (count == 0) return;
  const int pages = rows > 0 ? static_cast<int>((count + rows - 1) / rows) : 0;
  const TString pageText = Counted(L"Page ", outputPage + 1, pages);
  // Sits at the right end of the command line's row, so it takes no row from the output.
  canvas.DrawText(pageText, TPoint(surface.width - canvas.GetTextWidth(pageText) - marginX, marginY), textAlpha);
  const int shown = static_cast<int>(std::min<int64_t>(rows, count - first));
  canvas.DrawBox(TRect(0, origin.y, surface.width, shown * lineHeight), backgroundColour, backgroundAlpha);
  for (int i = 0; i < shown; ++i)
    canvas.DrawText(outputLines[static_cast<size_t>(first + i)], TPoint(origin.x, origin.y + i * lineHeight), textAlpha);
}

// Needs completionCount and maxRows to be at least 1: with no rows shown, shown - 1 would wrap
// round. Draw checks the count before calling.
void TConsole::DrawPopup(int lineHeight) {
  TConsoleCanvas& canvas = host_.GetCanvas();
  const size_t shown = std::min(completionCount, maxRows);
  const bool more = completionCount > maxRows;
  selection = std::min(selection, shown - 1);
  const int rows = static_cast<int>(shown);
  const int chosen = static_cast<int>(selection);
  // A list that is cut gets one extra row for the dots: 14 entries with maxRows 10 take 11 rows.
  const int height = (more ? static_cast<int>(maxRows) + 1 : rows) * lineHeight;
  int widest = 0;
  for (size_t i = 0; i < shown; ++i) widest = std::max(widest, canvas.GetTextWidth(completions[completionFirst + i]));
  const int top = marginY + lineHeight + 2;
  canvas.DrawRectOutline(TRect(popupX - 1, marginY + lineHeight + 1, widest + 2, height + 2), outlineColour, 1.0f);
  // The background is drawn in two parts around the selected row, so that the selection colour
  // blends with the page and not with popupColour. With five rows and row 2 chosen, each part
  // covers two rows; at either end of the list one part drops out.
  if (chosen > 0) canvas.DrawBox(TRect(popupX, top, widest, chosen * lineHeight), popupColour, popupAlpha);
  if (rows - chosen - 1 > 0)
    canvas.DrawBox(TRect(popupX, top + (chosen + 1) * lineHeight, widest, (rows - chosen - 1) * lineHeight), popupColour,
                   popupAlpha);
  if (more) {
    canvas.DrawBox(TRect(popupX, top + rows * lineHeight, widest, lineHeight), outlineColour, popupAlpha);
    canvas.DrawText(L"...", TPoint(popupX, top + rows * lineHeight), 1.0f);
  }
  for (int i = 0; i < rows; ++i) {
    const TPoint position(popupX, top + i * lineHeight);
    if (i == chosen) canvas.DrawBox(TRect(position.x, position.y, widest, lineHeight), selectedColour, selectedAlpha);
    canvas.DrawText(completions[completionFirst + static_cast<size_t>(i)], position, 1.0f);
  }
}
