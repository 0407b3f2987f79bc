// The system clipboard through SDL: UTF-8 text carried to and from other programs.
#pragma once

#include "base/tstring.h"

/// Keeps no state; SDL's video subsystem must be running (main thread only).
class TSystemClipboard {
public:
  static bool Open() { return true; }
  static bool IsSupported() { return true; }
  static void Clear() {}
  /// False when SDL refused the text (for instance without its video subsystem).
  static bool SetText(const TString& text);
  /// Replaces text with the clipboard's; an empty or unreachable clipboard gives "".
  static bool GetText(TString& text);
  static void Close() {}
};
