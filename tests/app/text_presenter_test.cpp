// The texts on screen: the current text, the characters' background texts and the object
// texts, how they replace each other, end, are skipped and drawn.
#include "actions/running_actions.h"
#include "app/cursor_control.h"
#include "app/frame_client.h"
#include "assets/fonts/fontmanager.h"
#include "data/game/action_commands.h"
#include "data/game/text_language.h"
#include "ecs/entity_registry.h"
#include "ecs/logic_components.h"
#include "ecs/render_components.h"
#include "scene/interface.h"
#include "scene/characters/character.h"
#include "scene/entity_owner.h"
#include "scene/objects/object.h"
#include "scene/scene.h"
#include "scene/texts/text.h"
#include "scene/texts/text_host.h"
#include "tests/app/game_fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// A null reference becomes "none", so tests can compare names without checking for null first.
std::string NameOf(const TQelObjRef& object) { return object.IsNull() ? "none" : object.GetName().CStr(); }

// What the running texts ask above them, answered from the game control; hooks and draws are
// recorded, and the render hook draws every text so that nothing needs a GPU.
class TextServices : public TTextGameControl, public TTextSpeakers, public TTextScripts {
public:
  // The handler names are global, so they are first set back to their defaults and then given just
  // the two handlers the tests record. The names are set before the services are installed in the
  // text context.
  explicit TextServices(TGameControl& control) : control_(control) {
    GetTextHandlerNames() = TTextHandlerNames();
    GetTextHandlerNames().stopped = L"onStop";
    GetTextHandlerNames().render = L"onDraw";
    SetTextServices(this);
  }
  // The context holds plain pointers to this object and to its fonts, so they are taken out before
  // the object goes, and the global handler names return to their defaults for the next test.
  ~TextServices() {
    SetTextServices(nullptr);
    GetTextHandlerNames() = TTextHandlerNames();
  }

  // Null clears all four pointers, the fonts included, since these are a member of the services
  // and end with them.
  void SetTextServices(TextServices* services) {
    TTextContext& context = control_.GetTextContext();
    context.control = services;
    context.speakers = services;
    context.scripts = services;
    context.fonts = services ? &services->fonts_ : nullptr;
  }

  TSignalSlot* GetSound() override { return nullptr; }
  TQelObjRef GetCurrentSceneData() override { return control_.GetCurrentSceneData(); }
  bool GetSceneScroll(RSceneScroll&) override { return false; }
  TGCharacter* FindCharacter(const TQelObjRef& character) override { return control_.FindRunningCharacter(character); }

  TQelObjRef GetData(TGCharacter* speaker) override { return *speaker; }
  EntityId GetEntity(TGCharacter* speaker) override { return speaker->GetEntity(); }
  // The place is the same for each character, so no test depends on where the scene puts them.
  TPoint GetPosition(TGCharacter*) override { return TPoint(100, 200); }
  bool IsBusy(TGCharacter*) override { return false; }
  bool IsCurrentAnimationSkeletal(TGCharacter*) override { return false; }
  void StopWalking(TGCharacter*) override {}
  void StartTalking(TGCharacter*, const std::vector<TLipSyncKey>&, int32_t) override {}
  void StopTalking(TGCharacter*) override {}
  TRect GetScaledFrameRect(TGCharacter*) override { return TRect(80, 100, 40, 100); }

  // Records the hook and the name of the text, as in "TextStoppedHook hi". The second argument is
  // left out of the record.
  void CallObjectHook(const TString& hook, const TString&, const TQelObjRef& record) override {
    calls.push_back(ToUTF8(hook) + " " + NameOf(record));
  }
  bool CallTextHook(const TString&, const TQelObjRef&, TString&) override { return false; }
  bool CallPositionHook(const TString&, const TQelObjRef&, bool&) override { return false; }
  // Draws go into the same list as the hooks under the word "draw", so their order can be checked.
  // Setting handled reports the text as drawn.
  bool CallRenderHook(const TString&, const TQelObjRef& record, const std::vector<TString>&, const std::vector<int>&,
                      const TPoint&, int32_t, float, bool& handled) override {
    calls.push_back("draw " + NameOf(record));
    handled = true;
    return true;
  }
  void CallTextListeners(const TQelObjRef&) override {}
  void CallRenderListeners(const TQelObjRef&, const std::vector<TString>&, const std::vector<int>&, TPoint&, int32_t,
                           float, bool&) override {}

  std::vector<std::string> calls;

private:
  TGameControl& control_;
  TFontManager fonts_;
};

/// The fixture game with English texts, loaded, its hall shown; hooks and draws are recorded.
class GameTexts : public GameLoadingFixture {
protected:
  // The language and the texts are made in the fixture's game, which is then saved and loaded into
  // the control. They must all exist before Save, and whatever the tests touch afterwards has to
  // come from the loaded game, not from the fixture.
  GameTexts() {
    const TQelObjRef english = fixture.Create(eLanguages, TQelObjRef(), -1, "English");
    fixture.game.SetLink(fGameStandardLanguage, english, false);
    fixture.game.SetInt(fGameTextSpeed, 100, smAlways);
    // Each text is named after its own words, so Text("ab<p>cd") finds the text that says just
    // that. The <p> splits it into two pages, "ab" and "cd".
    for (const char* words : {"hi", "bye", "ab<p>cd", "wait<p>"}) {
      TQelObjRef text = fixture.Create(eTexts, TQelObjRef(), -1, words);
      std::vector<TTextRecord> records(1);
      records[0].text = TCharString(words);
      // The record is tied to its language by the object id, and English is also the game's
      // standard language, set above.
      records[0].language = english.GetKey().objectId;
      text.SetRecordList(fTextTextLanguages, records, smAlways);
    }
    // ASSERT macros cannot be used in a constructor, so a failed load is reported here but does
    // not stop the lines below.
    EXPECT_TRUE(Load(Save(fixture))) << log.Bytes();
    game = control.GetGame().GetGameObjectRef();
    // The roster owns the characters and these are plain pointers into it. Both rely on the order
    // of the roster: the first is the hero, the second the sidekick.
    hero = control.GetRoster().GetAll()[0].get();
    sidekick = control.GetRoster().GetAll()[1].get();
    control.GetSceneControl()->SetCurrentSceneData(Find(eScenes, "hall"));
  }
  // Actions and texts are cleared while the services are still installed, as members are destroyed
  // only after this body. Removing a text calls the stop hook, which still needs them.
  ~GameTexts() override {
    control.GetSession().actions.ClearActions();
    control.GetTexts().RemoveAllTexts();
  }

  // A name that is not found is not reported here, so the spelling and the table must match what
  // the fixture game contains.
  TQelObjRef Find(int32_t table, const char* name) {
    TQelObjRef found;
    control.GetGame().GetObjectByName(FromUTF8(name), table, found);
    return found;
  }
  TQelObjRef Text(const char* words) { return Find(eTexts, words); }
  // Gives the name of the text being shown, not of the record of its showing, and "none" when
  // there is no current text.
  std::string Current() {
    return control.GetTexts().GetCurrentText() ? NameOf(control.GetTexts().GetCurrentText()->GetTextObject()) : "none";
  }
  Strings Backgrounds() {
    Strings names;
    for (const TCharacterText& entry : control.GetTexts().GetCharacterTexts()) names.push_back(NameOf(entry.text->GetTextObject()));
    return names;
  }
  // Takes the recorded calls and leaves the list empty, so each check sees only what happened
  // since the last one. A call whose result is ignored just discards what the preparation
  // recorded.
  Strings Hooks() {
    Strings taken;
    taken.swap(services.calls);
    return taken;
  }

  TFixtureGame fixture;
  // The control belongs to the base class, so it exists before the services that refer to it and
  // outlives them.
  TextServices services{control};
  TQelObjRef game;
  THCharacter* hero = nullptr;
  THCharacter* sidekick = nullptr;
};

TEST_F(GameTexts, ACharacterGetsOneBackgroundTextAndACurrentTextEndsIt) {
  control.GetTexts().ShowBackgroundText(Text("hi"), hero, 0, TQelObjRef(), TPoint());
  // The hero already has "hi", so this second text is dropped and does not replace the first. The
  // sidekick can still get "bye", which leaves the list at hi, bye.
  control.GetTexts().ShowBackgroundText(Text("bye"), hero, 0, TQelObjRef(), TPoint());
  control.GetTexts().ShowBackgroundText(Text("bye"), sidekick, 0, TQelObjRef(), TPoint());
  EXPECT_EQ(Backgrounds(), (Strings{"hi", "bye"})) << "one each";
  EXPECT_TRUE(control.IsCharacterTalking(*hero));
  EXPECT_TRUE(control.IsTextIdle()) << "background texts hold nothing up";
  Hooks();

  control.ShowCharacterText(Text("ab<p>cd"), *hero, 0, TQelObjRef(), TPoint());
  EXPECT_EQ(Hooks(), (Strings{"TextStoppedHook hi"})) << "the hero's background text was reset";
  EXPECT_EQ(Backgrounds(), (Strings{"bye"}));
  EXPECT_EQ(Current(), "ab<p>cd");
  // The game links to the record of the running text, not to the text object that was passed in.
  EXPECT_EQ(game.GetLink(fGameCurrentText), *control.GetTexts().GetCurrentText());
  EXPECT_EQ(control.GetTexts().GetCurrentText()->GetCharacter(), hero);
  EXPECT_TRUE(control.GetTexts().IsCurrentText(Text("ab<p>cd")));
  EXPECT_FALSE(control.GetTexts().IsCurrentText(Text("bye")));
  EXPECT_FALSE(control.IsTextIdle());

  control.GetTexts().ShowBackgroundText(Text("bye"), hero, 0, TQelObjRef(), TPoint());
  EXPECT_EQ(Backgrounds(), (Strings{"bye"})) << "the hero is talking";
  // This ends two texts at once: the hero's current one, since there is a single current text, and
  // the sidekick's own background text, since he now speaks the current one.
  control.ShowCharacterText(Text("hi"), *sidekick, 0, TQelObjRef(), TPoint());
  EXPECT_EQ(Current(), "hi") << "a new current text replaces the old one";
  EXPECT_TRUE(Backgrounds().empty());
  EXPECT_FALSE(control.IsCharacterTalking(*hero));
  EXPECT_TRUE(control.IsCharacterTalking(*sidekick));
}

TEST_F(GameTexts, TheCurrentTextMovesOnBySkipsAndEndsByTime) {
  // A null character makes a text without a speaker, and it shows at the position passed in.
  control.ShowCharacterText(Text("ab<p>cd"), TQelObjRef(), 0, TQelObjRef(), TPoint(10, 20));
  ASSERT_NE(control.GetTexts().GetCurrentText(), nullptr);
  EXPECT_EQ(control.GetTexts().GetCurrentText()->GetPoint(fTextPosition), TPoint(10, 20));
  // The first skip turns from page "ab" to page "cd". The second finds no page left, so it ends
  // the text and clears the game's link to it.
  control.SkipCurrentText();
  EXPECT_EQ(ToUTF8(control.GetTexts().GetCurrentText()->GetString(fTextCurrentText)), "cd");
  control.SkipCurrentText();
  EXPECT_EQ(Current(), "none");
  EXPECT_TRUE(game.GetLink(fGameCurrentText).IsNull());
  EXPECT_TRUE(control.IsTextIdle());

  control.ShowCharacterText(Text("hi"), *hero, 0, TQelObjRef(), TPoint());
  // A step of 100 leaves "hi" on screen, and a step of 100000 is far beyond its duration, so time
  // alone ends it without a skip.
  control.GetTexts().UpdateTexts(100);
  EXPECT_EQ(Current(), "hi");
  control.GetTexts().UpdateTexts(100000);
  EXPECT_EQ(Current(), "none");
  EXPECT_TRUE(game.GetLink(fGameCurrentText).IsNull());
}

TEST_F(GameTexts, AHiddenCursorStopsSkippingUnlessTheGameAlwaysAllowsIt) {
  struct Case {
    bool hidden, allowed, skipped;
  };
  // Only a hidden cursor without the permission blocks the skip. The fourth combination, a visible
  // cursor with the permission, is not listed.
  for (const Case c : {Case{false, false, true}, Case{true, false, false}, Case{true, true, true}}) {
    game.SetBool(fGameHideCursor, c.hidden, smAlways);
    game.SetBool(fGameAlwaysAllowSkipText, c.allowed, smAlways);
    // Showing the text anew starts it at "ab" again, so a case does not inherit the page the one
    // before it reached.
    control.ShowCharacterText(Text("ab<p>cd"), *hero, 0, TQelObjRef(), TPoint());
    control.SkipCurrentText();
    EXPECT_EQ(ToUTF8(control.GetTexts().GetCurrentText()->GetString(fTextCurrentText)), c.skipped ? "cd" : "ab")
        << c.hidden << c.allowed;
  }
}

TEST_F(GameTexts, AClickSkipsTheTextOnlyWhileTheGameTakesNoInput) {
  control.GetCursorControl().interaction = false;
  // Pressing the left button, releasing the right one and turning the wheel leave the first page
  // up. Skipping takes the release of the left button or a double click, as the second loop shows.
  for (const int kind : {eEvtMouseLeftButtonDown, eEvtMouseRightButtonUp, eEvtMouseWheelUp}) {
    control.ShowCharacterText(Text("ab<p>cd"), *hero, 0, TQelObjRef(), TPoint());
    control.OnMouseButton(TPoint(5, 5), kind);
    EXPECT_EQ(ToUTF8(control.GetTexts().GetCurrentText()->GetString(fTextCurrentText)), "ab") << kind;
  }
  for (const int kind : {eEvtMouseLeftButtonUp, eEvtMouseLeftButtonDoubleClick}) {
    control.ShowCharacterText(Text("ab<p>cd"), *hero, 0, TQelObjRef(), TPoint());
    control.OnMouseButton(TPoint(5, 5), kind);
    EXPECT_EQ(ToUTF8(control.GetTexts().GetCurrentText()->GetString(fTextCurrentText)), "cd") << kind;
  }
  control.GetCursorControl().interaction = true;
}

TEST_F(GameTexts, AnOpenDialogHoldsTheGameUp) {
  EXPECT_TRUE(control.IsTextIdle());
  // No text is shown in this test, so the change in IsTextIdle comes from the open dialog alone.
  const TQelObjRef dialog = control.GetGame().CreateObject(eDialogs, TQelObjRef(), -1, false);
  control.OpenDialog(dialog);
  EXPECT_FALSE(control.IsTextIdle());
  control.CloseDialog();
  EXPECT_TRUE(control.IsTextIdle());
}

TEST_F(GameTexts, DrawingPrunesEndedBackgroundTextsAndTellsWhetherACurrentTextShows) {
  control.GetTexts().ShowBackgroundText(Text("hi"), hero, 0, TQelObjRef(), TPoint());
  control.GetTexts().ShowBackgroundText(Text("bye"), sidekick, 0, TQelObjRef(), TPoint());
  // Resetting the text directly ends it but leaves its entry in the list, and the hero counts as
  // talking for as long as the entry is there.
  control.GetTexts().GetCharacterTexts()[0].text->Reset();
  Hooks();
  EXPECT_TRUE(control.IsCharacterTalking(*hero)) << "until the next draw prunes the ended text";
  // The result speaks for the current text only: "bye" is drawn as a background text and the call
  // still returns false.
  EXPECT_FALSE(control.DrawTexts()) << "no current text";
  EXPECT_EQ(Hooks(), (Strings{"draw bye"}));
  EXPECT_EQ(Backgrounds(), (Strings{"bye"}));
  EXPECT_FALSE(control.IsCharacterTalking(*hero));

  control.ShowCharacterText(Text("hi"), TQelObjRef(), 0, TQelObjRef(), TPoint(50, 60));
  EXPECT_TRUE(control.DrawTexts());
  // Background texts are drawn before the current text.
  EXPECT_EQ(Hooks(), (Strings{"draw bye", "draw hi"}));
}

TEST_F(GameTexts, StoppingATextEndsItWhereverItShows) {
  control.GetTexts().ShowBackgroundText(Text("hi"), hero, 0, TQelObjRef(), TPoint());
  control.ShowCharacterText(Text("bye"), *sidekick, 0, TQelObjRef(), TPoint());
  // StopText is given the text object, not a speaker, and finds its showing among the background
  // texts here and as the current text below. Stopping one leaves the other running.
  control.GetTexts().StopText(Text("hi"));
  EXPECT_TRUE(Backgrounds().empty());
  EXPECT_EQ(Current(), "bye");
  control.GetTexts().StopText(Text("bye"));
  EXPECT_EQ(Current(), "none");
  EXPECT_TRUE(game.GetLink(fGameCurrentText).IsNull());
  control.GetTexts().StopText(TQelObjRef());  // nothing left, nothing to stop
}

TEST_F(GameTexts, ObjectTextsReplaceTheirOwnersEarlierTextAndShowOnItsEntity) {
  TGInterface interface(control.GetInterfaceContext(),
                        control.GetGame().CreateObject(eInterfaces, TQelObjRef(), -1, false));
  // The list keeps a plain pointer to this local interface, so it has to be emptied before the
  // test ends.
  control.GetVisibleInterfaces().push_back(&interface);
  const TQelObjRef door = Find(eObjects, "door");
  const TQelObjRef window = Find(eObjects, "window");
  control.ShowText(Text("hi"), door, 0, TQelObjRef(), TPoint(1, 2), false);
  control.ShowText(Text("bye"), window, 0, TQelObjRef(), TPoint(3, 4), false);
  // The door's new text does not take the place of the old one in the list: "hi" is removed and
  // "ab<p>cd" goes to the end. Four calls therefore leave three texts, in the order window, door,
  // interface, and the door's is at index 1.
  control.ShowText(Text("ab<p>cd"), door, 2, TQelObjRef(), TPoint(5, 6), true);
  control.ShowText(Text("wait<p>"), interface, 0, TQelObjRef(), TPoint(), false);
  // The lines below index into the list, so a wrong size has to stop the test here.
  ASSERT_EQ(control.GetTexts().GetObjectTexts().size(), 3u);
  const TGText& onDoor = *control.GetTexts().GetObjectTexts()[1];
  EXPECT_EQ(NameOf(onDoor.GetTextObject()), "ab<p>cd");
  EXPECT_EQ(onDoor.GetLink(fTextOwner), door);
  EXPECT_EQ(onDoor.GetInt(fTextAlignment), 2);
  EXPECT_TRUE(onDoor.IsScaled());
  EXPECT_EQ(onDoor.GetEntity(), -1) << "the door has no entity here";

  // Both references point to texts owned by the list and must not be used once RemoveObjectText
  // has deleted them.
  const TGText& onInterface = *control.GetTexts().GetObjectTexts()[2];
  const EntityId entity = interface.GetEntity();
  ASSERT_NE(GetRegistry().Get<RText>(entity), nullptr);
  // The component stores the address of the text itself, which is why removing the text also has
  // to clear the component.
  EXPECT_EQ(GetRegistry().Get<RText>(entity)->text, &onInterface);
  EXPECT_TRUE(GetRegistry().Has<ERenderable>(entity));
  EXPECT_EQ(onInterface.GetEntity(), static_cast<int32_t>(entity));
  EXPECT_TRUE(control.IsTextIdle()) << "object texts hold nothing up";

  control.RemoveObjectText(interface);
  EXPECT_EQ(GetRegistry().Get<RText>(entity), nullptr) << "the entity lets go of the deleted text";
  // With the interface's and the door's texts gone, the window's is the only one left.
  control.RemoveObjectText(door);
  ASSERT_EQ(control.GetTexts().GetObjectTexts().size(), 1u);
  EXPECT_EQ(NameOf(control.GetTexts().GetObjectTexts()[0]->GetTextObject()), "bye");
  control.GetVisibleInterfaces().clear();
}

TEST_F(GameTexts, RemovingAllTextsResetsTheListedOnesAndDropsTheCurrentOne) {
  control.GetTexts().ShowBackgroundText(Text("hi"), hero, 0, TQelObjRef(), TPoint());
  control.ShowText(Text("bye"), Find(eObjects, "door"), 0, TQelObjRef(), TPoint(), false);
  control.ShowCharacterText(Text("ab<p>cd"), *sidekick, 0, TQelObjRef(), TPoint());
  Hooks();
  control.GetTexts().RemoveAllTexts();
  const Strings hooks = Hooks();
  // Only the first two hooks are compared, the background text before the object text. What the
  // current text may add after them is left open.
  EXPECT_EQ(Strings(hooks.begin(), hooks.begin() + 2), (Strings{"TextStoppedHook hi", "TextStoppedHook bye"}));
  EXPECT_TRUE(Backgrounds().empty());
  EXPECT_TRUE(control.GetTexts().GetObjectTexts().empty());
  EXPECT_EQ(Current(), "none");
  EXPECT_TRUE(game.GetLink(fGameCurrentText).IsNull());
  TQelObjList records;
  // Every running text has a record in this table of the game, so an empty table shows that the
  // records were deleted along with the texts.
  control.GetGame().GetTableObjects(eActiveTexts, records, false);
  EXPECT_TRUE(records.IsEmpty()) << "every record went with its text";
}

TEST_F(GameTexts, AWaitingShowTextPartGoesOnInTheStepAfterTheTextWasClickedAway) {
  const TQelObjRef action = control.GetGame().CreateObject(eActions, TQelObjRef(), -1, false);
  TQelObjRef value = control.GetGame().CreateObject(eValues, TQelObjRef(), -1, false);
  value.SetInt(fValueInt, 0, smAlways);
  // The order of the parts matters: the first shows the text and the second sets the value to 7.
  // As long as the value is 0, the action has not got past the text.
  for (const int32_t code : {acShowText, acSetValue}) {
    TQelObjRef part = control.GetGame().CreateObject(eActionParts, action, fActionActionParts, false);
    part.SetInt(fActionPartCommand, code, smAlways);
    if (code == acShowText) part.Get()->SetLink(fActionPartLink, Text("ab<p>cd").GetKey(), false);
    else part.Get()->SetLink(fActionPartLink, value.GetKey(), false), part.SetInt(fActionPartAltInt, 7, smAlways);
  }
  control.GetSession().actions.AddAction(action);
  control.GetSession().actions.RunActions(10, false);
  // A second step with the text still on screen must not reach the next part, so the value stays
  // 0.
  control.GetSession().actions.RunActions(10, false);
  EXPECT_EQ(Current(), "ab<p>cd");
  EXPECT_EQ(control.GetTexts().GetCurrentText()->GetCharacter(), hero) << "the current character speaks";
  EXPECT_EQ(value.GetInt(fValueInt), 0);
  // This only turns the page from "ab" to "cd". The text is still up, so the step that follows
  // keeps waiting.
  control.SkipCurrentText();
  control.GetSession().actions.RunActions(10, false);
  EXPECT_EQ(value.GetInt(fValueInt), 0) << "the second page holds it still";
  // The second skip ends the text but runs no action itself. The value changes only when the next
  // RunActions finds the text gone.
  control.SkipCurrentText();
  EXPECT_EQ(value.GetInt(fValueInt), 0);
  control.GetSession().actions.RunActions(10, false);
  EXPECT_EQ(value.GetInt(fValueInt), 7);
}

TEST_F(GameTexts, AStartedSceneShowsEveryTextOfItsObjectsAgain) {
  const TQelObjRef door = Find(eObjects, "door");
  const TQelObjRef window = Find(eObjects, "window");
  // The three texts are shown before the scene starts, and their order fixes the indexes used
  // below: door 0, window 1, hero 2.
  control.ShowText(Text("hi"), door, 0, TQelObjRef(), TPoint(), false);
  control.ShowText(Text("bye"), window, 0, TQelObjRef(), TPoint(), false);
  control.ShowText(Text("wait<p>"), *hero, 0, TQelObjRef(), TPoint(), false);
  TGScene& scene = *control.GetSceneControl()->GetCurrentScene();
  // The start comes first because the door and the window need their entities in the scene before
  // the texts can be attached to them.
  scene.Start();
  control.GetTexts().ReattachObjectTexts(scene);
  for (size_t i = 0; i < 2; ++i) {
    const TGText& text = *control.GetTexts().GetObjectTexts()[i];
    // The owner stored in the text leads to its entity, so each text is checked against its own
    // object and not just against any entity that has a text.
    const EntityId entity = scene.FindObjectEntity(text.GetLink(fTextOwner));
    ASSERT_NE(entity, kNoEntity) << i;
    ASSERT_NE(GetRegistry().Get<RText>(entity), nullptr) << i;
    EXPECT_EQ(GetRegistry().Get<RText>(entity)->text, &text) << i;
  }
  EXPECT_EQ(control.GetTexts().GetObjectTexts()[2]->GetEntity(), -1) << "only scene objects";
}

TEST_F(GameTexts, AMissingTextOnlyEndsWhatItWouldHaveReplaced) {
  const TQelObjRef door = Find(eObjects, "door");
  control.GetTexts().ShowBackgroundText(Text("hi"), hero, 0, TQelObjRef(), TPoint());
  // A null text adds no entry for the sidekick and does not disturb the hero's "hi".
  control.GetTexts().ShowBackgroundText(TQelObjRef(), sidekick, 0, TQelObjRef(), TPoint());
  EXPECT_EQ(Backgrounds(), (Strings{"hi"}));
  control.ShowText(Text("bye"), door, 0, TQelObjRef(), TPoint(), false);
  control.ShowCharacterText(Text("ab<p>cd"), *sidekick, 0, TQelObjRef(), TPoint());

  // The null text still does the clearing of a real one: it ends the hero's background text "hi"
  // and the sidekick's current text, and puts nothing in their place.
  control.ShowCharacterText(TQelObjRef(), *hero, 0, TQelObjRef(), TPoint());
  EXPECT_TRUE(Backgrounds().empty());
  EXPECT_EQ(Current(), "none");
  EXPECT_TRUE(game.GetLink(fGameCurrentText).IsNull());
  // In the same way the door loses its "bye" and gets no new text.
  control.ShowText(TQelObjRef(), door, 0, TQelObjRef(), TPoint(), false);
  EXPECT_TRUE(control.GetTexts().GetObjectTexts().empty());
  EXPECT_TRUE(control.IsTextIdle());
}

TEST_F(GameTexts, AnObjectBeingBuiltShowsItsOwnText) {
  const TQelObjRef door = Find(eObjects, "door");
  TObject building(control.GetComponentContext(), door);
  TObject other(control.GetComponentContext(), Find(eObjects, "window"));
  {
    // While the guard lives, a text for the door goes to the entity of the object being built. The
    // window's object exists too but is not the guarded one, so its text gets no entity and stays
    // at -1.
    TObjectUnderConstruction guard(&building);
    control.ShowText(Text("hi"), door, 0, TQelObjRef(), TPoint(), false);
    control.ShowText(Text("bye"), Find(eObjects, "window"), 0, TQelObjRef(), TPoint(), false);
  }
  ASSERT_EQ(control.GetTexts().GetObjectTexts().size(), 2u);
  EXPECT_EQ(control.GetTexts().GetObjectTexts()[0]->GetEntity(), static_cast<int32_t>(building.GetEntity()));
  EXPECT_EQ(control.GetTexts().GetObjectTexts()[1]->GetEntity(), -1) << "another object's text waits for its entity";
  // The texts are removed while the object still exists, which lets the test see that its entity
  // no longer points to a deleted text.
  control.GetTexts().RemoveAllTexts();
  EXPECT_EQ(GetRegistry().Get<RText>(building.GetEntity()), nullptr);
}

}  // namespace
