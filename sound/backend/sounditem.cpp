// The back end's sound item on an engine voice.
#include "sound/backend/sounditem.h"

#include "sound/engine/audiovoice.h"

// Passes each transport call on to the item's engine voice. An item without a voice ignores
// commands, answers -1 for position and length, and reports that it neither plays nor loops.
TFFMPEGSoundItem::TFFMPEGSoundItem() = default;

TFFMPEGSoundItem::~TFFMPEGSoundItem() {
  if (voice) voice->Stop();
}

void TFFMPEGSoundItem::Play() {
  if (voice) voice->Play();
}

void TFFMPEGSoundItem::Stop() {
  if (voice) voice->Stop();
}

void TFFMPEGSoundItem::ApplyGain() {
  // Volume 50 with a fade factor of 0.5 gives the voice 0.25.
  if (voice) voice->SetVolume(muted ? 0.0f : volume * 0.01f * fadeFactor);
}

// Leaves the muted flag alone, so the next ApplyGain restores the level.
void TFFMPEGSoundItem::Mute() {
  if (voice) voice->SetVolume(0.0f);
}

void TFFMPEGSoundItem::SetFadeFactor(float factor) {
  fadeFactor = factor;
  ApplyGain();
}

int TFFMPEGSoundItem::GetVolume() { return static_cast<int>(volume); }

// A balance of -0.5 reads as -50.
int TFFMPEGSoundItem::GetBalance() { return static_cast<int>(balance * 100.0f); }

bool TFFMPEGSoundItem::IsVoicePlaying() { return voice && voice->IsPlaying(); }

int TFFMPEGSoundItem::GetPosition() { return voice ? soundengine::GetSourcePositionMs(*voice) : -1; }

int TFFMPEGSoundItem::GetLength() { return voice ? soundengine::GetSourceLengthMs(*voice) : -1; }

float TFFMPEGSoundItem::GetLevel() { return 0.0f; }

bool TFFMPEGSoundItem::GetLoop() { return voice && voice->GetLooping(); }

void TFFMPEGSoundItem::Pause() {
  if (voice) voice->Pause();
}
