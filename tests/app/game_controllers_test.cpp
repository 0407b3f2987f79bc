/*
 * Drives the game controllers with a virtual SDL pad and checks opening and closing, refused
 * haptic requests, and how stick motion becomes cursor movement or walking. The fixture attaches
 * the pad, records the system log and owns the controllers under test. Some tests call the
 * controllers directly, while others run whole frames through the frame pump, which passes SDL's
 * events on to a recording client and applies the resulting velocity or walk vector. The last
 * group needs no pad: it feeds plain numbers to the axis, rumble and haptic conversions.
 */
#include "app/engine.h"
#include "app/frame_pump.h"
#include "app/game_controllers.h"
#include "base/log.h"
#include "base/system_log.h"
#include "tests/app/frame_client_recorder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Collects log lines for as long as it lives. It installs its own address as the system log
// writer, so the destructor must take it out again; it leaves no writer installed rather than
// bringing back an earlier one.
class TLogLines : public TSystemLogWriter {
public:
  TLogLines() { gSystemLogWriter.Install(this); }
  ~TLogLines() { gSystemLogWriter.Install(nullptr); }
  void Write(const char* line) override { lines.emplace_back(line); }
  // Matches any part of a line, so a test need not know what the log puts before or after the
  // text.
  bool Has(const std::string& text) const {
    for (const std::string& line : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;
};

// A pad that SDL opens as a game controller: no haptics, like most virtual and many real ones.
class VirtualPad : public testing::Test {
protected:
  // Member initialisers have already run here, so the recorder is installed and the old log level
  // is saved. SDL has to be started before the pad can be attached, and the log level is raised so
  // that the messages the tests look for are let through.
  VirtualPad() {
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    engine_.startup.gameSize = TSize(1280, 720);
    engine_.startup.viewport = TRect(0, 0, 1280, 720);
    engine_.input.pointer = TPoint(100, 100);
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test Pad";
    device_ = SDL_JoystickAttachVirtualEx(&desc);
    SetLogLevel(kLogMax);
  }
  // The controllers go first, so that their pads are closed while SDL still runs and the device is
  // still attached. The log recorder is a member and outlives this body, so lines written during
  // closing still have a place to go.
  ~VirtualPad() override {
    controllers_.reset();
    SetLogLevel(logLevel_);
    SDL_JoystickDetachVirtual(device_);
    SDL_Quit();
  }

  TEngine engine_;
  TLogLines log_;
  int logLevel_ = gLogLevel;
  // Stays at -1 when no pad is attached; a test that detaches the pad itself sets it back to this.
  int device_ = -1;
  std::unique_ptr<TGameController> controllers_ = std::make_unique<TGameController>();
};

TEST_F(VirtualPad, OpensOnceLogsItsNameAndClosesAgain) {
  ASSERT_GE(device_, 0) << SDL_GetError();
  // Takes SDL's device index and returns the instance id, which is what removal and SDL's lookup
  // below work with. The two numbers must not be mixed.
  const int id = controllers_->AddController(device_);
  ASSERT_GE(id, 0);
  EXPECT_TRUE(log_.Has("Added controller: Test Pad"));
  // Opening the same device again gives the id it already has and adds no second entry. An index
  // with no device behind it gives -1.
  EXPECT_EQ(controllers_->AddController(device_), id);
  EXPECT_EQ(controllers_->GetControllerCount(), 1);
  EXPECT_EQ(controllers_->AddController(device_ + 5), -1);

  // An unknown id is ignored and leaves the open pad alone.
  controllers_->RemoveController(id + 100);
  EXPECT_EQ(controllers_->GetControllerCount(), 1);
  controllers_->RemoveController(id);
  EXPECT_EQ(controllers_->GetControllerCount(), 0);
  EXPECT_TRUE(log_.Has("Closed controller: Test Pad"));
  // The double open was closed once: SDL has let go of the device.
  EXPECT_EQ(SDL_GameControllerFromInstanceID(id), nullptr);
}

TEST_F(VirtualPad, HapticRequestsOnAPadWithoutHapticsAreRefusedQuietly) {
  ASSERT_GE(controllers_->AddController(device_), 0);
  // Drops the line about the added pad, so that the check for an empty log at the end covers the
  // haptic calls alone.
  log_.lines.clear();
  EXPECT_FALSE(controllers_->StartRumble(500, 1.0f, 1.0f));
  EXPECT_FALSE(controllers_->StopRumble());
  THapticConstantArgs constant;
  constant.kind = 0;
  EXPECT_EQ(controllers_->CreateConstantEffect(constant), -1);
  EXPECT_FALSE(controllers_->StartEffect(1));
  EXPECT_FALSE(controllers_->StopAllEffects());
  EXPECT_EQ(controllers_->GetEffectRecordCount(), 0);
  // The first line is read for the message just when the check fails, and then there is one.
  EXPECT_TRUE(log_.lines.empty()) << log_.lines.front();
}

// Each request carries the number of a different effect family: a sine for the constant effect, a
// ramp for the periodic one, left/right for the condition, a constant for the ramp and a sine for
// left/right. All are refused with -1, and no pad has been opened.
TEST_F(VirtualPad, UnsupportedEffectKindsWarnAndGiveNoHandle) {
  THapticConstantArgs constant;
  constant.kind = 1;
  THapticPeriodicArgs periodic;
  periodic.kind = 6;
  THapticConditionArgs condition;
  condition.kind = 2;
  THapticRampArgs ramp;
  ramp.kind = 0;
  THapticLeftRightArgs leftRight;
  leftRight.kind = 1;
  EXPECT_EQ(controllers_->CreateConstantEffect(constant), -1);
  EXPECT_TRUE(log_.Has("Unsupported property for haptic constant effect"));
  EXPECT_EQ(controllers_->CreatePeriodicEffect(periodic), -1);
  EXPECT_EQ(controllers_->CreateConditionEffect(condition), -1);
  EXPECT_EQ(controllers_->CreateRampEffect(ramp), -1);
  EXPECT_EQ(controllers_->CreateLeftRightEffect(leftRight), -1);
  // Five refused calls, five lines: a refusal must not warn twice.
  EXPECT_EQ(log_.lines.size(), 5u);
}

// The frame pump hands the stick's motion on; the velocity it leads to moves the cursor.
class StickClient : public TFrameClientRecorder {
public:
  // The parameter hides the recorder's member of the same name, hence the this-> that gives the
  // frame pump its controllers.
  StickClient(TEngine& engine, TGameController& controllers) : TFrameClientRecorder(engine), controllers_(controllers) {
    this->controllers = &controllers;
  }
  // Motion arrives one axis at a time, so the last value of each is kept and the velocity is
  // worked out from the pair. Without that, moving y would lose the current x.
  void ControllerAxis(int axis, int value, int) override {
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) x_ = value;
    if (axis == SDL_CONTROLLER_AXIS_LEFTY) y_ = value;
    controllers_.SetCursorVelocityFromAxes(x_, y_, 8000, 0);
  }

private:
  TGameController& controllers_;
  int x_ = 0, y_ = 0;
};

TEST_F(VirtualPad, LeftStickMovesTheCursor) {
  StickClient client(engine_, *controllers_);
  const int id = controllers_->AddController(device_);
  ASSERT_GE(id, 0);
  SDL_Joystick* joystick = SDL_GameControllerGetJoystick(SDL_GameControllerFromInstanceID(id));
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -16384);
  FrameCallback(&engine_);
  // Each axis is divided by 8000 and cut to a whole number: 32767 gives 4 and -16384 gives -2. The
  // pointer, which began at (100, 100), moves by that in the same frame.
  EXPECT_EQ(controllers_->GetCursorVelocity(), TPoint(4, -2));
  EXPECT_EQ(engine_.input.pointer, TPoint(104, 98));
  // No axis changes before this frame, yet the pointer moves on by (4, -2), since a held stick
  // keeps its velocity.
  FrameCallback(&engine_);
  EXPECT_EQ(engine_.input.pointer, TPoint(108, 96));

  // 5000 is below the threshold of 8000 and counts as rest, so the velocity drops to zero and the
  // pointer stays where it is.
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 5000);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 0);
  FrameCallback(&engine_);
  EXPECT_EQ(engine_.input.pointer, TPoint(108, 96));
}

TEST_F(VirtualPad, ThePumpOpensAndClosesPluggedPadsThroughTheControllers) {
  TFrameClientRecorder client(engine_);
  client.controllers = controllers_.get();
  FrameCallback(&engine_);  // the pad attached by the fixture
  ASSERT_EQ(controllers_->GetControllerCount(), 1);
  ASSERT_EQ(client.keys.size(), 1u);
  EXPECT_EQ(client.keys[0].kind, eMsgControllerConnected);
  // The connection messages carry the pad's instance id in the modifiers field; the disconnection
  // further down must name the same one.
  const int id = client.keys[0].modifiers;
  EXPECT_GE(id, 0);
  EXPECT_TRUE(log_.Has("Added controller: Test Pad"));

  SDL_JoystickDetachVirtual(device_);
  // The pad is already gone, so the fixture's destructor must not detach that index a second time.
  device_ = -1;
  FrameCallback(&engine_);
  EXPECT_EQ(controllers_->GetControllerCount(), 0);
  ASSERT_EQ(client.keys.size(), 2u);
  EXPECT_EQ(client.keys[1].kind, eMsgControllerDisconnected);
  EXPECT_EQ(client.keys[1].modifiers, id);
  EXPECT_TRUE(log_.Has("Closed controller: Test Pad"));
}

TEST_F(VirtualPad, TheWalkVectorSteersTheCharacterOutsideCutscenesAndStopsItOnce) {
  TFrameClientRecorder client(engine_);
  client.controllers = controllers_.get();
  // The steps run in order on one set of controllers, and each builds on the one before. Walks
  // have a length of 100 whatever the deflection: (20000, -20000) has the direction (0.707,
  // -0.707) and gives (70, -70) once cut to whole numbers. The cutscene step adds no walk, but the
  // return to rest after it still gives its one stop.
  struct Step {
    int x, y;
    bool cutscene;
    std::vector<TPoint> walks;  // what this frame adds
  } steps[] = {
      {0, 0, false, {}},
      {20000, 0, false, {TPoint(100, 0)}},
      {20000, -20000, false, {TPoint(70, -70)}},
      {-30000, 9000, true, {}},
      {0, 0, false, {TPoint(0, 0)}},  // back at rest: one stop
      {0, 0, false, {}},
  };
  for (const Step& step : steps) {
    // Cleared for each frame, so that the comparison sees what this step adds and not the sum of
    // all steps.
    client.walks.clear();
    client.cutscene = step.cutscene;
    controllers_->SetWalkVectorFromAxes(step.x, step.y, 8000);
    FrameCallback(&engine_);
    EXPECT_EQ(client.walks, step.walks) << step.x << "," << step.y;
  }
}

TEST(GameControllerAxes, CursorVelocityFromAxes) {
  // The divisor is the threshold less the second value. With 8000 and 2000 it is 6000, so -20000
  // gives -3 and 9000 gives 1. When the two are equal the divisor would be zero, and the velocity
  // is zero instead.
  struct Case {
    int x, y, threshold, second;
    TPoint velocity;
  } cases[] = {
      {5000, 0, 8000, 0, TPoint(0, 0)},
      {16000, -16000, 8000, 0, TPoint(2, -2)},
      {-20000, 9000, 8000, 2000, TPoint(-3, 1)},
      {20000, 20000, 8000, 8000, TPoint(0, 0)},  // no divisor
      {8000, -8000, 8000, 0, TPoint(0, 0)},       // the threshold itself is still rest
  };
  TGameController controllers;
  // One object serves all cases, so a case at rest also shows that the velocity of the case before
  // it is replaced.
  for (const Case& c : cases) {
    controllers.SetCursorVelocityFromAxes(c.x, c.y, c.threshold, c.second);
    EXPECT_EQ(controllers.GetCursorVelocity(), c.velocity) << c.x << "," << c.y;
  }
}

TEST(GameControllerAxes, WalkVectorReportsOnlyTheReturnToRest) {
  TGameController controllers;
  controllers.SetWalkVectorFromAxes(20000, 0, 8000);
  // The vector keeps the raw axis values; the scaling to a length of 100 shows up in the walks
  // that the frame pump hands on.
  EXPECT_EQ(controllers.GetWalkVector(), TPoint(20000, 0));
  EXPECT_FALSE(controllers.IsWalkChanged());
  // Two calls without a check between them: first both axes move, then x falls back to 100, under
  // the threshold, while y stays at 30000.
  controllers.SetWalkVectorFromAxes(20000, 30000, 8000);
  controllers.SetWalkVectorFromAxes(100, 30000, 8000);
  // Still moving along y: not a stop.
  EXPECT_FALSE(controllers.IsWalkChanged());
  controllers.SetWalkVectorFromAxes(100, 100, 8000);
  EXPECT_EQ(controllers.GetWalkVector(), TPoint(0, 0));
  EXPECT_TRUE(controllers.IsWalkChanged());
  // The flag stays set until it is cleared. Staying at rest afterwards does not set it again,
  // which is what keeps the stop to a single one.
  controllers.ClearWalkChanged();
  controllers.SetWalkVectorFromAxes(0, 0, 8000);
  EXPECT_FALSE(controllers.IsWalkChanged());
}

TEST(GameControllerAxes, RumbleStrengthsStayWithinTheMotorsRange) {
  // Strength is scaled by 65000, so 0.5 gives 32500. Values above 1 are held at 65000, and
  // negative ones and NaN give 0, so a NaN never reaches the conversion to an integer.
  struct Case {
    float strength;
    unsigned magnitude;
  } cases[] = {
      {1.0f, 65000u}, {0.5f, 32500u}, {0.0f, 0u}, {1.01f, 65000u}, {7.0f, 65000u}, {-0.5f, 0u}, {std::nanf(""), 0u},
  };
  for (const Case& c : cases) EXPECT_EQ(GetRumbleMagnitude(c.strength), c.magnitude) << c.strength;
}

// Kind n stands for SDL's bit n, so 6 gives the ramp bit, 64. Kinds run from 0 to 10, and a number
// outside that range gives 0xFFFF. Directions are counted from 1, one above SDL's own values; 0
// cannot mark a wrong direction there, as it is SDL's value for polar.
TEST(GameControllerAxes, HapticKindBitsAndDirectionTypes) {
  EXPECT_EQ(GetHapticKindBit(0), static_cast<unsigned>(SDL_HAPTIC_CONSTANT));
  EXPECT_EQ(GetHapticKindBit(1), static_cast<unsigned>(SDL_HAPTIC_SINE));
  EXPECT_EQ(GetHapticKindBit(2), static_cast<unsigned>(SDL_HAPTIC_LEFTRIGHT));
  EXPECT_EQ(GetHapticKindBit(6), static_cast<unsigned>(SDL_HAPTIC_RAMP));
  EXPECT_EQ(GetHapticKindBit(10), static_cast<unsigned>(SDL_HAPTIC_FRICTION));
  EXPECT_EQ(GetHapticKindBit(11), 0xFFFFu);
  EXPECT_EQ(GetHapticKindBit(-1), 0xFFFFu);
  EXPECT_EQ(GetHapticDirectionType(1), static_cast<unsigned>(SDL_HAPTIC_POLAR));
  EXPECT_EQ(GetHapticDirectionType(2), static_cast<unsigned>(SDL_HAPTIC_CARTESIAN));
  EXPECT_EQ(GetHapticDirectionType(3), static_cast<unsigned>(SDL_HAPTIC_SPHERICAL));
  EXPECT_EQ(GetHapticDirectionType(0), 0xFFFFu);
}

}  // namespace
