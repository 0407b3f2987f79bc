/*
 * Lays out a gallery as a grid, with one row per kind of widget and one column per look. Row calls
 * a factory once for each look, and Place wraps the result in a cell, puts it in position and
 * applies the hovered or disabled state. What a widget must show for itself, such as a checked box
 * or a bar's value, is set in its factory. The radio collector and the scroll pane stand outside
 * the grid and are placed by hand.
 */
#include "gui/widgets/tools/demo_scene.h"

#include "gui/base_container.h"
#include "gui/widgets/bitmap.h"
#include "gui/widgets/buttons.h"
#include "gui/widgets/label.h"
#include "gui/widgets/radio_collector.h"
#include "gui/widgets/scroll_pane.h"
#include "gui/widgets/simple_widgets.h"
#include "gui/widgets/spinner.h"
#include "gui/widgets/value_widgets.h"

#include <functional>

namespace {

// The values serve as column numbers, in comparisons such as look >= kPressed and in arithmetic,
// so their order matters.
enum Look { kNormal = 0, kHovered = 1, kPressed = 2, kDisabled = 3 };
constexpr float kColumnWidth = 130;
constexpr float kRowHeight = 40;
constexpr float kLeft = 10;
constexpr float kTop = 10;

/// A cell of the gallery: the widget fills it, and the cell shows it hovered when asked.
void Place(BaseContainer& root, int row, int look, Component* widget, float height = 30) {
  // Row 3 in the pressed look starts at x = 10 + 130 * 2 = 270 and y = 10 + 40 * 3 = 130. The cell
  // is 10 narrower than its column, which leaves a gap.
  auto* cell = new Container("cell");
  cell->bounds = {kLeft + kColumnWidth * static_cast<float>(look), kTop + kRowHeight * static_cast<float>(row),
                  kColumnWidth - 10, height};
  widget->bounds = {0, 0, cell->bounds.width, height};
  cell->AppendChild(widget);
  root.AppendChild(cell);
  // A pressed widget is also under the pointer, so both looks mark it as hovered.
  if (look == kHovered || look == kPressed) cell->hovered = widget;
  if (look == kDisabled) widget->Disable();
  widget->Layout();
}

/// One row: a widget made for each look, told which look it is.
void Row(BaseContainer& root, int row, const std::function<Component*(int look)>& make, float height = 30) {
  for (int look = kNormal; look <= kDisabled; ++look) Place(root, row, look, make(look), height);
}

Container* TallContent() {
  auto* content = new CssContainer("panel");
  auto* sizer = new AlignSizer(AlignSizer::kVertical);
  content->SetSizer(sizer);
  // The pane that shows this is 420 high, and the list has to be taller for there to be something
  // to scroll.
  for (int i = 0; i < 40; ++i) content->Add(new Label("Scrolled line " + std::to_string(i + 1)), 0);
  return content;
}

}  // namespace

void BuildDemoScene(BaseContainer& root, const std::string& picturePath) {
  int row = 0;
  Row(root, row++, [](int look) {
    auto* label = new Label(look == kDisabled ? "Disabled" : "Label");
    // The callback does nothing; it only makes the label one that has a click handler.
    label->clickCallbacks.push_back([] {});
    return label;
  });
  Row(root, row++, [](int look) {
    auto* button = new Button("&Button");
    if (look == kNormal) button->SetTooltip("A button's tooltip, wrapped at five hundred pixels when it is long.");
    return button;
  });
  Row(root, row++, [](int look) {
    auto* box = new CheckBox("Check");
    // Checked in the pressed and disabled columns, so both states of the box can be seen.
    box->SetChecked(look >= kPressed);
    box->lastMouseX = 0;
    return box;
  });
  Row(root, row++, [](int look) {
    auto* option = new RadioButton("Option");
    option->SetChecked(look >= kPressed);
    return option;
  });
  Row(root, row++, [&picturePath](int look) {
    auto* bitmap = new Bitmap(picturePath, "");
    bitmap->SetPressedLook(look == kPressed);
    return bitmap;
  });
  Row(
      root, row++,
      [](int look) {
        auto* bar = new ScrollBar(ScrollBar::kHorizontal);
        bar->total = 1000;
        bar->page = 250;
        // Gives 0, 200, 400 and 600, all within the 750 that a page of 250 leaves out of 1000.
        bar->position = look * 200;
        bar->hovered = look == kHovered || look == kPressed;
        return bar;
      },
      10);
  Row(
      root, row++,
      [](int look) {
        auto* bar = new ProgressBar;
        bar->SetMaximum(3);
        // With a maximum of 3 the columns show the bar empty, at one third, at two thirds and
        // full.
        bar->SetValue(look);
        return bar;
      },
      20);
  Row(root, row++, [](int look) {
    auto* spinner = new Spinner(0, 1000, 125 * (look + 1));
    spinner->SetDecimals(look == kPressed ? 2 : 0);
    return spinner;
  });
  Row(root, row++, [](int look) {
    auto* bar = new StatusBar;
    bar->SetText("Status");
    if (look == kPressed) bar->SetBackgroundColor(0x40A0F0);
    return bar;
  });
  Row(root, row++, [](int look) {
    auto* viewport = new Viewport;
    if (look != kDisabled) viewport->SetPaintFunction([](Viewport*) {});
    return viewport;
  });

  auto* collector = new RadioButtonCollector(2);
  wxArrayString items;
  for (const wchar_t* item : {L"First", L"Second", L"Third"}) items.push_back(item);
  collector->Set("Choose one", items, 1);
  // Ten rows come before this, so row is 10 and the top is 10 + 40 * 10 = 410. A new row above
  // moves it down by 40.
  collector->bounds = {kLeft, kTop + kRowHeight * static_cast<float>(row), 4 * kColumnWidth, 90};
  root.AppendChild(collector);
  collector->Layout();

  auto* box = new StaticBox("Scroll pane");
  // The left edge is 10 + 4 * 130 + 20 = 550, just right of the grid.
  box->bounds = {kLeft + 4 * kColumnWidth + 20, 40, 220, 420};
  root.AppendChild(box);
  auto* pane = new ScrollPane(TallContent());
  pane->bounds = {0, 0, 220, 420};
  box->AppendChild(pane);
  pane->Layout();
}
