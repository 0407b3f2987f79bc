// A fresh root with the toolkit's font set to DejaVu Sans, and the log lines of each test.
#pragma once

#include "assets/fonts/freetypefont.h"
#include "tests/gui/gui_fixture.h"

#include <memory>
#include <string>
#include <vector>

extern const char* const kWidgetFontPath;

class WidgetTest : public GuiTest {
public:
  /// The error and warning lines logged since the test began.
  static std::vector<std::string>& LoggedLines();

protected:
  void SetUp() override;
  void TearDown() override;
  /// An event of a type at a position handed straight to a component.
  static bool SendTo(Component& component, int32_t type, int x = 0, int y = 0);
  std::unique_ptr<TFreetypeFont> font;
};
