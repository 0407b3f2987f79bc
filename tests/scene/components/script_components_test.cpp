// Script components made with native classes: the constructor's slots by parameter kind, and
// the texts and classes that give no instance.
#include "scene/script_components.h"

#include "base/filename.h"
#include "base/geometry.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

/// Each slot as the constructor read it during the call, by the parameter's kind.
std::string Describe(const TScriptParameter& parameter, uint64_t slot) {
  if (parameter.kind == kScriptFloat) {
    float value;
    // A float fills only the first four bytes of the slot as they lie in memory, so it is copied
    // with its own size; the double below takes all eight.
    std::memcpy(&value, &slot, sizeof value);
    return std::to_string(value);
  }
  if (parameter.kind == kScriptDouble) {
    double value;
    std::memcpy(&value, &slot, sizeof value);
    return std::to_string(value);
  }
  // Comes after the floating kinds, whose zero must print as 0.000000, and before the pointer
  // kinds, which may not be followed when the slot is null.
  if (!slot) return "0";
  if (parameter.kind == kScriptString) return *reinterpret_cast<const std::string*>(slot);
  if (parameter.kind == kScriptClassObject) {
    // The slot points to a handle, not to the object itself. A handle that refers to nothing gives
    // "empty", as distinct from the "0" of a slot without a handle.
    const TQelObjRef& handle = *reinterpret_cast<const TQelObjRef*>(slot);
    return handle.IsNull() ? "empty" : handle.GetName().CStr();
  }
  if (parameter.kind == kScriptStruct && parameter.structName == kScriptPoint) {
    const TPoint& point = *reinterpret_cast<const TPoint*>(slot);
    return std::to_string(point.x) + "," + std::to_string(point.y);
  }
  // A struct other than kScriptPoint is read as a wxFileName, so a further struct type needs its
  // own branch above this line.
  if (parameter.kind == kScriptStruct) return ToUTF8(reinterpret_cast<const wxFileName*>(slot)->GetFullPath());
  return std::to_string(static_cast<int64_t>(slot));
}

class ScriptComponentsTest : public ::testing::Test {
protected:
  ScriptComponentsTest() {
    db.NewGame();
    owner = Create(eObjects, "Wheel");
    first = Create(eObjects, "First");
    second = Create(eObjects, "Second");
  }
  // Registered classes outlive the fixture, and the constructor made by Register holds the
  // fixture's this pointer; clearing them keeps a later test from calling into a dead fixture.
  ~ScriptComponentsTest() override { ClearScriptClasses(); }

  TQuenvalineObject* Create(int32_t table, const char* name) {
    TQuenvalineObject* o = db.CreateObject(table, TQelObjRef(), -1, false).Get();
    o->SetName(name);
    return o;
  }
  TQuenvalineObject* Component(int32_t type, const std::string& text) {
    TQuenvalineObject* c = Create(eComponents, "c");
    c->SetInt(fComponentType, type, smAlways);
    c->SetString(fComponentData, TString(std::wstring(text.begin(), text.end())), smAlways);
    TQelObjList links;
    // Index 0 in a component's text means First and index 1 means Second; the names the tests
    // expect depend on this order.
    links.PushBack(TQelObjRef(first), true);
    links.PushBack(TQelObjRef(second), true);
    c->SetLinkList(fComponentLinks, links, false);
    return c;
  }
  /// Registers Spinner with the parameters after the instance; the constructor records.
  void Register(const std::vector<TScriptParameter>& parameters) {
    TScriptClass spinner;
    spinner.parameters = {{"this", kScriptClassObject}};
    spinner.parameters.insert(spinner.parameters.end(), parameters.begin(), parameters.end());
    // parameters is captured by copy because the constructor runs after Register has returned. The
    // slots leave out the instance, so slot i belongs to parameters[i], which has no "this"
    // either.
    spinner.constructor = [this, parameters](const std::vector<uint64_t>& slots) -> void* {
      received.clear();
      for (size_t i = 0; i < slots.size(); ++i) received.push_back(Describe(parameters[i], slots[i]));
      return &received;
    };
    RegisterScriptClass("Spinner", spinner);
  }

  TQuenvalineGame db;
  TQuenvalineObject* owner = nullptr;
  TQuenvalineObject* first = nullptr;
  TQuenvalineObject* second = nullptr;
  std::vector<std::string> received;
};

TEST_F(ScriptComponentsTest, EachParameterKindFillsItsSlot) {
  Register({{"owner", kScriptClassObject, eObjects},
            {"entity", kScriptInt},
            {"speed", kScriptFloat},
            {"count", kScriptInt},
            {"ratio", kScriptFloat},
            {"flag", kScriptBool},
            {"on", kScriptBool},
            {"at", kScriptStruct, -2, kScriptPoint},
            {"target", kScriptClassObject, eObjects},
            {"outside", kScriptClassObject, eObjects},
            {"helper", kScriptClassObject, -2},
            {"label", kScriptString},
            {"file", kScriptStruct, -2, kScriptPath},
            {"precise", kScriptDouble},
            {"missing", kScriptInt}});
  void* made = CreateScriptComponent(
      TQelObjRef(owner),
      *Component(8, "{'sh':'Spinner','speed':2.5,'count':3,'ratio':3,'flag':1,'on':true,'at':{'x':10.9,'y':-3},"
                    "'target':1,'outside':7,'helper':0,'label':'hi','file':'a/b.png','precise':0.125}"),
      42);
  ASSERT_EQ(made, &received);
  // The first two values come from the call, the others from the text by name. 'flag':1 stays 0
  // because a number is not taken as true, and 10.9 is cut to 10. Index 7 gives an empty handle,
  // while "helper", declared with table -2, gets a null slot although index 0 is a valid link.
  EXPECT_EQ(received, (std::vector<std::string>{"Wheel", "42", "2.500000", "3", "3.000000", "0", "1", "10,-3", "Second",
                                                "empty", "0", "hi", "a/b.png", "0.125000", "0"}));
}

TEST_F(ScriptComponentsTest, WithoutAnEntityTheTextStartsAtTheSecondParameter) {
  Register({{"owner", kScriptClassObject, eObjects}, {"count", kScriptInt}, {"negative", kScriptInt}});
  // Without an entity only the owner is filled from the call, so 'count' already goes to the
  // second parameter, where the entity would stand otherwise.
  ASSERT_NE(CreateScriptComponent(TQelObjRef(owner), *Component(8, "{'sh':'Spinner','count':3,'negative':-2}"), kNoEntity),
            nullptr);
  EXPECT_EQ(received, (std::vector<std::string>{"Wheel", "3", "-2"}));
}

TEST_F(ScriptComponentsTest, TextsAndClassesThatGiveNoInstance) {
  Register({{"owner", kScriptClassObject, eObjects}, {"entity", kScriptInt}});
  TScriptClass uncompiled;
  uncompiled.parameters = {{"this", kScriptClassObject}, {"owner", kScriptClassObject}, {"entity", kScriptInt}};
  RegisterScriptClass("Uncompiled", uncompiled);
  struct Case {
    int32_t type;
    const char* text;
  };
  // Each row fails for one reason, in this order: component type 7, an unclosed text, a class name
  // that is a number, no class name, an unregistered class, and a class without a constructor.
  for (const Case& c : std::vector<Case>{{7, "{'sh':'Spinner'}"},
                                         {8, "{'sh':'Spinner'"},
                                         {8, "{'sh':3}"},
                                         {8, "{}"},
                                         {8, "{'sh':'Unknown'}"},
                                         {8, "{'sh':'Uncompiled'}"}})
    EXPECT_EQ(CreateScriptComponent(TQelObjRef(owner), *Component(c.type, c.text), 1), nullptr) << c.text;
}

TEST_F(ScriptComponentsTest, AConstructorWithoutRoomForOwnerAndEntityIsRefused) {
  testsupport::TLogCapture log;
  // The owner takes the only slot, so the call with entity 5 has no place for it and is refused
  // with a message; with kNoEntity the same class gives an instance.
  Register({{"owner", kScriptClassObject, eObjects}});
  EXPECT_EQ(CreateScriptComponent(TQelObjRef(owner), *Component(8, "{'sh':'Spinner'}"), 5), nullptr);
  EXPECT_NE(log.Bytes().find("Script class 'Spinner' of a component of '"), std::string::npos) << log.Bytes();
  EXPECT_NE(CreateScriptComponent(TQelObjRef(owner), *Component(8, "{'sh':'Spinner'}"), kNoEntity), nullptr);
  EXPECT_EQ(received, std::vector<std::string>{"Wheel"});
}

}  // namespace
