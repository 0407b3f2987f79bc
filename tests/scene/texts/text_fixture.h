// A game with a bitmap font, texts and characters, and fakes of what running texts call above
// them; each fake keeps a log of its calls.
#pragma once

#include "assets/fonts/fontmanager.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/game/game_xmlnames.h"
#include "data/game/text_language.h"
#include "ecs/entity_registry.h"
#include "ecs/render_components.h"
#include "scene/texts/text.h"
#include "scene/texts/text_host.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace texts {

/// What a fake character is; handed out as a TGCharacter*.
struct FakeSpeaker {
  // Has to be set before any call is logged, since the log reads the speaker's name from it.
  TQuenvalineObject* data = nullptr;
  TPoint position;
  TRect frame;
  bool busy = false;
  bool skeletal = false;
  EntityId entity = kNoEntity;
};

// The two casts only carry an address through the interface. No real character lies behind the
// pointer, so code under test may pass it on or compare it but has to ask TTextSpeakers for
// everything else.
inline FakeSpeaker* AsFake(TGCharacter* c) { return reinterpret_cast<FakeSpeaker*>(c); }
inline TGCharacter* AsCharacter(FakeSpeaker& s) { return reinterpret_cast<TGCharacter*>(&s); }
inline std::string NameOf(const TQelObjRef& o) { return o.GetName().CStr(); }

// Answers from plain fields that a test may change between two calls.
struct FakeControl : TTextGameControl {
  TSignalSlot* GetSound() override { return nullptr; }
  TQelObjRef GetCurrentSceneData() override { return scene; }
  bool GetSceneScroll(RSceneScroll& out) override {
    // The scroll is filled in even when there is no scene; only the return value says whether it
    // counts.
    out = scroll;
    return !scene.IsNull();
  }
  TGCharacter* FindCharacter(const TQelObjRef& character) override {
    auto found = characters.find(character.Get());
    // A character that was never added through Speaker() is reported as null.
    return found == characters.end() ? nullptr : found->second;
  }

  TQelObjRef scene;
  RSceneScroll scroll;
  std::map<TQuenvalineObject*, TGCharacter*> characters;
};

// Questions are answered from the speaker's current fields, so moving its frame takes effect at
// the next call. Only the three actions are logged, for example as "Bob stops talking".
struct FakeSpeakers : TTextSpeakers {
  TQelObjRef GetData(TGCharacter* c) override { return TQelObjRef(AsFake(c)->data); }
  EntityId GetEntity(TGCharacter* c) override { return AsFake(c)->entity; }
  TPoint GetPosition(TGCharacter* c) override { return AsFake(c)->position; }
  bool IsBusy(TGCharacter* c) override { return AsFake(c)->busy; }
  bool IsCurrentAnimationSkeletal(TGCharacter* c) override { return AsFake(c)->skeletal; }
  void StopWalking(TGCharacter* c) override { Log(c, "stops walking"); }
  void StartTalking(TGCharacter* c, const std::vector<TLipSyncKey>&, int32_t id) override {
    Log(c, "talks " + std::to_string(id));
  }
  void StopTalking(TGCharacter* c) override { Log(c, "stops talking"); }
  TRect GetScaledFrameRect(TGCharacter* c) override { return AsFake(c)->frame; }
  void Log(TGCharacter* c, const std::string& what) {
    calls.push_back(std::string(AsFake(c)->data->GetName().CStr()) + " " + what);
  }

  std::vector<std::string> calls;
};

/// Hooks answer as told; the render hook draws by default, so that nothing needs a GPU.
struct FakeScripts : TTextScripts {
  void CallObjectHook(const TString& hook, const TString& function, const TQelObjRef& record) override {
    calls.push_back(ToUTF8(hook) + " " + ToUTF8(function) + " " + NameOf(record));
  }
  bool CallTextHook(const TString& function, const TQelObjRef& record, TString& text) override {
    calls.push_back("TextTextHook " + ToUTF8(function) + " " + ToUTF8(record.GetString(fTextCurrentText)));
    // Null means that the hook gave no answer, while an empty string is an answer that blanks the
    // text.
    if (textResult) text = FromUTF8(textResult);
    return textResult != nullptr;
  }
  // The hook always counts as called, and placed tells whether it took over the position. It moves
  // nothing itself; a test sets the position field on the text.
  bool CallPositionHook(const TString& function, const TQelObjRef&, bool& placed) override {
    calls.push_back("TextPositionHook " + ToUTF8(function));
    placed = positionPlaced;
    return true;
  }
  // Packs the whole call into one string such as "TextRenderHook draw ab:16 at 30,40 align 2 alpha
  // 0.50", so a test compares a draw in a single check. Each line needs its width at the same
  // index.
  bool CallRenderHook(const TString& function, const TQelObjRef&, const std::vector<TString>& lines,
                      const std::vector<int>& widths, const TPoint& position, int32_t alignment, float alpha,
                      bool& handled) override {
    std::string line = "TextRenderHook " + ToUTF8(function);
    for (size_t i = 0; i < lines.size(); ++i) line += " " + ToUTF8(lines[i]) + ":" + std::to_string(widths[i]);
    // to_string() writes six decimals, so the first four characters turn 0.250000 into 0.25. This
    // holds for values from 0 up to below 10.
    line += " at " + std::to_string(position.x) + "," + std::to_string(position.y) + " align " +
            std::to_string(alignment) + " alpha " + std::to_string(alpha).substr(0, 4);
    calls.push_back(line);
    handled = renderHandled;
    return true;
  }
  void CallTextListeners(const TQelObjRef& record) override {
    // Silent unless switched on, so that other tests do not find these entries in their logs.
    if (textListeners) calls.push_back("listener page " + ToUTF8(record.GetString(fTextCurrentText)));
  }
  void CallRenderListeners(const TQelObjRef&, const std::vector<TString>&, const std::vector<int>&, TPoint& position,
                           int32_t, float, bool& handled) override {
    // Returning here leaves position and handled as the caller set them.
    if (!renderListener) return;
    calls.push_back("listener render");
    // The shift shows whether later steps use the listener's position: a text at 120 then reaches
    // the render hook at 1120.
    position.x += 1000;
    handled = false;
  }

  const char* textResult = nullptr;
  bool positionPlaced = false;
  bool renderHandled = true;
  bool textListeners = false;
  bool renderListener = false;
  std::vector<std::string> calls;
};

/// The game and the fakes, installed for its lifetime. Its font has the letters a to z, each 8
/// pixels wide and 16 high, and a space 10 wide.
class TTextWorld {
protected:
  TTextWorld() {
    RegisterGameXMLNames();
    db.NewGame();
    game = db.GetGameObjectRef();
    // The language has to exist before Text() is called, because each text record is tagged with
    // its id.
    language = Create(eLanguages, "English");
    SetCurrentTextLanguage(language);
    SetCurrentSpeechLanguage(language);
    game.SetInt(fGameTextSpeed, 100, smAlways);
    // Linked to every speaker by Speaker() and passed directly by Show().
    font = BitmapFont(-1);
    scene = Create(eScenes, "Hall");
    control.scene = scene;
    // The view is half the scene in both directions, which leaves room for scrolled cases.
    control.scroll.viewWidth = 320;
    control.scroll.viewHeight = 200;
    control.scroll.sceneWidth = 640;
    control.scroll.sceneHeight = 400;
    // The handler names are global. Resetting them at both ends keeps a name set by one test from
    // reaching the next.
    GetTextHandlerNames() = TTextHandlerNames();
  }
  ~TTextWorld() {
    // The texts end first, while the fakes and fonts they point to are still there.
    running.clear();
    GetTextHandlerNames() = TTextHandlerNames();
  }

  TQelObjRef Create(int32_t table, const char* name) {
    TQelObjRef o = db.CreateObject(table, TQelObjRef(), -1, false);
    o.SetName(name);
    return o;
  }
  /// Breaks lines at lineWidth; -1 only at line feeds.
  TQelObjRef BitmapFont(int32_t lineWidth) {
    TQelObjRef f = Create(eFonts, "letters");
    std::vector<TRect> rects;
    // Letter i lies at x = i * 8, so c starts at 16. The font gets no sprite, so it can measure
    // text but has no picture to draw from.
    for (int i = 0; i < 26; ++i) rects.emplace_back(i * 8, 0, 8, 16);
    f.SetRectList(fFontLetters, rects, smChangedSilent);
    f.SetString(fFontAlphabet, L"abcdefghijklmnopqrstuvwxyz", smChangedSilent);
    f.SetInt(fFontSpaceWidth, 10, smChangedSilent);
    f.SetInt(fFontLetterSpacing, 0, smChangedSilent);
    f.SetInt(fVerticalLetterSpacing, 0, smChangedSilent);
    // A negative width also switches automatic breaking off, so only breaks written in the text
    // split lines.
    f.SetBool(fFontAutoLineBreak, lineWidth >= 0, smChangedSilent);
    f.SetInt(fFontLineWidth, lineWidth, smChangedSilent);
    return f;
  }
  // The words may hold markup such as <br/> or <p>, which the text reads when it runs.
  TQelObjRef Text(const std::string& words) {
    TQelObjRef text = Create(eTexts, ("text " + words).c_str());
    std::vector<TTextRecord> records(1);
    records[0].text = TCharString(words.c_str());
    // The single record carries the id of the current language, which is how the text finds its
    // words.
    records[0].language = language.GetKey().objectId;
    text.SetRecordList(fTextTextLanguages, records, smAlways);
    return text;
  }
  /// A character standing on the hall with the fixture's font.
  FakeSpeaker& Speaker(const char* name, TPoint position, TRect frame) {
    // Speakers are held by pointer so that the returned reference stays valid when the vector
    // grows. Tests keep it and change the speaker later.
    speakerStore.push_back(std::make_unique<FakeSpeaker>());
    FakeSpeaker& s = *speakerStore.back();
    s.data = Create(eCharacters, name).Get();
    s.data->SetLink(fCharacterFont, font.GetKey(), false);
    s.data->SetLink(fCharacterScene, scene.GetKey(), false);
    s.position = position;
    s.frame = frame;
    // Without this entry FindCharacter() would not know the speaker.
    control.characters[s.data] = AsCharacter(s);
    return s;
  }
  // Starts a speaker's text with alignment 0 and no font of its own, so the font comes from the
  // character's link. The reference is good until running is cleared.
  TGText& Say(FakeSpeaker& speaker, const std::string& words, bool background = false) {
    running.push_back(std::make_unique<THText>(context, Create(eActiveTexts, "record"), Text(words),
                                               AsCharacter(speaker), TQelObjRef(), 0, TQelObjRef(), TPoint(),
                                               background, false));
    return *running.back();
  }
  // Starts a text without a speaker: font and position are given and the alignment is 2.
  TGText& Show(const std::string& words, TPoint position, const TQelObjRef& owner = TQelObjRef()) {
    running.push_back(std::make_unique<THText>(context, Create(eActiveTexts, "record"), Text(words), nullptr, owner,
                                               2, font, position, false, false));
    return *running.back();
  }
  static std::vector<std::string> Utf8(const std::vector<TString>& lines) {
    std::vector<std::string> out;
    for (const TString& line : lines) out.push_back(ToUTF8(line));
    return out;
  }

  TQuenvalineGame db;
  TQelObjRef game, language, font, scene;
  std::unique_ptr<TFontManager> fonts = std::make_unique<TFontManager>();
  FakeControl control;
  FakeSpeakers speakers;
  FakeScripts scripts;
  // Holds plain pointers to the members above, so they have to be declared first. The font manager
  // in particular must exist before get() is called.
  TTextContext context{GetRegistry(), &control, &speakers, &scripts, fonts.get()};
  std::vector<std::unique_ptr<FakeSpeaker>> speakerStore;
  // Declared last and so destroyed first, before anything the texts refer to.
  std::vector<std::unique_ptr<TGText>> running;
};

class TextFixture : public ::testing::Test, protected TTextWorld {};

}  // namespace texts
