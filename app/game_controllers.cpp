// Game controllers through SDL's game-controller API, with rumble and effects through its
// haptic API.
#include "app/game_controllers.h"

#include "base/log.h"
#include "base/tstring.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// The instance id stays with a controller for as long as it is connected, unlike the device index
// passed to AddController, so it is the key for records here.
int InstanceOf(SDL_GameController* controller) {
  return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
}

std::string NameOf(SDL_GameController* controller) {
  const char* name = SDL_GameControllerName(controller);
  // SDL may return null for an unnamed controller, and building a std::string from null is
  // undefined behaviour.
  return name ? name : "";
}

// Every effect argument of -1 means 0; values go into SDL's fields by plain truncation.
int Arg(int value) { return value == -1 ? 0 : value; }
// Truncation keeps the low 16 bits: 70000 becomes 4464 and -2 becomes 65534, while -1 is caught by
// Arg first and becomes 0.
Uint16 U16(int value) { return static_cast<Uint16>(Arg(value)); }
Sint16 S16(int value) { return static_cast<Sint16>(Arg(value)); }

// The constant, periodic and ramp effects carry the same envelope fields.
template <class TEffect>
void SetEnvelope(TEffect& effect, const THapticEnvelope& envelope) {
  effect.attack_length = U16(envelope.attackLength);
  effect.attack_level = U16(envelope.attackLevel);
  effect.fade_length = U16(envelope.fadeLength);
  effect.fade_level = U16(envelope.fadeLevel);
}

// Kind 1 sets no type because SDL's polar type is 0, which the zeroed result already holds; its
// angle goes into the first slot. An unknown kind falls through to the same zeroed polar
// direction.
SDL_HapticDirection DirectionOf(const THapticDirection& direction) {
  SDL_HapticDirection result{};
  switch (direction.kind) {
    case 1: result.dir[0] = direction.values[0]; break;
    case 2:
      result.type = SDL_HAPTIC_CARTESIAN;
      for (int i = 0; i < 3; ++i) result.dir[i] = direction.values[i];
      break;
    case 3:
      result.type = SDL_HAPTIC_SPHERICAL;
      result.dir[0] = direction.values[0];
      result.dir[1] = direction.values[1];
      break;
    default: break;
  }
  return result;
}

// Returns true whatever the log level, so the creators can chain it behind their range check with
// && and leave with -1 in a single condition.
bool Refused(const char* family) {
  if (gLogLevel >= kLogWarning) LogWithUTF8(kLogWarning, L"Unsupported property for haptic %s effect", family);
  return true;
}

}  // namespace

unsigned GetRumbleMagnitude(float strength) {
  // 65000 rather than 65535 is the full strength the games were tuned with. Outside 0..1 the
  // 16-bit field would wrap round, so a little over full strength barely moved the motor.
  const float clamped = strength > 1.0f ? 1.0f : strength > 0.0f ? strength : 0.0f;  // NaN is 0
  // The clamp above keeps the product between 0 and 65000, so it fits SDL's 16-bit magnitude
  // field; a strength of 0.5 gives 32500.
  return static_cast<unsigned>(clamped * 65000.0f);
}

// Kind 2 gives 1 << 2 = 4, SDL's left-right bit. The 0xFFFF fallback matches a device that reports
// any of the low 16 capabilities, so CreateEffect does not turn it away at its capability check;
// the typed creators refuse kinds outside their range before they get here.
unsigned GetHapticKindBit(int kind) { return kind >= 0 && kind <= 10 ? 1u << kind : 0xFFFFu; }

unsigned GetHapticDirectionType(int kind) { return kind >= 1 && kind <= 3 ? static_cast<unsigned>(kind - 1) : 0xFFFFu; }

TGameController::TGameController() = default;

// The loop ends because RemoveController erases the record it finds, and the id passed in comes
// from a record still in the list.
TGameController::~TGameController() {
  while (!controllers_.empty()) RemoveController(controllers_.back().instanceId);
}

int TGameController::AddController(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return -1;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) return -1;
  const int id = InstanceOf(controller);
  // Opening a device twice yields the same instance id, so a repeated add returns the existing id
  // and creates neither a second record nor a second haptic device.
  for (const TControllerRecord& record : controllers_)
    if (record.instanceId == id) {
      // SDL counts opens: this close only drops the second one.
      SDL_GameControllerClose(controller);
      return id;
    }
  if (gLogLevel >= kLogInfo) LogWithUTF8(kLogInfo, L"Added controller: %s", NameOf(controller));
  SDL_Joystick* joystick = SDL_GameControllerGetJoystick(controller);
  // The rumble id starts at -1 and is filled in by AddRecord, which needs the haptic device to be
  // in the record first.
  AddRecord({controller, id, NameOf(controller), OpenHapticDevice(joystick), -1});
  return id;
}

int TGameController::AttachHapticDevice(const std::string& name, std::unique_ptr<THapticDevice> device) {
  // Ids count down from -2, so an attached device can't be confused with the -1 that AddController
  // returns on failure, nor with SDL's non-negative instance ids.
  const int id = nextAttachedId_--;
  AddRecord({nullptr, id, name, std::move(device), -1});
  return id;
}

void TGameController::AddRecord(TControllerRecord record) {
  if (record.haptic) {
    if (gLogLevel >= kLogInfo) {
      LogMessage(kLogInfo, L"Haptic Effects: %d", record.haptic->NumEffects());
      LogMessage(kLogInfo, L"Haptic Query: %d", static_cast<int>(record.haptic->Query()));
    }
    // An empty left-right effect is uploaded once per device to reserve its slot. StartRumble then
    // only updates that slot with real values, instead of creating an effect for each rumble.
    SDL_HapticEffect rumble{};
    rumble.type = SDL_HAPTIC_LEFTRIGHT;
    record.rumbleId = record.haptic->NewEffect(rumble);
  }
  controllers_.push_back(std::move(record));
}

std::vector<SDL_GameController*> TGameController::GetOpenedControllers() const {
  std::vector<SDL_GameController*> list;
  for (const TControllerRecord& record : controllers_)
    if (record.controller) list.push_back(record.controller);
  return list;
}

void TGameController::RemoveController(int instanceId) {
  for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
    if (it->instanceId != instanceId) continue;
    // The haptic device was opened from this controller's joystick, so it is released before the
    // controller is closed. The effect records stay in effects_: DeviceOf finds no controller for
    // them and they are skipped.
    it->haptic.reset();
    if (gLogLevel >= kLogInfo) LogWithUTF8(kLogInfo, L"Closed controller: %s", it->name);
    if (it->controller) SDL_GameControllerClose(it->controller);
    controllers_.erase(it);
    // The erase invalidates the iterator, so the loop must not go on. An id that is not in the
    // list changes nothing.
    return;
  }
}

bool TGameController::StartRumble(int lengthMs, float large, float small) {
  bool any = false;
  for (const TControllerRecord& record : controllers_) {
    // Covers both controllers without haptics and devices that refused the rumble slot in
    // AddRecord.
    if (!record.haptic || record.rumbleId < 0) continue;
    SDL_HapticEffect effect{};
    effect.type = SDL_HAPTIC_LEFTRIGHT;
    effect.leftright.type = SDL_HAPTIC_LEFTRIGHT;
    // -1 asks for SDL's endless rumble; any other negative length would wrap round to it too.
    effect.leftright.length = lengthMs == -1 ? SDL_HAPTIC_INFINITY : static_cast<Uint32>(lengthMs > 0 ? lengthMs : 0);
    effect.leftright.large_magnitude = static_cast<Uint16>(GetRumbleMagnitude(large));
    effect.leftright.small_magnitude = static_cast<Uint16>(GetRumbleMagnitude(small));
    // The new values must reach the device before the effect runs, and a controller counts only if
    // both calls return 0. One that fails does not stop the others from being tried.
    if (record.haptic->UpdateEffect(record.rumbleId, effect) == 0 && record.haptic->RunEffect(record.rumbleId, 1) == 0)
      any = true;
  }
  return any;
}

bool TGameController::StopRumble() {
  bool any = false;
  for (const TControllerRecord& record : controllers_)
    if (record.haptic && record.rumbleId >= 0 && record.haptic->StopAll() == 0) any = true;
  return any;
}

// Uploads the effect to each connected device that supports it, all under one shared handle.
// Controllers added later do not receive effects created earlier.
int TGameController::CreateEffect(int kind, SDL_HapticEffect& effect) {
  const unsigned bit = GetHapticKindBit(kind);
  if (controllers_.empty()) return -1;
  // Handles stay unique because records are only ever appended. If two controllers accept the
  // first effect, both records get handle 1 and the next effect gets handle 3, so handles may skip
  // numbers. When no device accepts, nothing is recorded and the number is used again.
  const int handle = static_cast<int>(effects_.size()) + 1;
  int result = -1;
  for (const TControllerRecord& record : controllers_) {
    if (!record.haptic) continue;
    if ((record.haptic->Query() & bit) == 0) {
      if (gLogLevel >= kLogWarning) LogWithUTF8(kLogWarning, L"controller: %s does not support this effect", record.name);
      continue;
    }
    const int id = record.haptic->NewEffect(effect);
    if (id < 0) continue;
    effects_.push_back({handle, id, record.instanceId});
    result = handle;
  }
  return result;
}

// A device's effect ids are its own: each recorded one runs on the device that made it only, as
// another device may hold a different effect under the same id.
bool TGameController::StartEffect(int handle) {
  bool any = false;
  for (const TEffectRecord& effect : effects_)
    if (THapticDevice* device = DeviceOf(effect, handle); device && device->RunEffect(effect.effectId, 1) == 0) any = true;
  return any;
}

bool TGameController::StopEffect(int handle) {
  bool any = false;
  for (const TEffectRecord& effect : effects_)
    if (THapticDevice* device = DeviceOf(effect, handle); device && device->StopEffect(effect.effectId) == 0) any = true;
  return any;
}

// Checks the handle here so that the callers can simply walk all records. The pointer is borrowed
// from the controller's record and is valid only while that record exists.
THapticDevice* TGameController::DeviceOf(const TEffectRecord& effect, int handle) const {
  if (effect.handle != handle) return nullptr;
  for (const TControllerRecord& record : controllers_)
    if (record.instanceId == effect.instanceId) return record.haptic.get();
  return nullptr;
}

bool TGameController::StopAllEffects() {
  bool any = false;
  for (const TControllerRecord& record : controllers_)
    if (record.haptic) {
      record.haptic->StopAll();
      // True here means that a haptic device was present; the result of StopAll is not looked at.
      any = true;
    }
  return any;
}

int TGameController::ConditionAxes() const {
  int axes = 0;
  for (const TControllerRecord& record : controllers_)
    if (record.haptic) axes = std::max(axes, std::min(record.haptic->NumAxes(), 3));
  return axes;
}

int TGameController::CreateConstantEffect(const THapticConstantArgs& args) {
  if (args.kind != 0 && Refused("constant")) return -1;
  SDL_HapticEffect effect{};
  SDL_HapticConstant& c = effect.constant;
  c.type = static_cast<Uint16>(GetHapticKindBit(args.kind));
  c.direction = DirectionOf(args.direction);
  // Arg turns -1 into 0, so unlike in StartRumble a length of -1 does not ask for an endless
  // effect here.
  c.length = static_cast<Uint32>(Arg(args.length));
  c.delay = U16(args.delay);
  c.level = S16(args.level);
  SetEnvelope(c, args.envelope);
  return CreateEffect(args.kind, effect);
}

int TGameController::CreatePeriodicEffect(const THapticPeriodicArgs& args) {
  if ((args.kind < 1 || args.kind > 5) && Refused("periodic")) return -1;
  SDL_HapticEffect effect{};
  SDL_HapticPeriodic& p = effect.periodic;
  p.type = static_cast<Uint16>(GetHapticKindBit(args.kind));
  p.direction = DirectionOf(args.direction);
  p.length = static_cast<Uint32>(Arg(args.length));
  p.delay = U16(args.delay);
  p.period = U16(args.period);
  p.magnitude = S16(args.magnitude);
  p.offset = S16(args.offset);
  p.phase = U16(args.phase);
  SetEnvelope(p, args.envelope);
  return CreateEffect(args.kind, effect);
}

int TGameController::CreateConditionEffect(const THapticConditionArgs& args) {
  // Kinds 7 to 10 map to SDL's spring, damper, inertia and friction bits.
  if ((args.kind < 7 || args.kind > 10) && Refused("condition")) return -1;
  SDL_HapticEffect effect{};
  SDL_HapticCondition& c = effect.condition;
  c.type = static_cast<Uint16>(GetHapticKindBit(args.kind));
  c.length = static_cast<Uint32>(Arg(args.length));
  c.delay = U16(args.delay);
  // One value per axis, for as many axes (up to SDL's three) as a controller's device has.
  for (int axis = 0; axis < ConditionAxes(); ++axis) {
    c.right_sat[axis] = U16(args.rightSaturation);
    c.left_sat[axis] = U16(args.leftSaturation);
    c.right_coeff[axis] = S16(args.rightCoefficient);
    c.left_coeff[axis] = S16(args.leftCoefficient);
    c.deadband[axis] = U16(args.deadband);
    c.center[axis] = S16(args.center);
  }
  return CreateEffect(args.kind, effect);
}

int TGameController::CreateRampEffect(const THapticRampArgs& args) {
  if (args.kind != 6 && Refused("ramp")) return -1;
  SDL_HapticEffect effect{};
  SDL_HapticRamp& r = effect.ramp;
  r.type = static_cast<Uint16>(GetHapticKindBit(args.kind));
  r.direction = DirectionOf(args.direction);
  r.length = static_cast<Uint32>(Arg(args.length));
  r.delay = U16(args.delay);
  r.start = S16(args.start);
  r.end = S16(args.end);
  SetEnvelope(r, args.envelope);
  return CreateEffect(args.kind, effect);
}

int TGameController::CreateLeftRightEffect(const THapticLeftRightArgs& args) {
  // The type below is fixed, so the kind has to be 2 for the capability bit tested in CreateEffect
  // to match it.
  if (args.kind != 2 && Refused("left-right")) return -1;
  SDL_HapticEffect effect{};
  SDL_HapticLeftRight& l = effect.leftright;
  l.type = SDL_HAPTIC_LEFTRIGHT;
  l.length = static_cast<Uint32>(Arg(args.length));
  // Magnitudes are taken as raw 16-bit values here, not as the 0 to 1 strengths that
  // GetRumbleMagnitude scales for StartRumble.
  l.large_magnitude = U16(args.largeMagnitude);
  l.small_magnitude = U16(args.smallMagnitude);
  return CreateEffect(args.kind, effect);
}

void TGameController::SetCursorVelocityFromAxes(int x, int y, int threshold, int second) {
  const int divisor = threshold - second;
  // With threshold 8000 and second 6000 the divisor is 2000: an axis at 17000 moves the cursor by
  // 8 and one at -17000 by -8, while 8000 itself still counts as rest. Equal thresholds give no
  // movement instead of a division by zero.
  auto velocity = [&](int value) { return std::abs(value) > threshold && divisor != 0 ? value / divisor : 0; };
  cursorVelocity_ = TPoint(velocity(x), velocity(y));
}

// Keeps raw axis values past the threshold and zeroes the rest. The changed flag marks the moment
// the last non-zero component drops to 0, not the start of a walk, and stays set until
// ClearWalkChanged.
void TGameController::SetWalkVectorFromAxes(int x, int y, int threshold) {
  if (std::abs(x) > threshold) {
    walk_.x = x;
  } else {
    // The old x must be tested before it is zeroed. If (20000, 15000) is released in one call,
    // this test fails because y is still set, x becomes 0, and the y branch then raises the flag.
    if (walk_.x != 0 && walk_.y == 0) walkChanged_ = true;
    walk_.x = 0;
  }
  if (std::abs(y) > threshold) {
    walk_.y = y;
  } else {
    if (walk_.y != 0 && walk_.x == 0) walkChanged_ = true;
    walk_.y = 0;
  }
}
