// The action fixture with the scene control, the running scene and the characters faked: what
// the parts asked of them is recorded in order, and their answers are fields a test sets.
#pragma once

#include <functional>

#include "tests/actions/action_fixture.h"

namespace actiontest {

class PartFixture : public ActionFixture {
public:
  bool IsSceneChanging() override { return changing; }
  void ChangeScene(const TQelObjRef& scene, bool fade) override {
    Record("change scene " + Name(scene) + (fade ? " fade" : ""));
    changing = changeStartsFade;
  }
  void BeamCharacterToObject(const TQelObjRef& character, const TQelObjRef& object, bool fade,
                             int32_t direction) override {
    Record("beam " + Name(character) + " to " + Name(object) + " " + std::to_string(direction) + (fade ? " fade" : ""));
    changing = changeStartsFade;
  }
  void PlaceCharacterAtObject(const TQelObjRef& character, const TQelObjRef& object, int32_t direction) override {
    Record("place " + Name(character) + " at " + Name(object) + " " + std::to_string(direction));
  }
  bool IsTextIdle() override { return textIdle; }
  void SwitchCharacter(const TQelObjRef& character, bool fade) override {
    Record("switch to " + Name(character) + (fade ? " fade" : ""));
  }
  TSize GetSceneViewSize() override { return view; }
  void SetLightMapFade(int32_t durationMs) override { Record("light map fade " + std::to_string(durationMs)); }
  void ShowObjectHints(bool show, int32_t durationMs) override {
    Record(std::string(show ? "show" : "hide") + " hints " + std::to_string(durationMs));
  }

  TQelObjRef Make(int32_t table, const char* name, const TQelObjRef& parent = TQelObjRef(), int32_t field = -1) {
    TQelObjRef object = db.CreateObject(table, parent, field, false);
    object.SetName(name);
    return object;
  }
  /// Runs the parts to their end (or 20 frames), in normal or skip mode.
  void RunParts(const std::vector<TPartSpec>& parts, bool skip) {
    TGAction* action = actions.AddAction(Action("Parts", parts));
    if (skip) {
      ExecuteActionParts(actions, *action, 10, true, record);
      actions.DeleteActions();
      return;
    }
    for (int frame = 0; frame < 20 && !actions.GetActiveActions().empty(); ++frame) Frame(10);
  }

  static std::string Name(const TQelObjRef& object) { return object.IsNull() ? "none" : object.GetName().CStr(); }
  void Record(const std::string& call) { calls.push_back(call); }

  bool changing = false;
  bool changeStartsFade = false;
  bool textIdle = true;
  TSize view;
  TCutsceneSkipRecord record;
};

}  // namespace actiontest
