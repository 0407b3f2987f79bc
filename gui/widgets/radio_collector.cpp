/*
 * Lays out a title and one radio button per caption in a grid, and keeps the buttons' checked
 * flags in step with one selected index. A click runs Select, which updates the flags through
 * SetSelection and then calls the selection callbacks; Set and SetSelection call none.
 */
#include "gui/widgets/radio_collector.h"

namespace {

constexpr int32_t kCentred = 2;

}  // namespace

RadioButtonCollector::RadioButtonCollector(int32_t columns)
    : Container("radiobuttons"), WidgetStyle(this), columns(columns), title(new Label("")), grid(new GridSizer) {
  SetSizer(grid);
  AppendChild(title);
}

void RadioButtonCollector::Set(const std::string& titleText, const wxArrayString& items,
                               int32_t selected) {
  for (RadioButton* button : buttons) delete button;  // tells this container, which drops it
  buttons.clear();
  grid->Clear();
  selection = selected;
  title->SetText(titleText);
  // A minimum set by the owner wins over the measured text.
  if (!title->minSizeSet) title->minSize = {static_cast<float>(title->TextWidth(titleText)),
                                            static_cast<float>(title->LineHeight())};
  grid->Add(title, 0, 0, kCentred);
  for (size_t i = 0; i < items.size(); ++i) {
    const auto index = static_cast<int32_t>(i);
    auto* button = new RadioButton(ToUTF8(items[i]));
    button->clickCallbacks.push_back([this, index](bool) { Select(index); });
    button->SetChecked(selection == index);
    // With 3 columns, index 7 lands in row 7 / 3 + 1 = 3 and column 7 - 3 * 2 = 1.
    const int32_t row = columns != 0 ? index / columns + 1 : 1;
    const int32_t column = columns != 0 ? index - columns * (index / columns) : index;
    grid->Add(button, row, column, kCentred);
    buttons.push_back(button);
  }
}

void RadioButtonCollector::SetSelection(int32_t index) {
  selection = index;
  // An index without a button, such as -1, unchecks them all.
  for (size_t i = 0; i < buttons.size(); ++i) buttons[i]->SetChecked(static_cast<int32_t>(i) == index);
}

void RadioButtonCollector::Select(int32_t index) {
  SetSelection(index);
  // The flags are up to date by now, so a callback can read the new selection.
  for (const auto& callback : selectionCallbacks) callback(index);
}
