// The loading screen shown while the game's data loads: a background and a status picture that
// fills (or uncovers) a bar as loading proceeds, with optional music.
#pragma once

#include "app/loading_picture.h"
#include "app/paint_control.h"
#include "base/tstring.h"
#include "data/sprite.h"

class TSoundInterface;

/// What the game's first loading object asks for, kept by the master control.
struct TLoadingScreen {
  TSprite background;
  TSprite status;
  /// True: the status picture grows from the left; false: it covers the bar and shrinks.
  bool statusBar = true;
  TString music;
  TPoint statusPosition;
  TSize screenSize;  // copied from the master control when the screen starts
};

class TLoadingControl : public TPaintControl {
public:
  TLoadingControl() = default;
  ~TLoadingControl() override;

  /// Loads both pictures and centres the screen; plays the music when sound is given.
  void Setup(const TLoadingScreen& screen, TSoundInterface* sound);
  /// done is clamped to 0..total; a total of 0 or less counts as nothing done yet.
  void SetProgress(int done, int total);
  /// Background, then the visible part of the status picture, into the current frame.
  void Paint() override;
  void StopMusic(TSoundInterface* sound);

  /// The part of the status picture that is drawn, in its own pixels.
  const TRect& GetSourceRect() const { return source_; }
  TPoint GetStatusPosition() const { return status_.GetPosition(); }
  TPoint GetBackgroundPosition() const { return background_.GetPosition(); }

private:
  TRect bar_;
  TRect source_;
  TPoint barPosition_;
  bool statusBar_ = true;
  TLoadingPicture status_;
  TLoadingPicture background_;
  TString music_;
  int musicId_ = -1;
};
