// The text setting, command, interface, saved-object and language parts, in normal and skip mode.
#include <gtest/gtest.h>

#include "tests/actions/part_fixture.h"

namespace {

using actiontest::PartFixture;
using actiontest::TPartSpec;
using Strings = std::vector<std::string>;

/// A current character with an inventory and a command interface of two classes.
class InterfaceWorld : public PartFixture {
public:
  InterfaceWorld() {
    currentCharacter = Make(eCharacters, "Hero");
    inventoryClass = Make(eInterfaceClasses, "Inventory");
    commandClass = Make(eInterfaceClasses, "Commands");
    bag = Interface("Bag", inventoryClass, 4);
    verbs = Interface("Verbs", commandClass, 0);
    look = Make(eButtons, "Look", verbs, fInterfaceButtons);
    walk = Make(eButtons, "Walk", verbs, fInterfaceButtons);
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
    return interface;
  }
  Strings Interfaces() const {
    TQelObjList list;
    currentCharacter.GetLinkList(fCharacterInterfaces, kStoredOrder, list);
    Strings names;
    for (TQuenvalineObject* object : list) names.push_back(Name(TQelObjRef(*object)));
    return names;
  }

  TQelObjRef inventoryClass, commandClass, bag, verbs, look, walk;
};

TEST(InterfacePartTable, SameInNormalAndSkipMode) {
  struct Case {
    const char* name;
    std::function<std::vector<TPartSpec>(InterfaceWorld&)> parts;
    std::function<void(InterfaceWorld&)> check;
  };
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
         EXPECT_EQ(t.verbs.GetLink(fInterfaceActiveCommand), t.walk);
         EXPECT_EQ(t.game.GetLink(fGameActiveCommand), t.look);
       }},
      {"saved object cleared",
       [](InterfaceWorld& t) {
         t.game.SetLink(fGameSavedObject, t.look, false);
         return std::vector<TPartSpec>{{acClearSavedobject}};
       },
       [](InterfaceWorld& t) { EXPECT_TRUE(t.game.GetLink(fGameSavedObject).IsNull()); }},
      {"language", [](InterfaceWorld& t) { return std::vector<TPartSpec>{{acChangeLanguage, 0, 0, 0, t.Make(eLanguages, "Welsh")}}; },
       [](InterfaceWorld& t) { EXPECT_EQ(t.Name(t.game.GetLink(fGameStandardLanguage)), "Welsh"); }},
      {"interface replaced, keeping the scroll position",
       [](InterfaceWorld& t) { return std::vector<TPartSpec>{{acChangeInterface, 0, 0, 0, t.Interface("Chest", t.inventoryClass, 0)}}; },
       [](InterfaceWorld& t) {
         EXPECT_EQ(t.Interfaces(), (Strings{"Verbs", "Chest"}));
         TQelObjList list;
         t.currentCharacter.GetLinkList(fCharacterInterfaces, kStoredOrder, list);
         EXPECT_EQ(TQelObjRef(*list.Get(1)).GetInt(fInterfaceItemsScrollPosition), 4);
       }},
      {"interface of a new class appended",
       [](InterfaceWorld& t) { return std::vector<TPartSpec>{{acChangeInterface, 0, 0, 0, t.Interface("Map", t.Make(eInterfaceClasses, "Maps"), 2)}}; },
       [](InterfaceWorld& t) { EXPECT_EQ(t.Interfaces(), (Strings{"Bag", "Verbs", "Map"})); }},
      {"empty link keeps the classed interfaces", [](InterfaceWorld&) { return std::vector<TPartSpec>{{acChangeInterface}}; },
       [](InterfaceWorld& t) { EXPECT_EQ(t.Interfaces(), (Strings{"Bag", "Verbs"})); }},
  };
  for (const bool skip : {false, true}) {
    for (const Case& c : cases) {
      InterfaceWorld t;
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
      t.game.SetLink(fGameActiveCommand, active ? t.look : t.walk, false);
      const TQelObjRef result = t.Value("Result", 0);
      t.RunParts({{acIfCommand, 0, 0, 0, t.look}, {acSetValue, 0, 1, 0, result}, {acEndif}}, skip);
      EXPECT_EQ(result.GetInt(fValueInt), active ? 1 : 0);
    }
  }
}

}  // namespace
