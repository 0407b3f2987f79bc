// The sound back end on OpenAL Soft's null device, with tones made by sox and a game whose
// audio buses the cases build.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "base/clock.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "sound/backend/busvoices.h"
#include "sound/backend/soundffmpeg.h"
#include "sound/engine/audioeffect.h"
#include "sound/engine/audiofilecache.h"
#include "tests/sound/sound_fixture.h"
#include "tests/support/support.h"

namespace backendtest {

class Backend : public testing::Test {
protected:
  /// The device opens once per process; a binary that wants another sets its own first.
  static void SetUpTestSuite() { setenv("ALSOFT_DRIVERS", "null", 0); }

  Backend() { db.NewGame(); }
  ~Backend() override {
    sound.reset();
    DeleteAllBusVoices();
    soundengine::ClearEffectMixers();
    soundengine::AudioFileCache::Get().Clear();
  }

  TSoundFFMPEG& Sound() {
    if (!sound) sound = std::make_unique<TSoundFFMPEG>();
    return *sound;
  }

  /// A mono sine of 440 Hz at half of full scale, made by sox.
  std::string Tone(const std::string& name, double seconds) {
    soundtest::MakeFixture(dir, name, "sox -n -r 44100 -c 1 -b 16 {out} synth " + std::to_string(seconds) +
                                          " sine 440 vol 0.5");
    return dir.File(name);
  }

  /// An audio bus object of the given type linked where the field says.
  TQelObjRef Bus(const TQelObjRef& parent, int32_t field, const char* name, int type, const char* settings = "") {
    TQelObjRef object = db.CreateObject(eAudioBusses, parent, field, false);
    object.SetName(TCharString(name));
    object.SetInt(fAudioBusType, type, smAlways);
    if (*settings) object.SetStringRaw(fAudioBusSettings, settings, smAlways);
    return object;
  }
  TQelObjRef Mixer(const TQelObjRef& parent, const char* name) {
    const bool top = parent == db.GetGameObjectRef();
    return Bus(parent, top ? fGameAudioMixLinks : fAudioBusLinks, name, 1);
  }

  /// The item of a sound id, or null.
  TFFMPEGSoundItem* Item(int id) {
    for (const std::unique_ptr<TSoundItem>& item : Sound().GetLoadedSounds())
      if (item->id == id) return static_cast<TFFMPEGSoundItem*>(item.get());
    return nullptr;
  }

  TQuenvalineGame db;
  testsupport::TempDir dir;
  std::unique_ptr<TSoundFFMPEG> sound;
};

}  // namespace backendtest
