// Sets up the loading screen, follows the loading progress and paints the screen.
#include "app/loading_control.h"

#include "data/qelobjref.h"
#include "sound/soundinterface.h"

#include <algorithm>

TLoadingControl::~TLoadingControl() = default;

void TLoadingControl::Setup(const TLoadingScreen& screen, TSoundInterface* sound) {
  background_.Load(screen.background.GetPath().ToWide());
  // Arithmetic shifts: an odd remainder rounds toward minus infinity, as the layout expects.
  const int ox = (screen.screenSize.width - background_.GetWidth()) >> 1;
  const int oy = (screen.screenSize.height - background_.GetHeight()) >> 1;
  background_.SetPosition(TPoint(ox, oy));
  if (sound) {
    music_ = screen.music;
    if (!music_.empty())
      musicId_ = sound->Play(wxFileName(music_), TQelObjRef(), 0, 0, true, SoundCategoryMusic, 0, 0);  // full level
  }
  statusBar_ = screen.statusBar;
  status_.Load(screen.status.GetPath().ToWide());
  bar_ = TRect(screen.statusPosition.x, screen.statusPosition.y, status_.GetWidth(), status_.GetHeight());
  barPosition_ = TPoint(ox + bar_.x, oy + bar_.y);
  status_.SetPosition(barPosition_);
  // A growing bar starts empty, a cover starts whole.
  source_ = TRect(0, 0, statusBar_ ? 0 : status_.GetWidth(), status_.GetHeight());
}

void TLoadingControl::SetProgress(int done, int total) {
  // The reader's first signal carries no total: nothing counts as done until one arrives.
  const float part = total > 0 ? static_cast<float>(std::clamp(done, 0, total)) : 0.0f;
  const float whole = total > 0 ? static_cast<float>(total) : 1.0f;
  const float width = static_cast<float>(bar_.width);
  if (statusBar_) {
    source_.width = static_cast<int>(width * part / whole);
    return;
  }
  status_.SetPosition(TPoint(barPosition_.x + static_cast<int>(width * part / whole), barPosition_.y));
  source_.width = static_cast<int>(width * (whole - part) / whole);
}

void TLoadingControl::Paint() {
  background_.DrawPart(TRect(0, 0, background_.GetWidth(), background_.GetHeight()));
  status_.DrawPart(source_);
}

void TLoadingControl::StopMusic(TSoundInterface* sound) {
  if (!sound || music_.empty()) return;
  if (musicId_ >= 0) sound->StopSound(musicId_);
  else sound->StopSoundByPath(wxFileName(music_));
}
