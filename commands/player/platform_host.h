// What the cursor, window, screenshot and system commands ask of the running game. The game
// hands it to its state (TPlayerCommandHosts); tests hand fakes.
#pragma once

#include <string>

#include "base/geometry.h"
#include "base/tstring.h"

class TPlatformCommandHost {
public:
  /// In game coordinates.
  virtual TPoint GetCursorPosition() = 0;
  /// The game's coordinate space (the game's window resolution).
  virtual TSize GetGameResolution() = 0;
  /// The current screen becomes the screenshot of the next savegames.
  virtual void CaptureScreenshot() = 0;
  /// Drops the kept screenshot; the engine makes a new one on the next change to a menu.
  virtual void ReleaseScreenshot() = 0;
  /// Captures the frame and writes it as PNG to the absolute path; false, logged, on failure.
  virtual bool SaveScreenshot(const TString& path) = 0;
  /// The player's data directory, ending in '/', where relative screenshot paths go.
  virtual TString GetDataDirectory() = 0;
  /// Starts the game file instead of the running one; false when it cannot be loaded.
  virtual bool ReplaceGame(const TString& path) = 0;
  /// Hands the address to the system's browser.
  virtual bool OpenURL(const std::string& url) = 0;

protected:
  ~TPlatformCommandHost() = default;
};
