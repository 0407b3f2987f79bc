// What the key handler asks of the developer's text console, which sees every key first.
#pragma once

#include "base/tstring.h"

class TConsoleInput {
public:
  /// Key kinds 1 to 6 as the key handler has them; true when the console takes the event.
  virtual bool HandleInput(int kind, const TString& text, int keyCode, int modifiers) = 0;

protected:
  ~TConsoleInput() = default;
};
