// A titled group of radio buttons made from a list of captions, exactly one of them checked.
#pragma once

#include "base/stringarray.h"
#include "gui/container.h"
#include "gui/grid_sizer.h"
#include "gui/widgets/buttons.h"
#include "gui/widgets/label.h"
#include "gui/widgets/widget_style.h"

#include <functional>
#include <string>
#include <vector>

class RadioButtonCollector : public Container, public WidgetStyle {
public:
  /// With columns 0 all buttons share one row.
  explicit RadioButtonCollector(int32_t columns);

  /// Replaces the buttons; the title sits in row 0, the buttons from row 1.
  void Set(const std::string& title, const wxArrayString& items, int32_t selected);
  int32_t GetSelection() const { return selection; }
  int32_t GetCount() const { return static_cast<int32_t>(buttons.size()); }
  /// The checked flags only.
  void SetSelection(int32_t index);
  /// The checked flags, then the selection callbacks.
  void Select(int32_t index);

  std::vector<std::function<void(int32_t)>> selectionCallbacks;
  int32_t columns;
  int32_t selection = -1;
  Label* title;
  std::vector<RadioButton*> buttons;
  GridSizer* grid;
};
