// What the registration enters: names and their ids, kind classes, the classes of the type
// table that are also table classes, interfaces, run-time class tables, enums, property names
// and types, and a second registration.
#include "base/easing.h"
#include "data/game/game_fields.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/binding/binding_tables.h"
#include "script/binding/handle_natives.h"
#include "script/binding/registration_parts.h"
#include "tests/script/binding/binding_fixture.h"

#include <algorithm>

namespace {

// Checks the global tables that the engine type registration fills: library classes, basic kinds,
// enums, type names and handle tables. The registration has already run when a test body starts,
// so most tests only look up definitions and compare them with the schema and the easing table.
// The last two call RegisterEngineTypes again, once on top of the existing entries and once after
// ShutdownScriptEngine has emptied them. All tests share this process-wide state, and definitions
// found before a shutdown must not be used after it.
class Registration : public BindingFixture {
protected:
  // Null means the name is not a library class, which some tests expect, so callers assert before
  // they dereference.
  static ClassDef* Library(const std::string& name) {
    auto* found = LibraryClasses().Find(name);
    return found ? found->value : nullptr;
  }
  // Searches only the class's own properties, not those of its base, and returns null if there is
  // none. The class keeps ownership of the result.
  static const FieldDef* Property(const ClassDef& owner, const std::string& name) {
    for (const NodePtr& node : owner.properties)
      if (static_cast<const FieldDef&>(*node).name == name) return static_cast<const FieldDef*>(node.get());
    return nullptr;
  }
  // The name must exist: a missing one is reported, but the entry is dereferenced all the same.
  // Where absence is the expected result, tests ask GlobalEnums directly.
  static const EnumDef& Enum(const std::string& name) {
    auto* found = GlobalEnums().Find(name);
    EXPECT_TRUE(found) << name;
    return *found->value;
  }
};

TEST_F(Registration, EngineTypeNamesHaveTheirIdsAndNothingFailsToResolve) {
  EXPECT_EQ(InternTypeName("File"), 24);
  EXPECT_EQ(InternTypeName("AudioSource"), 79);
  // A name that fails to resolve is logged under this prefix, so no line may contain it.
  for (const std::string& line : log_.lines) EXPECT_EQ(line.find("Engine type registration: "), std::string::npos) << line;
}

// Each kind is looked up both ways: by name among the library classes, where it must be missing,
// and by kind number, where the class found must carry that name.
TEST_F(Registration, BasicKindsLiveOnlyInTheKindTable) {
  const std::pair<const char*, int32_t> kinds[] = {
      {"string", kStringKind}, {"char", kCharKind}, {"int", kIntKind},   {"long", kLongKind},
      {"float", kFloatKind},   {"double", kDoubleKind}, {"bool", kBoolKind}, {"range", kRangeKind},
      {"any", kAnyKind},       {"enum", kEnumKind},   {"byte", kByteKind}, {"IntPtr", kNativePtrKind}};
  for (const auto& [name, kind] : kinds) {
    EXPECT_EQ(Library(name), nullptr) << name;
    auto* found = BasicTypeClasses().Find(kind);
    ASSERT_TRUE(found && found->value) << name;
    EXPECT_EQ(found->value->Name(), name);
  }
}

TEST_F(Registration, TypeTableClassesNamedLikeTablesBecomeTheirClasses) {
  // The second value is a property expected from the class's own record; null means that none is
  // checked for that class.
  const std::pair<const char*, const char*> kept[] = {
      {"Character", "TextPosition"}, {"Object", "Movie"}, {"Action", "IsRunning"}, {"Animation", nullptr},
      {"ActiveAnimation", nullptr},  {"Font", nullptr},   {"Shader", nullptr}};
  for (const auto& [name, ownProperty] : kept) {
    ClassDef* definition = Library(name);
    ASSERT_TRUE(definition) << name;
    EXPECT_GE(ClassTableId(*definition), 0) << name;
    ASSERT_TRUE(definition->baseClass) << name;
    EXPECT_EQ(definition->baseClass->Name(), "QelObj") << name;
    if (ownProperty) {
      EXPECT_TRUE(Property(*definition, ownProperty)) << name;
    }
    // At least one field of its table beside the record's own members.
    EXPECT_TRUE(std::any_of(definition->properties.begin(), definition->properties.end(), [](const NodePtr& node) {
      // A boundArgument of -1 marks a member that is not bound to a table field.
      return static_cast<const FieldDef&>(*node).boundArgument != -1;
    })) << name;
  }
  // Table ids start at 0, so a class with a table is recognised by an id of at least 0, not by a
  // nonzero one. Game and QelObj have negative ids of their own, -1 and -2.
  EXPECT_EQ(ClassTableId(*Library("Character")), 0);
  EXPECT_EQ(ClassTableId(*Library("Game")), -1);
  EXPECT_EQ(ClassTableId(*Library("QelObj")), -2);
}

TEST_F(Registration, CallbackInterfacesAndHookClassesAreAbstract) {
  for (const char* name : {"b2ContactFilter", "b2QueryCallback", "b2RayCastCallback"}) {
    ASSERT_TRUE(Library(name)) << name;
    EXPECT_TRUE(Library(name)->isInterface) << name;
    EXPECT_FALSE(Library(name)->interfaceMethods.empty()) << name;
  }
  // These also list interface methods but are ordinary classes, so a filled interfaceMethods list
  // alone does not make a class an interface.
  for (const char* name : {"TextRenderHook", "TextTextHook", "QuenvalineListener"}) {
    ASSERT_TRUE(Library(name)) << name;
    EXPECT_FALSE(Library(name)->isInterface) << name;
    EXPECT_FALSE(Library(name)->interfaceMethods.empty()) << name;
  }
}

TEST_F(Registration, EveryTableHasItsHandleTablesAndTheArraysTheirs) {
  // Slot 0 is Game's and holds the very table of its class, so it is compared exactly and the loop
  // over the other slots starts at 1.
  EXPECT_EQ(QelObjClassVtables()[0], Library("Game")->vtables.front());
  for (int32_t slot = 1; slot < kQelObjTableSlots; ++slot) {
    EXPECT_TRUE(QelObjClassVtables()[static_cast<size_t>(slot)]) << slot;
    EXPECT_TRUE(QelObjArrayVtables()[static_cast<size_t>(slot)]) << slot;
  }
  for (int32_t element = 0; element < static_cast<int32_t>(EArrayOf::Count); ++element)
    EXPECT_TRUE(ArrayTableOf(static_cast<EArrayOf>(element))) << element;
}

TEST_F(Registration, EaseFollowsTheEasingTableAndLookupsMatchCase) {
  const EnumDef& ease = Enum("Ease");
  // One below the id of File, 24, so the two expectations hold the order of the names in place
  // together.
  EXPECT_EQ(ease.nameId, 23);
  ASSERT_EQ(ease.entries.size(), static_cast<size_t>(kEaseCount));
  // Goes from value to name and back, so an entry that is missing, renamed or out of order shows
  // up at its own value.
  for (int32_t value = 0; value < kEaseCount; ++value) EXPECT_EQ(EnumValueOf(ease, GetEaseName(value)), value);
  EXPECT_EQ(EnumValueOf(ease, "ElasticInOut"), 14);
  EXPECT_EQ(EnumValueOf(ease, "NoneIn"), 18);
  // The lookup is exact: another case, an empty name and an enum without entries all give -1,
  // which is no Ease value, as those run from 0 to kEaseCount - 1.
  EXPECT_EQ(EnumValueOf(ease, "noneIn"), -1);
  EXPECT_EQ(EnumValueOf(ease, ""), -1);
  EXPECT_EQ(EnumValueOf(EnumDef(), "NoneIn"), -1);
}

TEST_F(Registration, PropertiesAreNamedAndTypedFromTheSchema) {
  // Fixes the field's number at compile time; the table below only compares against the constant
  // and would follow it if it changed.
  static_assert(fActionPartCommand == 179);
  struct Case {
    const char* owner;
    const char* property;
    const char* type;
    int32_t field;
  };
  // Property names need not repeat the field's: NameLink is bound to fCharacterName and has type
  // Text. A field that links to many rows, such as SceneLinks, has the list class as its type.
  const Case cases[] = {
      {"Game", "CurrentScene", "Scene", fGameCurrentScene},
      {"Game", "SceneLinks", "SceneList", fGameSceneLinks},
      {"Game", "GameId", "string", fGameId},
      {"CommentSetEntry", "Text", "Text", fCommentSetEntryText},
      {"ActionPart", "Command", "ActionCommand", fActionPartCommand},
      {"Character", "FollowAction", "Action", fCharacterFollowAction},
      {"Character", "NameLink", "Text", fCharacterName},
  };
  for (const Case& each : cases) {
    ASSERT_TRUE(Library(each.owner)) << each.owner;
    const FieldDef* property = Property(*Library(each.owner), each.property);
    ASSERT_TRUE(property) << each.owner << "." << each.property;
    EXPECT_EQ(property->type.ToString(), each.type) << each.property;
    EXPECT_EQ(property->boundArgument, each.field) << each.property;
    EXPECT_FALSE(property->isReadOnly) << each.property;
  }
  const EnumDef& fields = Enum("QelField");
  EXPECT_EQ(EnumValueOf(fields, "SceneBrightness"), fSceneBrightness);
  // Entries carry the table's name in front, so the bare field name finds nothing.
  EXPECT_EQ(EnumValueOf(fields, "Brightness"), -1);
  EXPECT_EQ(fields.entries.size(), QelFieldPairs().size());
}

TEST_F(Registration, TablesGetAStaticAndAListClass) {
  ClassDef* scenes = Library("Scenes");
  ASSERT_TRUE(scenes);
  int32_t statics = 0;
  // Adds 1 for each static method, so the sum is their count.
  for (const NodePtr& node : scenes->methods) statics += static_cast<const FunctionDef&>(*node).isStatic;
  EXPECT_EQ(statics, 3);
  ClassDef* list = Library("SceneList");
  ASSERT_TRUE(list);
  EXPECT_TRUE(IsListClass(*list));
  // The general list class counts as a list too, while the element class Scene does not.
  EXPECT_TRUE(IsListClass(*Library("QelObjList")));
  EXPECT_FALSE(IsListClass(*Library("Scene")));
  EXPECT_EQ(list->methods.size(), 6u);
}

TEST_F(Registration, ASecondRegistrationRegistersNothingAgain) {
  // Sizes are taken before the second call, since it works on the same global tables and any
  // repeated entry would raise one of them.
  const int32_t classes = LibraryClasses().Count();
  const int32_t names = TypeNameCount();
  const size_t fields = Enum("QelField").entries.size();
  RegisterEngineTypes(*game_);
  EXPECT_EQ(LibraryClasses().Count(), classes);
  EXPECT_EQ(TypeNameCount(), names);
  EXPECT_EQ(Enum("QelField").entries.size(), fields);
  EXPECT_TRUE(std::any_of(log_.lines.begin(), log_.lines.end(),
                          [](const std::string& line) { return line.find("registered already") != std::string::npos; }));
}

// The teardown at the end of a start deletes the classes, enums and symbols, so the player's
// next start in the same process registers afresh, as a fresh process does.
TEST_F(Registration, TheTeardownForgetsTheRegistrationAndTheNextStartRegistersAfresh) {
  // Kept as plain numbers, because the teardown deletes the definitions they were read from.
  const int32_t classes = LibraryClasses().Count();
  const size_t fields = Enum("QelField").entries.size();
  ShutdownScriptEngine();
  EXPECT_FALSE(EngineTypesRegistered());
  EXPECT_EQ(LibraryClasses().Count(), 0);
  // Asked of the table directly, as the Enum helper would dereference the missing entry.
  EXPECT_EQ(GlobalEnums().Find("QelField"), nullptr);
  EXPECT_EQ(GlobalVariables().Find("game"), nullptr);
  // Clears what the first registration and the teardown logged, so the checks at the end see only
  // the lines of the new start.
  log_.lines.clear();
  RegisterEngineTypes(*game_);
  EXPECT_TRUE(EngineTypesRegistered());
  // Equal counts show that the new start entered everything again. The log must also lack
  // "registered already", the message a repeated call gives when no teardown came between.
  EXPECT_EQ(LibraryClasses().Count(), classes);
  EXPECT_EQ(Enum("QelField").entries.size(), fields);
  EXPECT_NE(GlobalVariables().Find("game"), nullptr);
  for (const std::string& line : log_.lines) {
    EXPECT_EQ(line.find("registered already"), std::string::npos) << line;
    EXPECT_EQ(line.find("Engine type registration: "), std::string::npos) << line;
  }
}

}  // namespace
