// The event and hook commands: where each name goes, the bad names, and createEvent read back
// from SDL's queue.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "actions/action_services.h"
#include "actions/animation/running_animations.h"
#include "scene/characters/character_host.h"
#include "scene/texts/text_host.h"
#include "tests/commands/player/player_fixture.h"

namespace {

using playertest::PlayerFixture;

TEST(EventCommands, HandlersGoToTheirListsOnceAndLeaveByName) {
  PlayerFixture player;
  ASSERT_EQ(player.game.Run("registerEventHandler('mainLoop', 'f') registerEventHandler('mainLoop', 'f')"
                            "registerEventHandler('mainLoop', 'g') unregisterEventHandler('mainLoop', 'f')"
                            "registerEventHandler('keyEvent', 'k') registerEventHandler('engineEvent', 'e')"
                            "registerEventHandler('actionArea', 'a') unregisterEventHandler('actionArea', 'a')"
                            "unregisterEventHandler('keyEvent', 'absent')"),
            "");
  EXPECT_EQ(player.host.mainLoop, std::vector<std::string>{"g"});
  EXPECT_EQ(player.host.key, std::vector<std::string>{"k"});
  EXPECT_EQ(player.host.engine, std::vector<std::string>{"e"});
  EXPECT_TRUE(player.host.actionArea.empty());
  ASSERT_EQ(player.game.Run("registerEventHandler('mouseEvent', 'm', {eEvtMouseLeftButtonDown})"
                            "registerEventHandler('mouseEvent', 'm') registerEventHandler('mouseEvent', 'all')"),
            "");
  EXPECT_EQ(player.host.mouse["m"], std::vector<int>{3});
  EXPECT_EQ(player.host.mouse["all"].size(), 18u);
  EXPECT_EQ(player.host.mouse["all"].back(), 18);
}

TEST(EventCommands, SingleNamesAndHooksReplaceTheirFunction) {
  PlayerFixture player;
  TRunningAnimations& animations = player.actions.GetServices().animations;
  GetTextHandlerNames() = TTextHandlerNames();
  EXPECT_EQ(player.game.Run("registerEventHandler('animationStarted', 'as')"
                            "registerEventHandler('animationStopped', 'ap')"
                            "registerEventHandler('textStarted', 'x') registerEventHandler('textStarted', 'ts')"
                            "registerEventHandler('textStopped', 'tp')"
                            "registerHookFunction('setTextPosition', 'pos') registerHookFunction('getActionText', 'at')"
                            "registerHookFunction('getCharacterAnimationIndex', 'dir')"
                            "registerHookFunction('textRender', 'render') registerHookFunction('textText', 'text')"),
            "");
  EXPECT_EQ(animations.GetAnimationStartedHandlerName(), L"as");
  EXPECT_EQ(animations.GetAnimationStoppedHandlerName(), L"ap");
  const TTextHandlerNames& texts = GetTextHandlerNames();
  EXPECT_EQ(texts.started, L"ts");
  EXPECT_EQ(texts.stopped, L"tp");
  EXPECT_EQ(texts.position, L"pos");
  EXPECT_EQ(texts.render, L"render");
  EXPECT_EQ(texts.text, L"text");
  EXPECT_EQ(player.host.actionTextHook, "at");
  EXPECT_EQ(GetCharacterDirectionHook(), L"dir");
  SetCharacterDirectionHook(L"");
  GetTextHandlerNames() = TTextHandlerNames();
}

TEST(EventCommands, BadNamesFailWithTheirMessageAndTheScriptGoesOn) {
  PlayerFixture player;
  const std::pair<const char*, const char*> cases[] = {
      {"registerEventHandler('MainLoop', 'f')", "Unsupported event 'MainLoop'."},
      {"registerEventHandler('keyEvent', 'f', {1})",
       "The parameter \"eventFlags\" cannot be specified for the event 'keyEvent'."},
      {"unregisterEventHandler('textStarted', 'f')", "Unsupported event 'textStarted'."},
      {"registerHookFunction('getWalkAnimationIndex', 'f')", "Unsupported hook 'getWalkAnimationIndex'."},
      {"createEvent('eEvtMouseMove')", "Unsupported event 'eEvtMouseMove'."},
  };
  for (const auto& [call, message] : cases) {
    testsupport::TLogCapture log;
    EXPECT_NE(player.game.Run(call).find("Failed to execute command"), std::string::npos) << call;
    EXPECT_TRUE(luatest::Logged(log, message)) << call << ": " << log.Bytes();
  }
  EXPECT_EQ(player.Eval("return 1 + 1"), "2");
  EXPECT_TRUE(player.host.key.empty());
}

class CreateEvent : public testing::Test {
protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override { SDL_Quit(); }

  static SDL_Event Zeroed() {
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    return event;
  }

  PlayerFixture player;
};

TEST_F(CreateEvent, PushesTheNamedFieldsAndNothingElse) {
  struct Case {
    const char* call;
    SDL_Event expected;
  };
  std::vector<Case> cases;
  auto button = [&](const char* call, uint32_t type, uint8_t which) {
    SDL_Event event = Zeroed();
    event.button.type = type;
    event.button.button = which;
    event.button.clicks = 1;
    cases.push_back({call, event});
  };
  button("createEvent('eEvtMouseLeftButtonDown', {x=5, y=6}, 1, 2)", SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
  button("createEvent('eEvtMouseLeftButtonUp')", SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
  button("createEvent('eEvtMouseMiddleButtonDown')", SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE);
  button("createEvent('eEvtMouseMiddleButtonUp')", SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE);
  button("createEvent('eEvtMouseRightButtonDown')", SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
  button("createEvent('eEvtMouseRightButtonUp')", SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT);
  for (int y : {-1, 1}) {
    SDL_Event event = Zeroed();
    event.wheel.type = SDL_MOUSEWHEEL;
    event.wheel.y = y;
    cases.push_back({y < 0 ? "createEvent('eEvtMouseWheelDown')" : "createEvent('eEvtMouseWheelUp')", event});
  }
  for (uint32_t type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event event = Zeroed();
    event.key.type = type;
    event.key.keysym.sym = 27;
    event.key.keysym.mod = 0x2345;
    cases.push_back({type == SDL_KEYDOWN ? "createEvent('eEvtKeyDown', {x=3, y=4}, 27, 0x12345)"
                                         : "createEvent('eEvtKeyUp', {x=0, y=0}, 27, 0x12345)",
                     event});
  }
  SDL_Event plainKey = Zeroed();
  plainKey.key.type = SDL_KEYDOWN;
  cases.push_back({"createEvent('eEvtKeyDown')", plainKey});
  for (uint32_t type : {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP}) {
    SDL_Event event = Zeroed();
    event.cbutton.type = type;
    event.cbutton.button = 0x34;
    event.cbutton.which = 3;
    cases.push_back({type == SDL_CONTROLLERBUTTONDOWN ? "createEvent('eEvtControllerKeyDown', {x=0, y=0}, 0x1234, 3)"
                                                      : "createEvent('eEvtControllerKeyUp', {x=0, y=0}, 0x1234, 3)",
                     event});
  }
  SDL_Event axis = Zeroed();
  axis.caxis.type = SDL_CONTROLLERAXISMOTION;
  axis.caxis.axis = 0x02;
  axis.caxis.which = -4;
  axis.caxis.value = static_cast<int16_t>(0x18000);
  cases.push_back({"createEvent('eEvtControllerAxis', {x=0x18000, y=9}, 0x102, -4)", axis});
  ASSERT_EQ(cases.size(), 14u);
  for (const Case& c : cases) {
    EXPECT_EQ(player.Eval(std::string("return ") + c.call), "true") << c.call;
    SDL_Event got;
    ASSERT_EQ(SDL_PollEvent(&got), 1) << c.call;
    got.common.timestamp = 0;
    EXPECT_EQ(std::memcmp(&got, &c.expected, sizeof got), 0) << c.call;
    EXPECT_EQ(SDL_PollEvent(&got), 0) << c.call;
  }
}

TEST_F(CreateEvent, StickEventsSetTheAxesAndPushNothing) {
  EXPECT_EQ(player.Eval("return createEvent('eEvtControllerAxisMouseMove', {x=30000, y=-200}, 19, 9)"), "true");
  EXPECT_EQ(player.Eval("return createEvent('eEvtControllerAxisCharacterMove', {x=1, y=2}, 25)"), "true");
  EXPECT_EQ(player.host.axes, (std::vector<std::string>{"mouse 30000 -200 19 9", "character 1 2 25"}));
  SDL_Event got;
  EXPECT_EQ(SDL_PollEvent(&got), 0);
}

TEST_F(CreateEvent, AFullQueueGivesFalseAndTheReason) {
  SDL_Event filler = Zeroed();
  filler.type = SDL_USEREVENT;
  int pushed = 0;
  while (SDL_PushEvent(&filler) == 1 && pushed < 1 << 20) ++pushed;
  ASSERT_LT(pushed, 1 << 20);
  testsupport::TLogCapture log;
  EXPECT_EQ(player.Eval("return createEvent('eEvtMouseWheelUp')"), "false");
  EXPECT_TRUE(luatest::Logged(log, "Event can't be pushed: ")) << log.Bytes();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

}  // namespace
