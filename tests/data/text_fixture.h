// A game fixture with a language, texts, values found by name and a recording sound interface.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/game/game_fields.h"
#include "data/game/game_xmlnames.h"
#include "data/signalslot.h"
#include "data/game/text_language.h"
#include "data/game/valuetags.h"
#include "tests/data/game_fixture.h"

namespace texttest {

/// Answers like the sound interface and keeps every message it was sent.
class TRecordingSound : public TSignalSlot {
public:
  void HandleSignal(const TSignalMessage& message, TSignalMessage& answer) override {
    sent.push_back(message);
    switch (message.code) {
      case kSignalIsPlaying:
        answer.code = kSignalIsPlaying;
        answer.value1 = playing.count(message.path) ? 1 : 0;
        break;
      case kSignalIsSoundOff:
        answer.code = kSignalIsSoundOff;
        answer.value1 = soundOff ? 1 : 0;
        break;
      case kSignalPlay:
        answer.code = kSignalIsPlaying;
        answer.value1 = nextId++;
        playing.insert(message.path);
        break;
      case kSignalStop: playing.erase(message.path); break;
      case kSignalIsOutputOpen:
        answer.code = kSignalIsOutputOpen;
        answer.value1 = outputOpen ? 1 : 0;
        break;
    }
  }
  std::vector<int32_t> Codes() const {
    std::vector<int32_t> codes;
    for (const TSignalMessage& m : sent) codes.push_back(m.code);
    return codes;
  }

  std::vector<TSignalMessage> sent;
  std::set<TString> playing;
  bool soundOff = false;
  bool outputOpen = true;
  int32_t nextId = 7;
};

class TextFixture : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(RegisterGameXMLNames());
    language = db.Create(eLanguages);
    SetCurrentTextLanguage(TQelObjRef(language));
    SetCurrentSpeechLanguage(TQelObjRef(language));
    db.Game()->SetInt(fGameTextSpeed, 100, smAlways);
  }

  /// A text object with one record of the fixture's language.
  TQuenvalineObject* Text(const std::string& words, const std::string& speech = "",
                          TQuenvalineObject* parent = nullptr, int32_t parentField = -1) {
    TQuenvalineObject* text = db.Create(eTexts, parent, parentField);
    std::vector<TTextRecord> records(1);
    records[0].text = TCharString(words.c_str());
    records[0].speechPath = TCharString(speech.c_str());
    records[0].language = language->GetKey().objectId;
    text->SetRecordList(fTextTextLanguages, records, smAlways);
    return text;
  }
  TQuenvalineObject* Value(const char* name, int32_t number, const char* words) {
    TQuenvalineObject* v = db.Create(eValues);
    v->SetName(name);
    v->SetInt(fValueInt, number, smAlways);
    v->SetStringRaw(fValueString, words, smAlways);
    return v;
  }
  TQuenvalineObject* Named(int32_t table, const char* name, TQuenvalineObject* parent = nullptr,
                           int32_t parentField = -1) {
    TQuenvalineObject* o = db.Create(table, parent, parentField);
    o->SetName(name);
    return o;
  }

  gametest::TGameFixture db;
  TQuenvalineObject* language = nullptr;
};

}  // namespace texttest
