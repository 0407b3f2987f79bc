// The editor's remote control of the text console: keys, typed text, the overlay switch and
// opening and closing it.
#include "devtools/debugger/script_debugger.h"

#include "base/input_event_kinds.h"
#include "base/stringarray.h"
#include "data/decimal.h"
#include "devtools/debugger/remote_console.h"

#include <string>
#include <vector>

namespace {

// A missing or malformed number reads as 0.
int32_t NumberAt(const std::vector<std::string>& tokens, size_t index) {
  int32_t value = 0;
  if (index < tokens.size())
    ParseDecimalInt(tokens[index].data(), tokens[index].data() + tokens[index].size(), &value);
  return value;
}

std::string TokenAt(const std::vector<std::string>& tokens, size_t index) {
  return index < tokens.size() ? tokens[index] : std::string();
}

}  // namespace

void TScriptDebugger::HandleConsoleCommand(const std::string& payload) {
  std::vector<std::string> tokens;
  SplitUTF8(tokens, payload.c_str(), ';');
  if (tokens.empty()) return;
  const std::string& word = tokens[0];
  if (word == "Console") {
    const bool shown = NumberAt(tokens, 1) == 1;
    if (console_) console_->SetActive(shown);
    SetConsoleShownByEditor(shown);
  } else if (!console_) {
    return;
  } else if (word == "Down") {
    console_->HandleInput(eEvtKeyDown, TString(), NumberAt(tokens, 1), NumberAt(tokens, 2) & 0xFFFF);
  } else if (word == "Char") {
    console_->HandleInput(eEvtKeyDown, FromUTF8(TokenAt(tokens, 1)), 0, 0);
  } else if (word == "Diag") {
    console_->SetDiag(NumberAt(tokens, 1) == 1);
  }
}
