/*
 * Resolves the style before painting its face, then draws the children.
 */
#include "devtools/console/window/simple_bar.h"

void SimpleBar::Draw() {
  ResolveStyle();
  DrawFace(true, false, false, {DrawOffset.x, DrawOffset.y, bounds.width, bounds.height});
  Container::Draw();
}
