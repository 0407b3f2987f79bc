// The text setting, command, interface, cursor, current-object, used-item and language parts,
// in normal and skip mode.
#include <gtest/gtest.h>

#include "base/log.h"
#include "data/game/text_language.h"
#include "tests/actions/part_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using actiontest::PartFixture;
using actiontest::TPartSpec;
using Strings = std::vector<std::string>;

/// A current character with an inventory and a command interface of two classes.
class InterfaceWorld : public PartFixture {
public:
  // The scroll position 4 of Bag and the stored order Bag, Verbs are data the checks below rely
  // on: an interface that replaces Bag must take over the 4, and lists of names are compared in
  // order.
  InterfaceWorld() {
    currentCharacter = Make(eCharacters, "Hero");
    inventoryClass = Make(eInterfaceClasses, "Inventory");
    commandClass = Make(eInterfaceClasses, "Commands");
    bag = Interface("Bag", inventoryClass, 4);
    verbs = Interface("Verbs", commandClass, 0);
    // Look and Walk are made as children of Verbs, in this order. Parts that select a command
    // reach Verbs through its button, and acSetCommand with mode 2 steps through these two.
    look = Make(eButtons, "Look", verbs, fInterfaceButtons);
    walk = Make(eButtons, "Walk", verbs, fInterfaceButtons);
    // Walk is the standard command, so a case that selects Look first can tell a real return to
    // the standard from a part that did nothing.
    verbs.SetLink(fInterfaceStandardCommand, walk, false);
    TQelObjList list;
    list.PushBack(bag, false);
    list.PushBack(verbs, false);
    currentCharacter.SetLinkList(fCharacterInterfaces, list, false);
  }
  TQelObjRef Interface(const char* name, const TQelObjRef& interfaceClass, int32_t scroll) {
    TQelObjRef interface = Make(eInterfaces, name);
    interface.SetLink(fInterfaceInterfaceClass, interfaceClass, false);
    interface.SetInt(fInterfaceItemsScrollPosition, scroll, smAlways);
    // Interfaces start hidden. A case about showing needs no preparation, but one about hiding has
    // to set the flag to true first or it would prove nothing.
    interface.SetBool(fInterfaceVisible, false, smAlways);
    return interface;
  }
  /// A second interface of the inventory class, after the others.
  TQelObjRef AddPurse() {
    purse = Interface("Purse", inventoryClass, 0);
    TQelObjList list;
    // The stored links are read and the whole list is set again with Purse at the end, so Bag and
    // Verbs keep their places. Purse shares the class of Bag, which gives parts that work by class
    // two matches.
    currentCharacter.GetLinkList(fCharacterInterfaces, kStoredOrder, list);
    list.PushBack(purse, false);
    currentCharacter.SetLinkList(fCharacterInterfaces, list, false);
    return purse;
  }
  // Answers from the member running and not from the character's links, so an interface can belong
  // to the character and still not run. The member is empty until a test fills it.
  void GetRunningInterfaces(TQelObjList& interfaces) override {
    for (const TQelObjRef& interface : running) interfaces.PushBack(interface, false);
  }
  // Changes no picture. Like the other recording overrides here it adds a line to calls, so a test
  // can compare which hooks were reached, with which object and in which order.
  void SetButtonSprite(const TQelObjRef& button, bool active) override {
    Record(Name(button) + (active ? " active" : " inactive"));
  }
  void SetCursorByState(const TQelObjRef& object) override { Record("cursor " + Name(object)); }
  TQelObjRef GetHoverObject() override { return hover; }
  void SaveCurrentObject() override { Record("save current object"); }
  void RestoreSavedObject() override { Record("restore saved object"); }
  // An empty link is recorded under the name none, so a call without an item differs from no call
  // at all.
  void SetUsedItem(const TQelObjRef& item, bool picked) override {
    Record("use " + Name(item) + (picked ? " picked" : ""));
  }
  // Gives the names in stored order, so one comparison covers membership, position and duplicates.
  Strings Interfaces() const {
    TQelObjList list;
    currentCharacter.GetLinkList(fCharacterInterfaces, kStoredOrder, list);
    Strings names;
    for (TQuenvalineObject* object : list) names.push_back(Name(TQelObjRef(*object)));
    return names;
  }

  TQelObjRef inventoryClass, commandClass, bag, verbs, look, walk, purse;
  std::vector<TQelObjRef> running;
  TQelObjRef hover;
};

using Parts = std::vector<TPartSpec>;

TEST(InterfacePartTable, SameInNormalAndSkipMode) {
  // The function parts may also prepare the world, for example set links or make objects, before
  // it returns the specs. The function check then sees the same world after the run.
  struct Case {
    const char* name;
    std::function<std::vector<TPartSpec>(InterfaceWorld&)> parts;
    std::function<void(InterfaceWorld&)> check;
  };
  // In the first row 2 is stored and the 3 that follows is refused, so 2 must remain. The two
  // speed rows differ in the linked value: without it the number 70 counts, with it the value's
  // 140 wins over the 70.
  const Case cases[] = {
      {"text output 0..2 only", [](InterfaceWorld&) { return std::vector<TPartSpec>{{acSetTextOutput, 2}, {acSetTextOutput, 3}}; },
       [](InterfaceWorld& t) { EXPECT_EQ(t.game.GetInt(fGameTextOutput), 2); }},
      {"text speed from Int", [](InterfaceWorld&) { return std::vector<TPartSpec>{{acSetTextSpeed, 70}}; },
       [](InterfaceWorld& t) { EXPECT_EQ(t.game.GetInt(fGameTextSpeed), 70); }},
      {"text speed from a value", [](InterfaceWorld& t) { return std::vector<TPartSpec>{{acSetTextSpeed, 70, 0, 0, t.Value("Speed", 140)}}; },
       [](InterfaceWorld& t) { EXPECT_EQ(t.game.GetInt(fGameTextSpeed), 140); }},
      {"active command", [](InterfaceWorld& t) { return std::vector<TPartSpec>{{acSetCommand, 0, 0, 0, t.look}}; },
       [](InterfaceWorld& t) { EXPECT_EQ(t.game.GetLink(fGameActiveCommand), t.look); }},
      {"its interface back to the standard command",
       [](InterfaceWorld& t) { return std::vector<TPartSpec>{{acSetCommand, 0, 0, 0, t.look}, {acSetCommand, 1}, {acSetCommand, 7, 0, 0, t.walk}}; },
       [](InterfaceWorld& t) {
         // Mode 0 selects Look, mode 1 sets the interface back to its standard command Walk, and
         // mode 7 is no known mode. The game's own active command stays Look, so neither of the
         // last two parts may write it.
         EXPECT_EQ(t.verbs.GetLink(fInterfaceActiveCommand), t.walk);
         EXPECT_EQ(t.game.GetLink(fGameActiveCommand), t.look);
       }},
      {"saved object cleared",
       [](InterfaceWorld& t) {
         // The link is filled first, since a link that was empty from the start would pass the
         // check without the part doing anything.
         t.game.SetLink(fGameSavedObject, t.look, false);
         return std::vector<TPartSpec>{{acClearSavedobject}};
       },
       [](InterfaceWorld& t) { EXPECT_TRUE(t.game.GetLink(fGameSavedObject).IsNull()); }},
      {"language", [](InterfaceWorld& t) { return std::vector<TPartSpec>{{acChangeLanguage, 0, 0, 0, t.Make(eLanguages, "Welsh")}}; },
       [](InterfaceWorld& t) { EXPECT_EQ(t.Name(t.game.GetLink(fGameStandardLanguage)), "Welsh"); }},
      {"interface replaced, keeping the scroll position",
       [](InterfaceWorld& t) { return std::vector<TPartSpec>{{acChangeInterface, 0, 0, 0, t.Interface("Chest", t.inventoryClass, 0)}}; },
       [](InterfaceWorld& t) {
         // Chest has the class of Bag, so Bag leaves the list. The new interface does not take its
         // place at the front but goes to the end, behind Verbs.
         EXPECT_EQ(t.Interfaces(), (Strings{"Verbs", "Chest"}));
         TQelObjList list;
         t.currentCharacter.GetLinkList(fCharacterInterfaces, kStoredOrder, list);
         // Chest was made with scroll position 0, so a 4 here can only have been taken over from
         // the replaced Bag. Index 1 is the place of Chest in the new order.
         EXPECT_EQ(TQelObjRef(*list.Get(1)).GetInt(fInterfaceItemsScrollPosition), 4);
       }},
      {"interface of a new class appended",
       [](InterfaceWorld& t) { return std::vector<TPartSpec>{{acChangeInterface, 0, 0, 0, t.Interface("Map", t.Make(eInterfaceClasses, "Maps"), 2)}}; },
       [](InterfaceWorld& t) { EXPECT_EQ(t.Interfaces(), (Strings{"Bag", "Verbs", "Map"})); }},
      {"empty link keeps the classed interfaces", [](InterfaceWorld&) { return std::vector<TPartSpec>{{acChangeInterface}}; },
       [](InterfaceWorld& t) { EXPECT_EQ(t.Interfaces(), (Strings{"Bag", "Verbs"})); }},
      {"next command button, wrapping round",
       [](InterfaceWorld& t) {
         for (TQelObjRef button : {t.look, t.walk}) button.SetInt(fButtonType, 3, smAlways);
         // Stepping starts from the interface's active command Walk, the last button, while the
         // game's active command Look leads to the interface. Three steps give Look, Walk, Look,
         // so the first and the third have to wrap round.
         t.verbs.SetLink(fInterfaceActiveCommand, t.walk, false);
         t.game.SetLink(fGameActiveCommand, t.look, false);
         return Parts{{acSetCommand, 2}, {acSetCommand, 2}, {acSetCommand, 2}};
       },
       [](InterfaceWorld& t) { EXPECT_EQ(t.verbs.GetLink(fInterfaceActiveCommand), t.look); }},
      {"interface shown",
       [](InterfaceWorld& t) { return Parts{{acShowHideInterface, 0, 0, 0, t.inventoryClass}}; },
       [](InterfaceWorld& t) {
         // Mode 0 shows the interfaces whose class is the linked one. Verbs has another class and
         // must stay hidden.
         EXPECT_TRUE(t.bag.GetBool(fInterfaceVisible));
         EXPECT_FALSE(t.verbs.GetBool(fInterfaceVisible));
       }},
      {"interface hidden",
       [](InterfaceWorld& t) {
         t.verbs.SetBool(fInterfaceVisible, true, smAlways);
         return Parts{{acShowHideInterface, 1, 0, 0, t.commandClass}};
       },
       [](InterfaceWorld& t) { EXPECT_FALSE(t.verbs.GetBool(fInterfaceVisible)); }},
      {"each interface of the class toggled",
       [](InterfaceWorld& t) {
         // Purse starts visible and Bag hidden. Each has to flip its own flag, so the result is
         // Bag visible and Purse hidden; one common new state for the whole class would fail a
         // check.
         t.AddPurse().SetBool(fInterfaceVisible, true, smAlways);
         return Parts{{acShowHideInterface, 2, 0, 0, t.inventoryClass}};
       },
       [](InterfaceWorld& t) {
         EXPECT_TRUE(t.bag.GetBool(fInterfaceVisible));
         EXPECT_FALSE(t.purse.GetBool(fInterfaceVisible));
       }},
      {"other show modes change nothing",
       [](InterfaceWorld& t) {
         // The start states are chosen to expose a wrong effect: mode 3 would be noticed if it hid
         // or toggled Verbs, and mode -1 if it showed or toggled Bag.
         t.verbs.SetBool(fInterfaceVisible, true, smAlways);
         return Parts{{acShowHideInterface, 3, 0, 0, t.commandClass}, {acShowHideInterface, -1, 0, 0, t.inventoryClass}};
       },
       [](InterfaceWorld& t) {
         EXPECT_TRUE(t.verbs.GetBool(fInterfaceVisible));
         EXPECT_FALSE(t.bag.GetBool(fInterfaceVisible));
       }},
      {"running interfaces of the class fade",
       [](InterfaceWorld& t) {
         t.running = {t.bag, t.verbs, t.AddPurse()};
         // Verbs runs too but has another class. Its 100 differs from the target 40, so a fade
         // that ignored the class would be noticed.
         t.verbs.SetInt(fInterfaceDestVisibility, 100, smAlways);
         return Parts{{acFadeInterface, 40, 500, 0, t.inventoryClass}};
       },
       [](InterfaceWorld& t) {
         for (const TQelObjRef& faded : {t.bag, t.purse}) {
           // The part's first number is the target visibility and the second the time to reach it.
           // Both are just stored on the interface here; no fading is played.
           EXPECT_EQ(faded.GetInt(fInterfaceDestVisibility), 40);
           EXPECT_EQ(faded.GetInt(fInterfaceTimeToDestVisibility), 500);
         }
         EXPECT_EQ(t.verbs.GetInt(fInterfaceDestVisibility), 100);
       }},
      {"an interface that does not run does not fade",
       [](InterfaceWorld& t) {
         // Bag is linked to the character, but running is empty in this case. The part asks for
         // the running interfaces, so the target stays 100 and does not become 0.
         t.bag.SetInt(fInterfaceDestVisibility, 100, smAlways);
         return Parts{{acFadeInterface, 0, 200, 0, t.inventoryClass}};
       },
       [](InterfaceWorld& t) { EXPECT_EQ(t.bag.GetInt(fInterfaceDestVisibility), 100); }},
      {"button pictures, the active command keeping its own",
       [](InterfaceWorld& t) {
         // Walk is the active command of its interface, so asking for its inactive picture with 0
         // still gives the active one. Look follows the number. Number 2 and the part with an
         // empty link make no call, which leaves three calls for five parts.
         t.verbs.SetLink(fInterfaceActiveCommand, t.walk, false);
         return Parts{{acSetActiveSprite, 1, 0, 0, t.look}, {acSetActiveSprite, 0, 0, 0, t.look},
                      {acSetActiveSprite, 0, 0, 0, t.walk}, {acSetActiveSprite, 2, 0, 0, t.walk},
                      {acSetActiveSprite, 1}};
       },
       [](InterfaceWorld& t) { EXPECT_EQ(t.calls, (Strings{"Look active", "Look inactive", "Walk active"})); }},
      {"cursor given, else the active command's, else none",
       [](InterfaceWorld& t) {
         // Four parts give two calls. The second part has neither a linked cursor nor an active
         // command and so sets nothing; after Look is selected, the same empty part takes the
         // cursor from Look.
         const TQelObjRef arrow = t.Make(eCursors, "Arrow");
         return Parts{{acSetCursor, 0, 0, 0, arrow}, {acSetCursor}, {acSetCommand, 0, 0, 0, t.look}, {acSetCursor}};
       },
       [](InterfaceWorld& t) { EXPECT_EQ(t.calls, (Strings{"cursor Arrow", "cursor Look"})); }},
      {"a menu scene's own cursor",
       [](InterfaceWorld& t) {
         t.currentScene = t.Make(eScenes, "Menu");
         t.currentScene.SetBool(fSceneIsMenu, true, smAlways);
         t.currentScene.SetLink(fSceneCursor, t.Make(eCursors, "Hand"), false);
         // An active command is set as well, to show that in a menu scene the scene's own cursor
         // comes before that of the command.
         t.game.SetLink(fGameActiveCommand, t.look, false);
         return Parts{{acSetCursor}};
       },
       [](InterfaceWorld& t) { EXPECT_EQ(t.calls, (Strings{"cursor Hand"})); }},
      {"saved object kept and given back",
       [](InterfaceWorld&) { return Parts{{acSaveObject}, {acExecSavedobject}}; },
       [](InterfaceWorld& t) { EXPECT_EQ(t.calls, (Strings{"save current object", "restore saved object"})); }},
      {"used item picked only for 1",
       [](InterfaceWorld& t) {
         // Number 2 must count as not picked, so the test is for exactly 1 and not for any number
         // other than 0. The last part has an empty link and still makes its call, with no item.
         const TQelObjRef key = t.Make(eObjects, "Key");
         return Parts{{acSetPickupItem, 1, 0, 0, key}, {acSetPickupItem, 0, 0, 0, key}, {acSetPickupItem, 2, 0, 0, key},
                      {acSetPickupItem, 1}};
       },
       [](InterfaceWorld& t) { EXPECT_EQ(t.calls, (Strings{"use Key picked", "use Key", "use Key", "use none picked"})); }},
  };
  for (const bool skip : {false, true}) {
    for (const Case& c : cases) {
      // A new world for each case and mode, because the parts change links, flags and calls that a
      // later case would otherwise start from.
      InterfaceWorld t;
      // Puts the case name and the mode into the failure text. The expectations sit in lambdas
      // shared by both modes, so their line alone would not tell which run failed.
      SCOPED_TRACE(std::string(c.name) + (skip ? " (skip)" : ""));
      t.RunParts(c.parts(t), skip);
      c.check(t);
    }
  }
}

TEST(InterfacePartTable, IfCommand) {
  for (const bool skip : {false, true}) {
    for (const bool active : {false, true}) {
      InterfaceWorld t;
      // Look and Walk both belong to Verbs, so the condition has to compare the command itself and
      // not its interface. With Walk active the block is skipped and Result stays 0.
      t.game.SetLink(fGameActiveCommand, active ? t.look : t.walk, false);
      const TQelObjRef result = t.Value("Result", 0);
      t.RunParts({{acIfCommand, 0, 0, 0, t.look}, {acSetValue, 0, 1, 0, result}, {acEndif}}, skip);
      EXPECT_EQ(result.GetInt(fValueInt), active ? 1 : 0);
    }
  }
}

/// Runs the condition part with a part that sets Result to 1 inside its block.
bool Holds(InterfaceWorld& t, TPartSpec condition, bool skip) {
  // Result starts at 0 and is set to 1 nowhere but inside the block, so the value tells whether
  // the condition let the action in.
  const TQelObjRef result = t.Value("Result", 0);
  t.RunParts({condition, {acSetValue, 0, 1, 0, result}, {acEndif}}, skip);
  return result.GetInt(fValueInt) == 1;
}

TEST(InterfacePartTable, IfCurrentObjectByKind) {
  struct Case {
    const char* hovered;  // "", "object", "item", "character" or "button"
    bool holds[7];        // kinds 0, 1, 2, 3, 4, 7 and -1
  };
  // Read by column: kind 0 holds when something is hovered, 1 when nothing is, 2 for an object
  // that is no item, 3 for an item and 4 for a character. The kinds 7 and -1 hold in every row. A
  // button meets 0 but none of 1 to 4.
  const Case cases[] = {
      {"", {false, true, false, false, false, true, true}},
      {"object", {true, false, true, false, false, true, true}},
      {"item", {true, false, false, true, false, true, true}},
      {"character", {true, false, false, false, true, true, true}},
      {"button", {true, false, false, false, false, true, true}},
  };
  // The order must match the columns of holds, since both are indexed by k.
  const int32_t kinds[] = {0, 1, 2, 3, 4, 7, -1};
  for (const bool skip : {false, true}) {
    for (const Case& c : cases) {
      for (size_t k = 0; k < std::size(kinds); ++k) {
        InterfaceWorld t;
        const std::string hovered = c.hovered;
        if (hovered == "object" || hovered == "item") {
          t.hover = t.Make(eObjects, "Thing");
          // Objects and items come from the same table and differ in this flag alone, so kinds 2
          // and 3 have to read it.
          t.hover.SetBool(fObjectIsItem, hovered == "item", smAlways);
        } else if (hovered == "character") {
          t.hover = t.currentCharacter;
        } else if (hovered == "button") {
          t.hover = t.look;
        }
        EXPECT_EQ(Holds(t, {acIfCurrentObject, kinds[k]}, skip), c.holds[k])
            << "hovering '" << hovered << "', kind " << kinds[k] << (skip ? " (skip)" : "");
      }
    }
  }
}

TEST(InterfacePartTable, IfLanguageIsTheShownOne) {
  for (const bool skip : {false, true}) {
    InterfaceWorld t;
    const TQelObjRef welsh = t.Make(eLanguages, "Welsh");
    const TQelObjRef english = t.Make(eLanguages, "English");
    // Set through a free function and not on the world, so a new InterfaceWorld does not bring it
    // back. The test sets it anew in each mode before asking.
    SetCurrentTextLanguage(welsh);
    EXPECT_TRUE(Holds(t, {acIfLanguage, 0, 0, 0, welsh}, skip));
    EXPECT_FALSE(Holds(t, {acIfLanguage, 0, 0, 0, english}, skip));
    // An empty link matches no language, so the block is skipped.
    EXPECT_FALSE(Holds(t, {acIfLanguage}, skip));
    // The standard language is what a game starts with, not what it shows.
    t.game.SetLink(fGameStandardLanguage, english, false);
    EXPECT_FALSE(Holds(t, {acIfLanguage, 0, 0, 0, english}, skip));
  }
}

TEST(InterfacePartTable, InterfacesNotFoundAreLoggedAtTheHighestLevelOnly) {
  struct Case {
    int32_t code;
    // When true the part gets an empty link. The message then names the class 'Empty', where the
    // other rows name 'Maps'.
    bool emptyClass;
    const char* message;  // with the data id, and for the character its name and id
  };
  const Case cases[] = {
      {acShowHideInterface, false,
       "Could not find interface with class 'Maps' for action part SHOW_HIDE_INTERFACE in action 'Parts' (data id: "
       "%d). Current character is 'Hero' (id: %d).\n"},
      {acShowHideInterface, true,
       "Could not find interface with class 'Empty' for action part SHOW_HIDE_INTERFACE in action 'Parts' (data id: "
       "%d). Current character is 'Hero' (id: %d).\n"},
      {acFadeInterface, false,
       "Could not find interface with class 'Maps' for action part FADE_INTERFACE in action 'Parts' (data id: %d). \n"},
      {acFadeInterface, true,
       "Could not find interface with class 'Empty' for action part FADE_INTERFACE in action 'Parts' (data id: %d). \n"},
  };
  for (const bool skip : {false, true}) {
    for (const Case& c : cases) {
      for (const int level : {kLogInfo, kLogMax}) {
        InterfaceWorld t;
        // Running interfaces exist, but neither has the class Maps. The fade thus fails for want
        // of a match and not because there was nothing to search.
        t.running = {t.bag, t.verbs};
        testsupport::TLogCapture log;
        actiontest::ScopedLogLevel scoped(level);
        const TQelObjRef maps = t.Make(eInterfaceClasses, "Maps");
        const TQelObjRef after = t.Value("After", 0);
        // The action is added by hand and not through RunParts, because its data id is needed for
        // the expected message.
        TGAction* action = t.actions.AddAction(
            t.Action("Parts", {{c.code, 1, 0, 0, c.emptyClass ? TQelObjRef() : maps}, {acSetValue, 0, 1, 0, after}}));
        char expected[300];
        // The fade messages have one placeholder and the others two. The character's id is passed
        // in both cases; snprintf evaluates a surplus argument and ignores it.
        snprintf(expected, sizeof expected, c.message, action->data.GetKey().objectId,
                 t.currentCharacter.GetKey().objectId);
        if (skip) ExecuteActionParts(t.actions, *action, 10, true, t.record);
        else t.Frame(10);
        SCOPED_TRACE(std::string(expected) + (skip ? " (skip)" : "") + " at level " + std::to_string(level));
        // One comparison covers both levels: the message must be there at kLogMax and must be
        // absent at kLogInfo.
        EXPECT_EQ(log.Bytes().find(expected) != std::string::npos, level == kLogMax) << log.Bytes();
        // Finding no interface is no reason to stop, so the part behind it runs in the same step.
        EXPECT_EQ(after.GetInt(fValueInt), 1);
      }
    }
  }
}

TEST(InterfacePartTable, WrongObjectsChangeNothing) {
  // Links to objects of other tables: no class matches, and a value has no interface to select in.
  for (const bool skip : {false, true}) {
    InterfaceWorld t;
    t.running = {t.bag, t.verbs};
    t.bag.SetInt(fInterfaceDestVisibility, 100, smAlways);
    const TQelObjRef value = t.Value("NotAClass", 0);
    // The game's active command is now a value, which has no interface with buttons, so
    // acSetCommand with mode 2 has nowhere to step.
    t.game.SetLink(fGameActiveCommand, value, false);
    t.RunParts({{acShowHideInterface, 0, 0, 0, value}, {acFadeInterface, 10, 10, 0, value}, {acSetCommand, 2},
                {acChangeInterface, 0, 0, 0, value}},
               skip);
    // Mode 0 would have shown Bag, the fade would have stored 10 in place of 100, and the change
    // of interface would have altered the list. None of this may happen for a link to a value.
    EXPECT_FALSE(t.bag.GetBool(fInterfaceVisible));
    EXPECT_EQ(t.bag.GetInt(fInterfaceDestVisibility), 100);
    EXPECT_EQ(t.Interfaces(), (Strings{"Bag", "Verbs"}));
  }
}

}  // namespace
