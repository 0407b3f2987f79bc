/*
 * Builds two modal dialogs on one skeleton: BuildMessage puts a wrapped label above a row, and
 * AddButton fills that row with buttons that close the dialog with a bool. MessageDialog reads its
 * captions from a process-wide struct while it is constructed, so SetDialogButtonLabels must run
 * first. OptionDialog gets its captions from the caller. Either ShowModal writes the scaled size
 * into bounds before it hands over to Dialog::ShowModal.
 */
#include "gui/widgets/message_dialogs.h"

#include "gui/align_sizer.h"
#include "gui/widgets/buttons.h"
#include "gui/widgets/label.h"
#include "gui/widgets/simple_widgets.h"

namespace {

struct ButtonLabels {
  std::string single;
  std::string affirmative;
  std::string negative;
};

// The function-local static is built on the first call, so the order in which source files
// initialise their globals does not matter.
ButtonLabels& Labels() {
  static ButtonLabels labels;
  return labels;
}

/// The wrapped message above a row for the buttons, which it returns.
Bar* BuildMessage(Dialog& dialog, const std::string& message, const std::string& title) {
  dialog.SetFixedSize();
  dialog.SetTitle(title);
  auto* column = new AlignSizer(AlignSizer::kVertical);
  dialog.SetContentSizer(column);
  auto* text = new Label(message);
  text->SetWrap();
  column->Add(text, -1, 0);
  auto* row = new Bar(AlignSizer::kHorizontal);
  column->Add(row, -1, 0);
  return row;
}

void AddButton(Bar& row, const std::string& caption, std::function<void()> click) {
  auto* button = new Button(caption);
  button->clickCallbacks.push_back(std::move(click));
  row.Add(button, 0);
}

}  // namespace

void SetDialogButtonLabels(const std::string& single, const std::string& affirmative, const std::string& negative) {
  Labels() = {single, affirmative, negative};
}

MessageDialog::MessageDialog(const std::string& message, const std::string& title, bool question) {
  SetStyleClass("messagedialog");
  content->SetStyleClass("content");
  Bar* row = BuildMessage(*this, message, title);
  const ButtonLabels& labels = Labels();
  if (question) {
    AddButton(*row, labels.affirmative, [this] { Close(true); });
    AddButton(*row, labels.negative, [this] { Close(false); });
  } else {
    AddButton(*row, labels.single, [this] { Close(true); });
  }
}

void MessageDialog::ShowModal(BaseContainer& root, std::function<void(bool)> closeCallback) {
  const float scale = GetUiScale();
  // At a UI scale of 1.5 this gives 600 × 300.
  bounds.width = 400 * scale;
  bounds.height = 200 * scale;
  Dialog::ShowModal(root, std::move(closeCallback));
}

OptionDialog::OptionDialog(const std::string& message, const std::string& title, const std::string& option0,
                           const std::string& option1, const std::string& option2, const std::string& option3) {
  SetStyleClass("messagedialog");
  Bar* row = BuildMessage(*this, message, title);
  const std::string* options[kOptionCount] = {&option0, &option1, &option2, &option3};
  for (int i = 0; i < kOptionCount; ++i) {
    // A skipped option leaves a gap and the others keep their index: with option1 empty, the
    // button for option2 still reports 2.
    if (options[i]->empty()) continue;
    AddButton(*row, *options[i], [this, i] {
      // Set before Close, so that whatever closing sets off can already read it. Each option
      // closes with true, and only this index tells them apart.
      chosenOption = i;
      Close(true);
    });
  }
}

void OptionDialog::ShowModal(BaseContainer& root, std::function<void(bool)> closeCallback) {
  const float scale = GetUiScale();
  bounds.width = 600 * scale;
  bounds.height = 600 * scale;
  Dialog::ShowModal(root, std::move(closeCallback));
}
