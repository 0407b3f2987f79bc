// What the editor's console messages drive: the text console, which sits above the debugger
// and installs itself.
#pragma once

#include "base/tstring.h"

class TRemoteConsole {
public:
  /// Key kinds as the key handler has them (1 key down); true when the console took the key.
  virtual bool HandleInput(int kind, const TString& text, int keyCode, int modifiers) = 0;
  /// The statistics overlay on or off.
  virtual void SetDiag(bool on) = 0;
  virtual void SetActive(bool show) = 0;

protected:
  ~TRemoteConsole() = default;
};
