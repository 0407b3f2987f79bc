/*
 * Plays frame sounds without an owner object, unlooped, through the sound interface held by
 * reference.
 */
#include "actions/animation/frame_sounds.h"

#include "data/qelobjref.h"
#include "sound/soundinterface.h"

void TFrameSoundsOnInterface::PlayFrameSound(const wxFileName& path, int32_t volumeDb, int32_t balance) {
  sounds_.Play(path, TQelObjRef(), volumeDb, balance, false, SoundCategorySound, 0, 0);
}
