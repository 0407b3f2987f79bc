// The probes' log and the per-test root.
#include "tests/gui/gui_fixture.h"

#include "gui/gui_state.h"

std::string DescribeEvent(const std::string& name, const Event& event) {
  std::string text = name + " " + std::to_string(event.type);
  // Enter and leave are logged without a position; a move reads "T 13(10,10)".
  if (event.IsMouseEvent() && !event.IsMouseEnter() && !event.IsMouseLeave()) text += "(" + std::to_string(event.x) + "," + std::to_string(event.y) + ")";
  if (event.IsKeyEvent()) text += "[" + std::to_string(event.code) + "]";
  return text;
}

void GuiTest::SetUp() {
  SetUiScale(1.0f);
  root = std::make_unique<BaseContainer>();
  root->bounds = {0, 0, 1000, 800};
}

void GuiTest::TearDown() {
  // The root goes first, so that anything its destruction leaves pending is cleared too and
  // doesn't reach the next test.
  root.reset();
  PendingDeletes().clear();
  SetUiScale(1.0f);
}

bool GuiTest::Send(int32_t type, int x, int y) {
  Event event(type, nullptr);
  event.x = x;
  event.y = y;
  return root->DispatchEvent(&event);
}
