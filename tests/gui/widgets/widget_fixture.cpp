/*
 * Surrounds each widget test with a loaded font, no skin and a log listener that collects lines
 * into one static list.
 */
#include "tests/gui/widgets/widget_fixture.h"

#include "base/log.h"
#include "gui/widgets/widget_style.h"

const char* const kWidgetFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

namespace {

void Collect(int, const std::string& line) { WidgetTest::LoggedLines().push_back(line); }

}  // namespace

std::vector<std::string>& WidgetTest::LoggedLines() {
  static std::vector<std::string> lines;
  return lines;
}

void WidgetTest::SetUp() {
  GuiTest::SetUp();
  font = std::make_unique<TFreetypeFont>();
  ASSERT_TRUE(font->Load(FromUTF8(kWidgetFontPath), 0xFFFFFF, false, 0, false, TPoint(), 16, 0));
  SetGuiFont(font.get());
  SetWidgetSkin(nullptr);
  // The list outlives each test, so it is emptied before the listener is set.
  LoggedLines().clear();
  gLogListener = Collect;
}

void WidgetTest::TearDown() {
  gLogListener = nullptr;
  // The root and its widgets go while the font still exists; only then is it unset and freed.
  GuiTest::TearDown();
  SetGuiFont(nullptr);
  font.reset();
}

bool WidgetTest::SendTo(Component& component, int32_t type, int x, int y) {
  Event event(type, nullptr);
  event.x = x;
  event.y = y;
  return component.HandleEvent(&event);
}
