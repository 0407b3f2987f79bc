// SDL's input as the toolkit's events: key codes, modifiers, Return's text, double clicks.
#include "gui/sdl_input.h"

#include "tests/gui/gui_fixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// Feeds hand-made SDL events to one SdlInputTranslator and checks what reaches a leaf that covers
// the root. The leaf's catch-all handler stores a copy of each event in events, while the probe
// writes short lines to log, such as "T 5(50,50)" for a left press. Key and Button build one SDL
// event each and pass it on with a tick count chosen by the test, so no clock is involved. The
// translator keeps state between calls, so their order within a test matters.
class SdlInputTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    target = AddProbe<LeafProbe>(*root, "T", {0, 0, 1000, 800});
    target->AddHandler(-1, [this](Event* event) {
      events.push_back(*event);
      return false;
    });
    target->FireChangeEvent();
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 1;
    move.motion.y = 1;
    translator.Translate(move, *root, 0);
    // Drops whatever the Change and the first mouse move delivered, so that a test's lists begin
    // with its own input.
    log.clear();
    events.clear();
  }
  void Key(uint32_t type, SDL_Keycode key, uint32_t ticks = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    translator.Translate(event, *root, ticks);
  }
  SDL_Event Button(uint32_t type, int x, int y, uint32_t ticks, uint8_t button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    translator.Translate(event, *root, ticks);
    // Returned after Translate, which may change the event it is given; the double click test
    // reads the type left in it.
    return event;
  }

  SdlInputTranslator translator;
  LeafProbe* target = nullptr;
  std::vector<Event> events;
};

TEST_F(SdlInputTest, SdlKeysMapOntoTheToolkitsCodes) {
  // Runs of codes are checked at their ends: a to z is 0 to 25, F1 to F15 is 85 to 99. SDL keeps
  // F13 apart from F12 and puts keypad 0 after keypad 9, so these have entries of their own. A key
  // without a toolkit code gives -1.
  const std::pair<SDL_Keycode, int32_t> cases[] = {
      {SDLK_a, 0},          {SDLK_z, 25},         {SDLK_0, 26},         {SDLK_9, 35},      {SDLK_ESCAPE, 36},
      {SDLK_LCTRL, 37},     {SDLK_LSHIFT, 38},    {SDLK_LALT, 39},      {SDLK_RCTRL, 41},  {SDLK_RSHIFT, 42},
      {SDLK_RALT, 43},      {SDLK_MENU, 45},      {SDLK_LEFTBRACKET, 46}, {SDLK_RIGHTBRACKET, 47},
      {SDLK_SEMICOLON, 48}, {SDLK_COMMA, 49},     {SDLK_PERIOD, 50},    {SDLK_QUOTE, 51},  {SDLK_SLASH, 52},
      {SDLK_BACKSLASH, 53}, {SDLK_SPACE, 57},     {SDLK_RETURN, 58},    {SDLK_BACKSPACE, 59}, {SDLK_TAB, 60},
      {SDLK_PAGEUP, 61},    {SDLK_PAGEDOWN, 62},  {SDLK_END, 63},       {SDLK_HOME, 64},   {SDLK_INSERT, 65},
      {SDLK_DELETE, 66},    {SDLK_KP_MEMADD, 67}, {SDLK_KP_MEMDIVIDE, 70}, {SDLK_LEFT, 71}, {SDLK_RIGHT, 72},
      {SDLK_UP, 73},        {SDLK_DOWN, 74},      {SDLK_KP_0, 75},      {SDLK_KP_1, 76},   {SDLK_KP_9, 84},
      {SDLK_F1, 85},        {SDLK_F12, 96},       {SDLK_F13, 97},       {SDLK_F15, 99},    {SDLK_PAUSE, 100},
      {SDLK_LESS, 101},     {SDLK_GREATER, 102},  {SDLK_KP_ENTER, 103}, {SDLK_LGUI, 104},  {SDLK_RGUI, 105},
      {SDLK_KP_PLUS, -1},   {SDLK_CAPSLOCK, -1},  {SDLK_F16, -1},
  };
  for (const auto& [sdl, gui] : cases) EXPECT_EQ(GuiKeyOf(sdl), gui) << SDL_GetKeyName(sdl);
}

TEST_F(SdlInputTest, ReturnGivesItsKeyThenTheTextThirteen) {
  Key(SDL_KEYDOWN, SDLK_RETURN);
  Key(SDL_KEYUP, SDLK_RETURN);
  // SDL sends no text event for Return, so the press itself has to produce the 22[13].
  EXPECT_EQ(log, (EventLog{"T 2[58]", "T 22[13]", "T 4[58]"}));
}

TEST_F(SdlInputTest, ModifiersShowAsTheyWereBeforeTheEvent) {
  Key(SDL_KEYDOWN, SDLK_LSHIFT);
  Key(SDL_KEYDOWN, SDLK_a);
  Key(SDL_KEYUP, SDLK_LSHIFT);
  Key(SDL_KEYDOWN, SDLK_RGUI);
  Key(SDL_KEYDOWN, SDLK_b);
  ASSERT_EQ(events.size(), 5u);
  EXPECT_FALSE(events[0].shift);
  EXPECT_TRUE(events[1].shift);
  // The release of Shift still shows it held, because a key changes the state after its own event.
  // The right GUI key below counts as control in the same way.
  EXPECT_TRUE(events[2].shift);
  EXPECT_FALSE(events[3].control);
  EXPECT_TRUE(events[4].control);
  EXPECT_FALSE(events[4].shift);
}

TEST_F(SdlInputTest, TwoQuickClicksAtOneSpotEndInADoubleClick) {
  Button(SDL_MOUSEBUTTONDOWN, 50, 50, 1000);
  Button(SDL_MOUSEBUTTONUP, 50, 50, 1100);
  Button(SDL_MOUSEBUTTONDOWN, 51, 49, 1300);
  const SDL_Event second = Button(SDL_MOUSEBUTTONUP, 51, 49, 1400);
  // The double click takes the place of the second release: the log has a 12 instead of a 6, and
  // the SDL event comes back with type 0.
  EXPECT_EQ(second.type, 0u);
  // A third release needs a first click again.
  Button(SDL_MOUSEBUTTONDOWN, 51, 49, 1500);
  Button(SDL_MOUSEBUTTONUP, 51, 49, 1600);
  // Too far away, then too late.
  Button(SDL_MOUSEBUTTONDOWN, 53, 49, 1700);
  Button(SDL_MOUSEBUTTONUP, 53, 49, 1800);
  // At the same spot but 1000 ms after the last release, so time alone rules it out.
  Button(SDL_MOUSEBUTTONUP, 53, 49, 2800);
  // Each press on the leaf runs its Change callbacks first.
  EXPECT_EQ(log, (EventLog{"T 0", "T 5(50,50)", "T 6(50,50)", "T 0", "T 5(51,49)", "T 12(51,49)", "T 0",
                           "T 5(51,49)", "T 6(51,49)", "T 0", "T 5(53,49)", "T 6(53,49)", "T 6(53,49)"}));
  ASSERT_GE(events.size(), 3u);
  // Unlike the modifiers, a button's state already includes its own event: down on the press, up
  // on the release.
  EXPECT_TRUE(events[1].left);
  EXPECT_FALSE(events[2].left);
}

TEST_F(SdlInputTest, OtherButtonsTheWheelAndText) {
  Button(SDL_MOUSEBUTTONDOWN, 10, 20, 0, SDL_BUTTON_RIGHT);
  Button(SDL_MOUSEBUTTONUP, 10, 20, 0, SDL_BUTTON_RIGHT);
  Button(SDL_MOUSEBUTTONDOWN, 10, 20, 0, SDL_BUTTON_MIDDLE);
  Button(SDL_MOUSEBUTTONUP, 10, 20, 0, SDL_BUTTON_MIDDLE);
  Button(SDL_MOUSEBUTTONDOWN, 10, 20, 0, SDL_BUTTON_X1);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  // No position is filled in, yet the wheel arrives at (10,20), where the last button event was.
  wheel.wheel.y = -2;
  translator.Translate(wheel, *root, 0);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The text has three characters, but one event comes out, with the first of them: C3 A9 is 3 *
  // 64 + 41 = 233.
  SDL_strlcpy(text.text.text, "\xC3\xA9t\xC3\xA9", sizeof(text.text.text));
  translator.Translate(text, *root, 0);
  // Containers route no other buttons (29).
  EXPECT_EQ(log, (EventLog{"T 9(10,20)", "T 10(10,20)", "T 7(10,20)", "T 8(10,20)", "T 17(10,20)", "T 22[233]"}));
  ASSERT_EQ(events.size(), 6u);
  EXPECT_TRUE(events[0].right);
  EXPECT_EQ(events[4].wheel, -2);
}

}  // namespace
