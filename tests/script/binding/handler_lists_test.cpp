// The text hook lists and scripted observers with hooks compiled from Orvex source: adding and
// removing, calls over a retained copy, a failing hook, and OnEvent after a field changed.
#include "base/geometry.h"
#include "base/tstring.h"
#include "data/fieldtype.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/binding/handler_lists.h"
#include "script/binding/qel_handles.h"
#include "script/binding/text_hooks.h"
#include "script/codegen/code_generation_service.h"
#include "script/frontend/compile_program.h"
#include "script/frontend/script_calls.h"
#include "script/frontend/typekeywords.h"
#include "script/runtime/script_objects.h"
#include "tests/script/binding/binding_fixture.h"

#include <map>
#include <string>
#include <vector>

namespace {

constexpr const char* kHooks = R"(class Mover : TextRenderHook {
  static int calls;
  static int x;
  static int width;
  override bool TextRender(ActiveText text, string[] strs, int[] widths, point p, TextAlignment alignment, float alpha) {
    calls = calls + 1;
    x = p.x;
    width = widths[1];
    return strs.Len == 2;
  }
  static int Calls() { return calls; }
  static int X() { return x; }
  static int Width() { return width; }
}
class Swapper : TextRenderHook {
  override bool TextRender(ActiveText text, string[] strs, int[] widths, point p, TextAlignment alignment, float alpha) {
    game.TextRenderHook -= this;
    game.TextRenderHook += new Mover();
    return false;
  }
}
class Failing : TextRenderHook {
  static Mover none;
  override bool TextRender(ActiveText text, string[] strs, int[] widths, point p, TextAlignment alignment, float alpha) {
    return none.TextRender(text, strs, widths, p, alignment, alpha);
  }
}
class Watcher : QuenvalineListener {
  static QelField field;
  static int calls;
  override void OnEvent(QelField f, QelObjPtr ptr) {
    field = f;
    calls = calls + 1;
  }
  static QelField Field() { return field; }
  static int Calls() { return calls; }
}
class Counter {
  static int hits;
  int weight;
  void Hit() { hits = hits + weight; }
  void Times(int x, int y) { hits = hits + x * y * weight; }
  static int Hits() { return hits; }
}
class Events {
  static void Wire(EventHandler h) {
    Counter a = new Counter();
    a.weight = 1;
    Counter b = new Counter();
    b.weight = 100;
    h += a.Hit;
    h += a.Hit;
    h += b.Hit;
    h -= a.Hit;
    h.Call();
  }
  static void Numbers(IIEventHandler h) {
    Counter c = new Counter();
    c.weight = 1;
    h += c.Times;
    h.Call(6, 7);
  }
  static void Raise(EventHandler h) { h.Call(); }
}
class Setup {
  static void TwiceAndOnce() {
    Mover mover = new Mover();
    game.TextRenderHook += mover;
    game.TextRenderHook += new Mover();
    game.TextRenderHook += mover;
    game.TextRenderHook -= mover;
  }
  static void SwapperFirst() { game.TextRenderHook += new Swapper(); }
  static void FailingFirst() { game.TextRenderHook += new Failing(); }
  static void Listen(Scene scene) {
    Watcher watcher = new Watcher();
    scene.AddListener(watcher);
  }
  static void ListenAndLeave(Scene scene) {
    Watcher watcher = new Watcher();
    scene.AddListener(watcher);
    scene.RemoveListener(watcher);
  }
}
)";

class HandlerLists : public BindingFixture {
protected:
  void SetUp() override {
    BindingFixture::SetUp();
    RegisterBuiltinTypeKeywords();
    InstallCodeGeneration();
    InstallScriptObserverHooks();
    for (ClassDef* cls : CompileProgram(kHooks)) classes_[cls->Name()] = cls;
    // Besides these, the classes of the delegates made from methods.
    for (const char* name : {"Mover", "Swapper", "Failing", "Watcher", "Counter", "Events", "Setup"})
      ASSERT_TRUE(classes_.contains(name)) << name << "\n" << Logged();
  }
  void TearDown() override {
    // The listeners the objects hold are released with the database, while their code is there.
    ShutdownScriptEngine();
    game_.reset();
    RemoveScriptObserverHooks();
    RemoveCodeGeneration();
    UnloadScriptPrograms();
    BindingFixture::TearDown();
  }

  /// The int a static function of the class returns.
  int32_t Static(const std::string& cls, const std::string& name) {
    for (NodePtr& node : classes_.at(cls)->methods)
      if (node && static_cast<FunctionDef&>(*node).name == name)
        return static_cast<int32_t>(RunScriptNative(CodeAddress(*node)));
    ADD_FAILURE() << cls << "." << name;
    return -1;
  }
  void Run(const std::string& name, uint64_t argument = 0, const char* cls = "Setup") {
    CallMember(*classes_.at(cls), name, argument, 0);
  }

  /// One draw's call of the render hooks: whether a hook took the drawing over.
  bool Render(TPoint position = TPoint(17, 5)) {
    bool handled = false;
    CallTextRenderHooks(game_->GetGameObjectRef(), {L"one", L"two"}, {30, 40}, position, 1, 0.5f, handled);
    return handled;
  }

  std::string Logged() const {
    std::string text;
    for (const std::string& line : log_.lines) text += line + "\n";
    return text;
  }

  std::map<std::string, ClassDef*> classes_;
};

TEST_F(HandlerLists, AHookAddedTwiceGoesWithOneRemovalAndTheOthersStay) {
  Run("TwiceAndOnce");
  ASSERT_EQ(TextRenderHooks().entries.size(), 1u);
  void* mover = TextRenderHooks().entries.front();
  EXPECT_EQ(ObjectStart(mover)->count & kStrongMask, 1u);  // the list's own
  EXPECT_TRUE(Render());
  EXPECT_EQ(Static("Mover", "Calls"), 1);
  EXPECT_EQ(Static("Mover", "X"), 17);
  EXPECT_EQ(Static("Mover", "Width"), 40);
}

TEST_F(HandlerLists, ACallWalksTheListAsItWasAndChangesShowAtTheNext) {
  Run("SwapperFirst");
  EXPECT_FALSE(Render());
  EXPECT_EQ(Static("Mover", "Calls"), 0);  // added during the call
  ASSERT_EQ(TextRenderHooks().entries.size(), 1u);
  EXPECT_TRUE(Render());
  EXPECT_EQ(Static("Mover", "Calls"), 1);
  // Without hooks the draw is left as it was.
  ReleaseTextHooks();
  EXPECT_FALSE(Render());
}

TEST_F(HandlerLists, AFailingHookEndsOnlyItsOwnCall) {
  Run("FailingFirst");
  Run("TwiceAndOnce");
  EXPECT_TRUE(Render());
  EXPECT_EQ(Static("Mover", "Calls"), 1);
  EXPECT_NE(Logged().find("nullcheck fail"), std::string::npos) << Logged();
}

TEST_F(HandlerLists, HandlerValuesRemoveEveryClosureOfTheTargetAndCallTheRestInOrder) {
  TScriptHandlerList plain, numbers, empty;
  TScriptHandlerList* values[] = {&plain, &numbers, &empty, nullptr};
  Run("Wire", reinterpret_cast<uint64_t>(&values[0]), "Events");
  // a.Hit added twice went with one removal; b.Hit, bound to another target, stayed.
  ASSERT_EQ(plain.entries.size(), 1u);
  EXPECT_EQ(Static("Counter", "Hits"), 100);
  Run("Numbers", reinterpret_cast<uint64_t>(&values[1]), "Events");
  EXPECT_EQ(Static("Counter", "Hits"), 142);
  Run("Raise", reinterpret_cast<uint64_t>(&values[2]), "Events");
  EXPECT_EQ(Static("Counter", "Hits"), 142);
  Run("Raise", reinterpret_cast<uint64_t>(&values[3]), "Events");
  EXPECT_NE(Logged().find("the event handler has no list"), std::string::npos) << Logged();
  for (TScriptHandlerList* list : {&plain, &numbers})
    for (void* closure : list->entries) StructDeref(closure);
}

TEST_F(HandlerLists, AListenerHearsTheFieldThatChangedAndARemovedOneNothing) {
  TQelObjRef scene = game_->CreateObject(eScenes, game_->GetGameObjectRef(), fGameSceneLinks, false);
  const int32_t field = FieldOfKind(eScenes, ftInt);
  ASSERT_NE(field, -1);
  QelObj* handle = QelObj::Create(scene);
  Run("ListenAndLeave", reinterpret_cast<uint64_t>(handle));
  scene.SetInt(field, 6, 1);
  EXPECT_EQ(Static("Watcher", "Calls"), 0);
  Run("Listen", reinterpret_cast<uint64_t>(handle));
  scene.SetInt(field, 7, 1);
  EXPECT_EQ(Static("Watcher", "Field"), field);
  EXPECT_EQ(Static("Watcher", "Calls"), 1);
  StructDeref(handle);
}

}  // namespace
