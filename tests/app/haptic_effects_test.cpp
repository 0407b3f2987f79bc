// The game controllers' rumble and effects on stand-in force-feedback devices: what each call
// hands to SDL's haptic interface, compared with effects filled here from SDL's own structures.
#include "app/game_controllers.h"
#include "base/log.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

/// Plays every effect type on the given axes; keeps each effect it was handed.
class FakeHapticDevice final : public THapticDevice {
public:
  // The mask consists of SDL_HAPTIC_ bits and decides which effects the controllers will try here;
  // the axis count decides how many entries of a condition effect they fill.
  FakeHapticDevice(unsigned supported, int axes) : supported_(supported), axes_(axes) {}
  unsigned Query() override { return supported_; }
  int NumAxes() override { return axes_; }
  int NumEffects() override { return 16; }
  // Ids are indexes into created. The rumble effect is made on attaching and takes 0, so the first
  // effect a test creates gets 1 on the device.
  int NewEffect(SDL_HapticEffect& effect) override {
    created.push_back(effect);
    return static_cast<int>(created.size()) - 1;
  }
  // The call is recorded even when the id is unknown and the answer is -1, so updated counts
  // attempts, not successes.
  int UpdateEffect(int id, SDL_HapticEffect& effect) override {
    updated.push_back(effect);
    return id >= 0 && id < static_cast<int>(created.size()) ? 0 : -1;
  }
  // The second argument is dropped and every id succeeds; what counts for the tests is which ids
  // were run and in what order.
  int RunEffect(int id, uint32_t) override {
    runs.push_back(id);
    return 0;
  }
  int StopEffect(int id) override {
    stops.push_back(id);
    return 0;
  }
  int StopAll() override {
    ++stopAlls;
    return 0;
  }
  std::vector<SDL_HapticEffect> created, updated;
  std::vector<int> runs, stops;
  int stopAlls = 0;

private:
  unsigned supported_;
  int axes_;
};

// SDL2 keeps its effect types and device features in the low 16 bits, so this mask claims them
// all. Tests clear single bits to get a weaker device.
constexpr unsigned kEverything = 0xFFFFu;

class HapticEffects : public testing::Test {
protected:
  // The reference is taken before the move, because afterwards the controllers own the device. It
  // stays usable to the end of the test, as no test detaches a device.
  FakeHapticDevice& Attach(const char* name, unsigned supported = kEverything, int axes = 2) {
    auto device = std::make_unique<FakeHapticDevice>(supported, axes);
    FakeHapticDevice& kept = *device;
    controllers.AttachHapticDevice(name, std::move(device));
    return kept;
  }
  // Compares the whole union, including fields that the effect's type does not use. A stray value
  // there counts as a difference, which is why every expected effect starts from {}.
  static bool Same(const SDL_HapticEffect& a, const SDL_HapticEffect& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

  TGameController controllers;
};

TEST_F(HapticEffects, RumbleDrivesTheMotorsUpTo65000) {
  EXPECT_FALSE(controllers.StartRumble(500, 1.0f, 0.0f));
  FakeHapticDevice& pad = Attach("Pad");
  ASSERT_EQ(pad.created.size(), 1u);  // the rumble effect, made once the device is known
  EXPECT_EQ(pad.created[0].type, SDL_HAPTIC_LEFTRIGHT);
  ASSERT_TRUE(controllers.StartRumble(500, 1.0f, 0.0f));
  // A negative duration means no end and must arrive as SDL_HAPTIC_INFINITY, not as a huge number
  // of milliseconds.
  ASSERT_TRUE(controllers.StartRumble(-1, 0.5f, 0.5f));
  // Both starts changed the one effect made on attaching; a new effect for each start would use up
  // the device's slots.
  ASSERT_EQ(pad.updated.size(), 2u);
  EXPECT_EQ(pad.updated[0].leftright.large_magnitude, 65000);
  EXPECT_EQ(pad.updated[0].leftright.small_magnitude, 0);
  EXPECT_EQ(pad.updated[0].leftright.length, 500u);
  // Strengths from 0 to 1 are scaled by 65000, so 0.5 gives 32500.
  EXPECT_EQ(pad.updated[1].leftright.large_magnitude, 32500);
  EXPECT_EQ(pad.updated[1].leftright.length, SDL_HAPTIC_INFINITY);
  EXPECT_EQ(pad.runs, (std::vector<int>{0, 0}));
  EXPECT_TRUE(controllers.StopRumble());
  // The rumble is stopped by stopping everything on the device, not by StopEffect(0), so other
  // running effects end with it.
  EXPECT_EQ(pad.stopAlls, 1);
}

// Creations answer -1, which cannot be mistaken for an effect since real ids start at 1.
TEST_F(HapticEffects, WithoutControllersNothingIsMade) {
  EXPECT_EQ(controllers.CreateConstantEffect({}), -1);
  THapticLeftRightArgs leftRight;
  leftRight.kind = 2;
  EXPECT_EQ(controllers.CreateLeftRightEffect(leftRight), -1);
  EXPECT_FALSE(controllers.StartEffect(1));
  EXPECT_FALSE(controllers.StopEffect(1));
  EXPECT_FALSE(controllers.StopAllEffects());
  EXPECT_FALSE(controllers.StopRumble());
}

// A creation uses up one number for each device that took the effect and returns the first of
// them. With two devices the first creation holds 1 and 2, so the next begins at 3.
TEST_F(HapticEffects, TwoDevicesGiveIdsOneThenThree) {
  Attach("First");
  Attach("Second");
  THapticConstantArgs constant;
  constant.kind = 0;
  EXPECT_EQ(controllers.CreateConstantEffect(constant), 1);
  EXPECT_EQ(controllers.CreateConstantEffect(constant), 3);
}

TEST_F(HapticEffects, EachCreationRecordsOnePairPerDevice) {
  FakeHapticDevice& first = Attach("First");
  FakeHapticDevice& second = Attach("Second", kEverything & ~SDL_HAPTIC_SINE);
  THapticPeriodicArgs sine;
  sine.kind = 1;
  EXPECT_EQ(controllers.CreatePeriodicEffect(sine), 1);  // the first device's effect 1 only
  THapticConstantArgs constant;
  constant.kind = 0;
  // The sine used up number 1 alone. This effect goes to both devices and holds 2 and 3, so the
  // same creation once more returns 4.
  EXPECT_EQ(controllers.CreateConstantEffect(constant), 2);
  EXPECT_EQ(controllers.CreateConstantEffect(constant), 4);
  // Each device runs its own effect of the creation: 2 on the first, 1 on the second (the
  // rumble is effect 0 of each), never the other's number.
  EXPECT_TRUE(controllers.StartEffect(2));
  EXPECT_EQ(first.runs, (std::vector<int>{2}));
  EXPECT_EQ(second.runs, (std::vector<int>{1}));
  // Number 1 is the sine, which the second device never received, so nothing may be stopped there.
  EXPECT_TRUE(controllers.StopEffect(1));
  EXPECT_EQ(first.stops, (std::vector<int>{1}));
  EXPECT_TRUE(second.stops.empty());
  EXPECT_TRUE(controllers.StopAllEffects());
  // The three creations used the numbers 1 to 5, so 9 belongs to no effect.
  EXPECT_FALSE(controllers.StartEffect(9));
}

TEST_F(HapticEffects, ADeviceWithoutTheTypeIsSkippedWithAWarning) {
  // The level is global and has to be put back for later tests. EXPECT does not leave the function
  // on failure, so the restoring line below is reached either way.
  const int level = gLogLevel;
  SetLogLevel(kLogMax);
  // The left/right bit lets the rumble effect be made, so the device is in use and only the ramp
  // is refused.
  Attach("Plain Pad", SDL_HAPTIC_LEFTRIGHT);
  THapticRampArgs ramp;
  ramp.kind = 6;
  EXPECT_EQ(controllers.CreateRampEffect(ramp), -1);
  SetLogLevel(level);
}

TEST_F(HapticEffects, EveryFamilyFillsSdlsStructure) {
  FakeHapticDevice& pad = Attach("Pad", kEverything, 2);

  THapticConstantArgs constant;
  // The kinds in these tests are the bit positions of SDL2's effect types: 0 is
  // SDL_HAPTIC_CONSTANT, and 4 below is 1 << 4, SDL_HAPTIC_SAWTOOTHUP.
  constant.kind = 0;
  // The first number chooses the coordinates: 1 polar, 2 Cartesian, 3 spherical. Each is one above
  // SDL2's own constant, so it has to be translated and cannot be passed through.
  constant.direction = {1, {20000, 0, 0}};
  constant.length = 1000;
  constant.level = 0x6000;
  // The order is attack length, attack level, fade length, fade level. A level of -1 means not
  // given and leaves SDL's field at 0, not at 0xFFFF.
  constant.envelope = {1000, -1, 1000, -1};
  SDL_HapticEffect expected{};
  expected.constant.type = SDL_HAPTIC_CONSTANT;
  expected.constant.direction.type = SDL_HAPTIC_POLAR;
  expected.constant.direction.dir[0] = 20000;
  expected.constant.length = 1000;
  expected.constant.level = 0x6000;
  expected.constant.attack_length = 1000;
  expected.constant.fade_length = 1000;
  ASSERT_EQ(controllers.CreateConstantEffect(constant), 1);
  EXPECT_TRUE(Same(pad.created.back(), expected)) << "constant";

  THapticPeriodicArgs periodic;
  periodic.kind = 4;
  periodic.direction = {2, {1, -2, 3}};
  periodic.length = 5000;
  periodic.delay = 20;
  periodic.period = 500;
  periodic.magnitude = 0x5000;
  periodic.offset = -7;
  periodic.phase = 9000;
  periodic.envelope = {1, 2, 3, 4};
  // The families share the storage of one union, so without clearing it the constant effect's
  // values would remain under the periodic ones and spoil the byte comparison.
  expected = SDL_HapticEffect{};
  SDL_HapticPeriodic& p = expected.periodic;
  p.type = SDL_HAPTIC_SAWTOOTHUP;
  p.direction.type = SDL_HAPTIC_CARTESIAN;
  p.direction.dir[0] = 1, p.direction.dir[1] = -2, p.direction.dir[2] = 3;
  p.length = 5000, p.delay = 20, p.period = 500, p.magnitude = 0x5000, p.offset = -7, p.phase = 9000;
  p.attack_length = 1, p.attack_level = 2, p.fade_length = 3, p.fade_level = 4;
  ASSERT_EQ(controllers.CreatePeriodicEffect(periodic), 2);
  EXPECT_TRUE(Same(pad.created.back(), expected)) << "periodic";

  // The arguments carry one value for each side and are spread over the axes. No direction is set,
  // and the expected one stays zeroed.
  THapticConditionArgs condition;
  condition.kind = 7;
  condition.length = 5000;
  condition.rightSaturation = 0xFFFF;
  condition.leftSaturation = 0xFFFF;
  condition.rightCoefficient = 0x2000;
  condition.leftCoefficient = 0x2000;
  condition.center = 0x1000;
  expected = SDL_HapticEffect{};
  SDL_HapticCondition& c = expected.condition;
  c.type = SDL_HAPTIC_SPRING;
  c.length = 5000;
  for (int axis = 0; axis < 2; ++axis) {  // the device's two axes, the third left at 0
    c.right_sat[axis] = 0xFFFF, c.left_sat[axis] = 0xFFFF;
    c.right_coeff[axis] = 0x2000, c.left_coeff[axis] = 0x2000;
    c.center[axis] = 0x1000;
  }
  ASSERT_EQ(controllers.CreateConditionEffect(condition), 3);
  EXPECT_TRUE(Same(pad.created.back(), expected)) << "condition";

  THapticRampArgs ramp;
  ramp.kind = 6;
  // Spherical coordinates need two angles, so the 77 must be dropped; copied along, it would make
  // the comparison fail.
  ramp.direction = {3, {9000, 4500, 77}};
  ramp.length = 300;
  ramp.start = -0x1000;
  ramp.end = 0x6000;
  expected = SDL_HapticEffect{};
  SDL_HapticRamp& r = expected.ramp;
  r.type = SDL_HAPTIC_RAMP;
  r.direction.type = SDL_HAPTIC_SPHERICAL;
  r.direction.dir[0] = 9000, r.direction.dir[1] = 4500;
  r.length = 300, r.start = -0x1000, r.end = 0x6000;
  ASSERT_EQ(controllers.CreateRampEffect(ramp), 4);
  EXPECT_TRUE(Same(pad.created.back(), expected)) << "ramp";

  THapticLeftRightArgs leftRight;
  leftRight.kind = 2;
  leftRight.length = 5000;
  leftRight.largeMagnitude = 0x3000;
  leftRight.smallMagnitude = 0xFFFF;
  expected = SDL_HapticEffect{};
  expected.leftright.type = SDL_HAPTIC_LEFTRIGHT;
  expected.leftright.length = 5000;
  expected.leftright.large_magnitude = 0x3000;
  expected.leftright.small_magnitude = 0xFFFF;
  // With a single device each creation takes one number, so the five families get 1 to 5.
  ASSERT_EQ(controllers.CreateLeftRightEffect(leftRight), 5);
  EXPECT_TRUE(Same(pad.created.back(), expected)) << "left/right";
}

}  // namespace
