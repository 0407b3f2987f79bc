// Ready-made modal dialogs: a message with one button or an affirmative and a negative one,
// and a message with up to four option buttons that remembers which was pressed.
#pragma once

#include "gui/widgets/dialog.h"

#include <string>

/// The process-wide captions of the message dialogs built after the call; empty until set.
void SetDialogButtonLabels(const std::string& single, const std::string& affirmative, const std::string& negative);

class MessageDialog : public Dialog {
public:
  /// With question: an affirmative button (closes with true) and a negative one (false).
  MessageDialog(const std::string& message, const std::string& title, bool question);
  /// 400 × 200 times the UI scale, modal and centred.
  void ShowModal(BaseContainer& root, std::function<void(bool)> closeCallback);
};

class OptionDialog : public Dialog {
public:
  static constexpr int kOptionCount = 4;

  /// A button for each option that is not empty.
  OptionDialog(const std::string& message, const std::string& title, const std::string& option0,
               const std::string& option1, const std::string& option2, const std::string& option3);
  /// 600 × 600 times the UI scale, modal and centred.
  void ShowModal(BaseContainer& root, std::function<void(bool)> closeCallback);

  /// The index of the pressed option, -1 until one is.
  int32_t chosenOption = -1;
};
