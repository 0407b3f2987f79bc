// The text hook lists and scripted observers with hooks compiled from Orvex source: adding and
// removing, calls over a retained copy, a failing hook, and OnEvent after a field changed.
#include "base/geometry.h"
#include "base/tstring.h"
#include "data/fieldtype.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "script/binding/qel_handles.h"
#include "script/binding/text_hooks.h"
#include "script/runtime/script_objects.h"
#include "tests/script/binding/compiled_program_fixture.h"

#include <string>

namespace {

// Registers script objects and closures in engine lists and lets both sides change and call those
// lists. Hook objects answer draws and new text pages, handler values hold closures bound to a
// target object, and listeners hear of field changes. Each script class counts its calls in static
// fields, which the tests read back. The classes that change a list while it is being walked show
// that a call works on the list as it stood at its start.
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
class Counted : TextTextHook {
  static int seen;
  override void TextText(ActiveText text) { seen = seen + text.Id; }
  static int Seen() { return seen; }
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
class Dropper {
  EventHandler held;
  Counter victim;
  void Drop() {
    Counter target = victim;
    held -= target.Hit;
  }
}
class Events {
  static void Changing(EventHandler h) {
    Counter c = new Counter();
    c.weight = 1000;
    Dropper d = new Dropper();
    d.held = h;
    d.victim = c;
    h += d.Drop;
    h += c.Hit;
    h.Call();
    Raise(h);
  }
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
  static void CountTexts() { game.TextTextHook += new Counted(); }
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

// Every test compiles the program again, so expected counts such as one call of Mover start from
// zero.
class HandlerLists : public CompiledProgramFixture {
protected:
  void SetUp() override {
    CompiledProgramFixture::SetUp();
    // Besides these, the program has the classes of the delegates made from methods.
    ASSERT_TRUE(Compile(kHooks, {"Mover", "Swapper", "Failing", "Counted", "Watcher", "Counter", "Dropper", "Events", "Setup"}));
  }

  /// One draw's call of the render hooks: whether a hook took the drawing over.
  bool Render(TPoint position = TPoint(17, 5)) {
    // Starts as false, so a draw without hooks reports that nobody took it over. Two strings are
    // passed because Mover returns true only for exactly two, and its Width reads the second
    // width, 40.
    bool handled = false;
    CallTextRenderHooks(game_->GetGameObjectRef(), {L"one", L"two"}, {30, 40}, position, 1, 0.5f, handled);
    return handled;
  }
};

// Of the two Mover objects, the one added twice goes completely with a single removal. The other
// stays and takes the draw.
TEST_F(HandlerLists, AHookAddedTwiceGoesWithOneRemovalAndTheOthersStay) {
  Run("Setup", "TwiceAndOnce");
  ASSERT_EQ(TextRenderHooks().entries.size(), 1u);
  void* mover = TextRenderHooks().entries.front();
  // The script's own reference ended with the function, so a count above one here would mean a
  // leaked reference.
  EXPECT_EQ(ObjectStart(mover)->count & kStrongMask, 1u);  // the list's own
  EXPECT_TRUE(Render());
  EXPECT_EQ(Static("Mover", "Calls"), 1);
  EXPECT_EQ(Static("Mover", "X"), 17);
  EXPECT_EQ(Static("Mover", "Width"), 40);
}

// The hook adds the text's id on each call, so two calls with id 21 give 42. A call without a
// proper handle would change the sum.
TEST_F(HandlerLists, TextHooksGetEachNewPageWithAHandleOnItsText) {
  Run("Setup", "CountTexts");
  const TQelObjRef text = game_->CreateObjectWithId(eActiveTexts, TObjectKey(21, eActiveTexts), 0);
  CallTextTextHooks(text);
  CallTextTextHooks(text);
  EXPECT_EQ(Static("Counted", "Seen"), 42);
}

// Swapper removes itself and adds a Mover while the hooks are being called. The first draw still
// sees only Swapper and gives false, the second sees only Mover and gives true.
TEST_F(HandlerLists, ACallWalksTheListAsItWasAndChangesShowAtTheNext) {
  Run("Setup", "SwapperFirst");
  EXPECT_FALSE(Render());
  EXPECT_EQ(Static("Mover", "Calls"), 0);  // added during the call
  ASSERT_EQ(TextRenderHooks().entries.size(), 1u);
  EXPECT_TRUE(Render());
  EXPECT_EQ(Static("Mover", "Calls"), 1);
  // Without hooks the draw is left as it was.
  ReleaseTextHooks();
  EXPECT_FALSE(Render());
}

// The failing hook comes first and calls a method on a null reference. The failure is logged, and
// the Mover behind it must still run once and take the draw.
TEST_F(HandlerLists, AFailingHookEndsOnlyItsOwnCall) {
  Run("Setup", "FailingFirst");
  Run("Setup", "TwiceAndOnce");
  EXPECT_TRUE(Render());
  EXPECT_EQ(Static("Mover", "Calls"), 1);
  EXPECT_NE(Logged().find("nullcheck fail"), std::string::npos) << Logged();
}

TEST_F(HandlerLists, HandlerValuesRemoveEveryClosureOfTheTargetAndCallTheRestInOrder) {
  TScriptHandlerList plain, numbers, empty;
  // A handler value reaches the script as the address of a slot that holds the list pointer. The
  // last slot is null, to show a handler without any list.
  TScriptHandlerList* values[] = {&plain, &numbers, &empty, nullptr};
  Run("Events", "Wire", reinterpret_cast<uint64_t>(&values[0]));
  // a.Hit added twice went with one removal; b.Hit, bound to another target, stayed.
  ASSERT_EQ(plain.entries.size(), 1u);
  EXPECT_EQ(Static("Counter", "Hits"), 100);
  Run("Events", "Numbers", reinterpret_cast<uint64_t>(&values[1]));
  // Times adds 6 * 7 * 1 = 42 to the 100 that b.Hit left.
  EXPECT_EQ(Static("Counter", "Hits"), 142);
  Run("Events", "Raise", reinterpret_cast<uint64_t>(&values[2]));
  EXPECT_EQ(Static("Counter", "Hits"), 142);
  Run("Events", "Raise", reinterpret_cast<uint64_t>(&values[3]));
  // Calling through a null list is reported in the log and leaves the counter alone, whereas
  // calling the empty list above says nothing to check.
  EXPECT_NE(Logged().find("the event handler has no list"), std::string::npos) << Logged();
  // These lists are locals of the test, so the references their closures hold are given back by
  // hand.
  for (TScriptHandlerList* list : {&plain, &numbers})
    for (void* closure : list->entries) StructDeref(closure);
}

// The first call still reaches the listener its first listener removed; the second does not.
// The handler value was copied into a field and into an argument: each copy is the same list.
TEST_F(HandlerLists, AListenerRemovedDuringACallIsCalledOnceMoreThenNever) {
  TScriptHandlerList list;
  TScriptHandlerList* value = &list;
  Run("Events", "Changing", reinterpret_cast<uint64_t>(&value));
  // A sum of 0 would mean the removal cut the running call short, and 2000 that it had no effect
  // by the second call.
  EXPECT_EQ(Static("Counter", "Hits"), 1000);
  // What remains is the Drop closure, which removed the other listener and not itself.
  ASSERT_EQ(list.entries.size(), 1u);
  for (void* closure : list.entries) StructDeref(closure);
}

// The listener that left is tried first, so a call count of 0 can only come from it. The second
// listener then hears one change and gets the number of the field.
TEST_F(HandlerLists, AListenerHearsTheFieldThatChangedAndARemovedOneNothing) {
  TQelObjRef scene = game_->CreateObject(eScenes, game_->GetGameObjectRef(), fGameSceneLinks, false);
  const int32_t field = FieldOfKind(eScenes, ftInt);
  ASSERT_NE(field, -1);
  QelObj* handle = QelObj::Create(scene);
  Run("Setup", "ListenAndLeave", reinterpret_cast<uint64_t>(handle));
  scene.SetInt(field, 6, 1);
  EXPECT_EQ(Static("Watcher", "Calls"), 0);
  Run("Setup", "Listen", reinterpret_cast<uint64_t>(handle));
  // The value 7 differs from the 6 written before, so there is a real change to report.
  scene.SetInt(field, 7, 1);
  EXPECT_EQ(Static("Watcher", "Field"), field);
  EXPECT_EQ(Static("Watcher", "Calls"), 1);
  StructDeref(handle);
}

}  // namespace
