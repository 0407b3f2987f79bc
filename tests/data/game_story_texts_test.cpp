// The game's texts in story order, over a game whose dialogs lead back to each other and whose
// action calls itself.
#include "data/game/game_story_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"

namespace {

// Reduces a list to object names in list order, so that a failed comparison prints readable names.
// Duplicates are kept, which the shared text test depends on.
std::vector<std::string> Names(const TQelObjList& list) {
  std::vector<std::string> names;
  for (const TQuenvalineObject* o : list) names.push_back(o->GetName().CStr());
  return names;
}

class StoryTexts : public ::testing::Test {
protected:
  // Creates an object in the given table, as a child of parent in its list or link field. A null
  // parent with field -1 makes an object that hangs on nothing.
  TQuenvalineObject* New(int32_t table, TQuenvalineObject* parent, int32_t field, const char* name) {
    TQuenvalineObject* o = db.CreateObject(table, TQelObjRef(parent), field, false).Get();
    o->SetName(name);
    return o;
  }
  // Names and fills a text that already exists. It is used on the texts that objects, characters,
  // buttons and dialog parts already link once created, so text must not be null.
  static void Say(TQuenvalineObject* text, const char* name, const char* words) {
    text->SetName(name);
    text->SetRecordList(fTextTextLanguages, {{TCharString(words), TCharString(), 0}}, smChangedSilent);
  }
  // A free text that nothing links yet. Passing "" as words gives one that exists but is empty.
  TQuenvalineObject* Text(const char* name, const char* words = "words") {
    TQuenvalineObject* text = New(eTexts, nullptr, -1, name);
    Say(text, name, words);
    return text;
  }
  // An action part that links target.
  void Part(TQuenvalineObject* action, TQuenvalineObject* target) {
    New(eActionParts, action, fActionActionParts, "part")->SetLink(fActionPartLink, target->GetKey(), false);
  }
  // The action and its only text share one name, so an entry such as "enter" in an expected list
  // shows that the action of that name was walked.
  TQuenvalineObject* Action(TQuenvalineObject* holder, int32_t field, const char* text) {
    TQuenvalineObject* action = New(eActions, holder, field, text);
    Part(action, Text(text));
    return action;
  }
  // A dialog part whose three texts are named after it.
  TQuenvalineObject* DialogPart(TQuenvalineObject* dialog, const std::string& name) {
    // The three texts come with the part and are only filled here. Alt and answer stay empty on
    // purpose: they are still expected in the lists, unlike an empty object name.
    TQuenvalineObject* part = New(eDialogParts, dialog, fDialogDialogParts, name.c_str());
    Say(part->GetLink(fDialogPartText), (name + " text").c_str(), "hello");
    Say(part->GetLink(fDialogPartAltText), (name + " alt").c_str(), "");
    Say(part->GetLink(fDialogPartAnswerText), (name + " answer").c_str(), "");
    return part;
  }

  TQuenvalineGame db;
};

// Objects are created out of name order throughout, so a walk in creation order would give a
// different list from the expected one.
TEST_F(StoryTexts, EveryReachedTextOnceInStoryOrder) {
  TQuenvalineObject* game = db.GetGameObject();
  // "B scene" is created before "A scene", yet Bob's name is expected after everything from the A
  // scene, so scenes are walked by name.
  TQuenvalineObject* later = New(eScenes, game, fGameSceneLinks, "B scene");
  Say(New(eObjects, later, fSceneObjects, "Bob")->GetLink(fObjectName), "Bob name", "Bob");
  TQuenvalineObject* scene = New(eScenes, game, fGameSceneLinks, "A scene");
  TQuenvalineObject* zed = New(eObjects, scene, fSceneObjects, "Zed");
  Say(zed->GetLink(fObjectName), "Zed name", "");  // empty in every language: skipped
  TQuenvalineObject* ann = New(eObjects, scene, fSceneObjects, "Ann");
  Say(ann->GetLink(fObjectName), "Ann name", "Ann");
  TQuenvalineObject* look = Action(ann, fObjectActions, "look");
  Part(look, Text("look empty", ""));  // linked by a part: listed although empty
  // Without a guard against actions already being walked, this link would recurse without end. The
  // expected list has "look" and "look empty" once each.
  Part(look, look);                    // the action calls itself
  Action(scene, fSceneActions, "enter");
  TQuenvalineObject* area = New(eActionAreas, scene, fSceneActionAreas, "Area");
  // An area action already owns an action when it is created, so the part is hung on that linked
  // action and not on a new one.
  for (const char* text : {"area 1", "area 2"})
    Part(New(eAreaActions, area, fActionAreaActions, text)->GetLink(fAreaActionAction), Text(text));

  TQuenvalineObject* key = New(eObjects, game, fGameItems, "Key");
  Say(key->GetLink(fObjectName), "Key name", "key");
  Action(key, fObjectActions, "use");

  TQuenvalineObject* comments = New(eCommentSets, nullptr, -1, "Comments");
  // Stored as c2, c1 but expected as c1, c2: the entries of a comment set are ordered by name too.
  for (const char* text : {"c2", "c1"})
    New(eCommentSetEntries, comments, fCommentSetEntries, text)->SetLink(fCommentSetEntryText, Text(text)->GetKey(), false);

  TQuenvalineObject* hero = New(eCharacters, game, fGameCharacterLinks, "Hero");
  Say(hero->GetLink(fCharacterName), "Hero name", "Hero");
  Action(hero, fCharacterActions, "wave");
  TQuenvalineObject* second = New(eDialogs, hero, fCharacterDialogs, "D2");
  TQuenvalineObject* first = New(eDialogs, hero, fCharacterDialogs, "D1");
  TQuenvalineObject* p1 = DialogPart(first, "P1");
  p1->SetLink(fDialogPartNextDialog, second->GetKey(), false);
  // This action has no parent and is linked by P1 alone, so "reply" can enter the list only
  // through the dialog part.
  p1->SetLink(fDialogPartAction, Action(nullptr, -1, "reply")->GetKey(), false);
  // D1 leads to D2 and D2 back to D1, so the walk has to remember which dialogs it has visited in
  // order to end.
  DialogPart(second, "Q1")->SetLink(fDialogPartNextDialog, first->GetKey(), false);  // back to D1

  Action(game, fGameActions, "global");
  Action(game, fGameStartAction, "start");
  // The button, the interface and the animation frame have no parent and are linked by nothing,
  // yet their texts are expected: these objects are found through their tables.
  TQuenvalineObject* button = New(eButtons, nullptr, -1, "Btn");
  Say(button->GetLink(fButtonName), "Btn name", "OK");
  Action(button, fButtonActions, "press");
  Action(New(eInterfaces, nullptr, -1, "Panel"), fInterfaceLeaveAction, "leave");
  Action(New(eAnimationFrames, nullptr, -1, "Frame"), fAnimationFrameAction, "frame");
  // Neither an object nor an action part links this text, so it must be missing from the result
  // even though it has words.
  Text("nobody's");

  TQelObjList texts;
  ASSERT_TRUE(db.GetTextsInStoryOrder(eTexts, texts, false));
  // "reply" follows the texts of both dialogs, although P1 belongs to the first one: the texts of
  // a dialog and of those it leads to come before the texts of their actions. "Zed name" is
  // missing because it is empty.
  EXPECT_EQ(Names(texts),
            (std::vector<std::string>{"Ann name", "look", "look empty", "enter", "area 1", "area 2", "Bob name",
                                      "Key name", "use", "c1", "c2", "Hero name", "wave", "P1 text", "P1 alt",
                                      "P1 answer", "Q1 text", "Q1 alt", "Q1 answer", "reply", "global", "start",
                                      "Btn name", "press", "leave", "frame"}));

  // Walked on its own from the other end of the loop.
  TQelObjList dialog;
  // Starting at D2, the walk lists Q1, follows its link to D1 for P1, and stops when P1 leads back
  // to D2. "reply" again comes last.
  CollectDialogTexts(dialog, second);
  EXPECT_EQ(Names(dialog), (std::vector<std::string>{"Q1 text", "Q1 alt", "Q1 answer", "P1 text", "P1 alt",
                                                     "P1 answer", "reply"}));
}

TEST_F(StoryTexts, SharedTextsTwiceOtherTablesAsStoredAndTheTextsGame) {
  TQuenvalineObject* game = db.GetGameObject();
  TQuenvalineObject* shared = Text("shared");
  TQuenvalineObject* action = New(eActions, game, fGameActions, "twice");
  // Two parts of one action link the same text. Visited actions and dialogs are skipped, but texts
  // are not deduplicated, so "shared" is expected twice.
  Part(action, shared);
  Part(action, shared);
  TQelObjList texts;
  db.GetTextsInStoryOrder(eTexts, texts, false);
  EXPECT_EQ(Names(texts), (std::vector<std::string>{"shared", "shared"}));

  TQelObjList stored, told;
  // Story order applies to the text table alone. For another table the call must match
  // GetTableObjects with either value of the order flag.
  for (bool byOrder : {false, true}) {
    db.GetTableObjects(eActionParts, stored, byOrder);
    db.GetTextsInStoryOrder(eActionParts, told, byOrder);
    EXPECT_EQ(Names(told), Names(stored));
  }

  // A game named "##TEXTS" lists the texts its scene list holds, and nothing else.
  game->SetName("##TEXTS");
  // Text keys go straight into the scene list here, with a real scene between them. The scene is
  // passed over, and "shared", still linked by the game's action, is no longer listed.
  game->AddLink(fGameSceneLinks, Text("first")->GetKey(), false);
  New(eScenes, game, fGameSceneLinks, "A scene");
  game->AddLink(fGameSceneLinks, Text("second")->GetKey(), false);
  // texts still holds the two "shared" entries from the first call, so the exact match also shows
  // that a call replaces the contents of the list.
  db.GetTextsInStoryOrder(eTexts, texts, false);
  EXPECT_EQ(Names(texts), (std::vector<std::string>{"first", "second"}));
}

}  // namespace
