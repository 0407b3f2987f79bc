// The describer the data upgrade asks: buses, mixers and effects written in the current form.
#include "sound/engine/busdescriber.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/game/audio_bus_describer.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/qelobjref.h"
#include "sound/engine/audioeffect.h"

namespace {

class BusDescriber : public testing::Test {
protected:
  BusDescriber() { db.NewGame(); }
  // The effect mixers are held outside the fixture, so they are cleared here lest one test's
  // mixers reach the next.
  ~BusDescriber() override { soundengine::ClearEffectMixers(); }

  // Stores the settings as raw text, with no check, so a case can hold nonsense. The object
  // belongs to db, and the reference is good for as long as db keeps it.
  TQuenvalineObject& Bus(int type, const char* settings) {
    TQelObjRef object = db.CreateObject(eAudioBusses, TQelObjRef(), -1, false);
    object.SetInt(fAudioBusType, type, smAlways);
    object.SetStringRaw(fAudioBusSettings, settings, smAlways);
    return *object.Get();
  }

  TQuenvalineGame db;
};

TEST_F(BusDescriber, WritesEachKindInTheCurrentForm) {
  TQuenvalineObject& reverb = Bus(6, "[{'type':'effect','effect':0,'settings':{'4':2}}]");
  TQuenvalineObject& mixer = Bus(1, "[{'type':'mixer','volume':-6,'send':[{'sx':0,'send':0.5}]}]");
  // The send in the mixer's text names no object; the reverb's key can reach the result only
  // through this link list.
  TQelObjList linked;
  linked.PushBack(&reverb);
  mixer.SetLinkList(fAudioBusLinkedObjects, linked, false);
  // Members left out are written with their defaults: the empty sound gains all of its members and
  // the send gains a scale of 1. Text that doesn't parse and an array without elements are both
  // refused.
  const struct {
    TQuenvalineObject* object;
    bool described;
    const char* text;
    std::vector<TObjectKey> keys;
  } cases[] = {
      {&Bus(3, ""), true, "[{'type':'sound','src':'','volume':0,'pitch':0,'hpf':0,'lpf':0,'loops':0,'looping':false}]",
       {}},
      {&mixer, true,
       "[{'type':'mixer','volume':-6,'pitch':0,'lpf':0,'hpf':0,'auto':[],'send':[{'sx':0,'send':0.5,'scale':1}]}]",
       {reverb.GetKey()}},
      {&reverb, true, "[{'type':'effect','effect':0,'settings':{'4':2}}]", {}},
      {&Bus(3, "nonsense"), false, "", {}},
      {&Bus(1, "[]"), false, "", {}},
  };
  TAudioBusDescriber& describer = EngineBusDescriber();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TCharString text;
    std::vector<TObjectKey> keys;
    EXPECT_EQ(describer.Describe(*c.object, text, keys), c.described);
    // After a refusal neither the text nor the keys are looked at.
    if (!c.described) continue;
    EXPECT_STREQ(text.CStr(), c.text);
    EXPECT_EQ(keys, c.keys);
  }
}

}  // namespace
