// Source gain and per-path filter gains from the wanted absolute levels.
#define AL_ALEXT_PROTOTYPES
#include "sound/engine/sourcemix.h"

#include <AL/efx.h>

#include <algorithm>

namespace soundengine {

// Turns absolute levels into one source gain and a filter gain per path. AttachSend, DetachSend
// and SetSendGain mostly record what is wanted; Apply then computes the gains and gives OpenAL
// those that changed, so it must follow them to be heard. OpenAL's automatic send filter gains are
// switched off here so that distance and cone effects don't alter the levels. With source 0 no
// OpenAL source call is made.
SourceMix::SourceMix(ALuint source, int sends) : source_(source), sends_(static_cast<size_t>(std::max(sends, 0))) {
  if (!source_) return;
  alSourcei(source_, AL_AUXILIARY_SEND_FILTER_GAIN_AUTO, AL_FALSE);
  alSourcei(source_, AL_AUXILIARY_SEND_FILTER_GAINHF_AUTO, AL_FALSE);
}

// Takes the filters and sends off the source before deleting the filters. The source itself is
// left alive.
SourceMix::~SourceMix() {
  if (source_) {
    alSourcei(source_, AL_DIRECT_FILTER, AL_FILTER_NULL);
    for (size_t i = 0; i < sends_.size(); ++i)
      if (sends_[i].attached) alSource3i(source_, AL_AUXILIARY_SEND_FILTER, 0, static_cast<ALint>(i), AL_FILTER_NULL);
  }
  for (Send& send : sends_)
    if (send.filter) alDeleteFilters(1, &send.filter);
  if (directFilter_) alDeleteFilters(1, &directFilter_);
}

// OpenAL accepts only 0 to 1 for this gain.
void SourceMix::SetFilterGain(ALuint filter, float gain) {
  alFilterf(filter, AL_LOWPASS_GAIN, std::clamp(gain, 0.0f, 1.0f));
}

void SourceMix::AttachSend(int index, ALuint slot) {
  if (index < 0 || index >= static_cast<int>(sends_.size()) || !source_) return;
  Send& send = sends_[static_cast<size_t>(index)];
  if (!send.filter) {
    alGenFilters(1, &send.filter);
    alFilteri(send.filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
    alFilterf(send.filter, AL_LOWPASS_GAINHF, 1.0f);
  }
  send.slot = slot;
  send.attached = true;
  // No applied gain is negative, so the next Apply connects the slot even if the level is the same
  // as before.
  send.applied = -1;
}

void SourceMix::DetachSend(int index) {
  if (index < 0 || index >= static_cast<int>(sends_.size()) || !source_) return;
  Send& send = sends_[static_cast<size_t>(index)];
  if (!send.attached) return;
  alSource3i(source_, AL_AUXILIARY_SEND_FILTER, 0, index, AL_FILTER_NULL);
  send.attached = false;
  // A later attach starts silent unless SetSendGain is called again.
  send.gain = 0;
}

void SourceMix::SetSendGain(int index, float gain) {
  if (index >= 0 && index < static_cast<int>(sends_.size())) sends_[static_cast<size_t>(index)].gain = gain;
}

void SourceMix::Mute() {
  if (!source_) return;
  alSourcef(source_, AL_GAIN, 0.0f);
  // Recorded so that the next Apply with an audible level sees a change and raises the gain again;
  // the filters stay as they were.
  appliedSourceGain_ = 0;
}

void SourceMix::Apply(float dry) {
  if (!source_) return;
  float top = dry;
  for (const Send& send : sends_)
    if (send.attached) top = std::max(top, send.gain);
  if (!(top > 0)) top = 0;
  if (top != appliedSourceGain_) {
    alSourcef(source_, AL_GAIN, top);
    appliedSourceGain_ = top;
  }
  // Dry 0.5 and a send at 0.8 give a source gain of 0.8 and a direct filter of 0.625, and 0.8 *
  // 0.625 is 0.5 again. With every level at 0 the scale is 0, which avoids dividing by zero.
  const float scale = top > 0 ? 1.0f / top : 0.0f;
  const float directGain = dry * scale;
  if (directGain != appliedDry_) {
    if (!directFilter_) {
      alGenFilters(1, &directFilter_);
      alFilteri(directFilter_, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
      alFilterf(directFilter_, AL_LOWPASS_GAINHF, 1.0f);
    }
    SetFilterGain(directFilter_, directGain);
    // OpenAL copies a filter's values when it is set, so a change is set again.
    alSourcei(source_, AL_DIRECT_FILTER, static_cast<ALint>(directFilter_));
    appliedDry_ = directGain;
  }
  for (size_t i = 0; i < sends_.size(); ++i) {
    Send& send = sends_[i];
    if (!send.attached) continue;
    const float gain = send.gain * scale;
    // The filter gain depends on top as well, so a send can need an update when only another
    // path's level changed.
    if (gain == send.applied) continue;
    SetFilterGain(send.filter, gain);
    alSource3i(source_, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(send.slot), static_cast<ALint>(i),
               static_cast<ALint>(send.filter));
    send.applied = gain;
  }
}

}  // namespace soundengine
