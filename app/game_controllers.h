// TGameController: the open game controllers, their haptic devices and rumble, the haptic
// effects the Lua commands create, and the stick state that moves the cursor and the character.
#pragma once

#include "base/geometry.h"

#include <vector>

union SDL_HapticEffect;
typedef struct _SDL_GameController SDL_GameController;
typedef struct _SDL_Haptic SDL_Haptic;

/// A direction of the effect commands: kind 0 none, 1 polar, 2 cartesian, 3 spherical.
struct THapticDirection {
  int kind = 0;
  int values[3] = {0, 0, 0};
};

/// The attack and fade of an effect; -1 stands for 0, as for every effect argument.
struct THapticEnvelope {
  int attackLength = -1;
  int attackLevel = -1;
  int fadeLength = -1;
  int fadeLevel = -1;
};

struct THapticConstantArgs {
  int kind = -1;
  THapticDirection direction;
  int length = -1, delay = -1, level = -1;
  THapticEnvelope envelope;
};

struct THapticPeriodicArgs {
  int kind = -1;
  THapticDirection direction;
  int length = -1, delay = -1, period = -1, magnitude = -1, offset = -1, phase = -1;
  THapticEnvelope envelope;
};

struct THapticConditionArgs {
  int kind = -1;
  int length = -1, delay = -1, rightSaturation = -1, leftSaturation = -1, rightCoefficient = -1,
      leftCoefficient = -1, deadband = -1, center = -1;
};

struct THapticRampArgs {
  int kind = -1;
  THapticDirection direction;
  int length = -1, delay = -1, start = -1, end = -1;
  THapticEnvelope envelope;
};

struct THapticLeftRightArgs {
  int kind = -1;
  int length = -1, largeMagnitude = -1, smallMagnitude = -1;
};

class TGameController {
public:
  TGameController();
  virtual ~TGameController();
  TGameController(const TGameController&) = delete;
  TGameController& operator=(const TGameController&) = delete;

  /// The joystick instance id of the opened controller, or -1; a device opened already keeps
  /// its one record.
  int AddController(int deviceIndex);
  void RemoveController(int instanceId);
  int GetControllerCount() const { return static_cast<int>(controllers_.size()); }

  /// Strengths 0.0 to 1.0. True when at least one controller received it.
  bool StartRumble(int lengthMs, float large, float small);
  bool StopRumble();

  /// The new effect handle, or -1 when no controller accepted it.
  int CreateEffect(int kind, SDL_HapticEffect& effect);
  bool StartEffect(int handle);
  bool StopEffect(int handle);
  bool StopAllEffects();
  /// One SDL effect id, on every haptic controller.
  bool RunEffectId(int effectId);
  bool StopEffectId(int effectId);
  int GetEffectRecordCount() const { return static_cast<int>(effects_.size()); }

  int CreateConstantEffect(const THapticConstantArgs& args);
  int CreatePeriodicEffect(const THapticPeriodicArgs& args);
  int CreateConditionEffect(const THapticConditionArgs& args);
  int CreateRampEffect(const THapticRampArgs& args);
  int CreateLeftRightEffect(const THapticLeftRightArgs& args);

  /// Sets the cursor velocity that the frame pump adds each frame.
  void SetCursorVelocityFromAxes(int x, int y, int threshold, int second);
  void SetWalkVectorFromAxes(int x, int y, int threshold);
  TPoint GetWalkVector() const { return walk_; }
  bool IsWalkChanged() const { return walkChanged_; }
  void ClearWalkChanged() { walkChanged_ = false; }

private:
  struct TControllerRecord {
    SDL_GameController* controller;
    SDL_Haptic* haptic;  // null without haptics
    int rumbleId;        // -1 when the device refused the rumble effect
  };
  struct TEffectRecord {
    int handle;
    int effectId;
  };

  std::vector<TControllerRecord> controllers_;
  std::vector<TEffectRecord> effects_;
  TPoint walk_;
  bool walkChanged_ = false;
};

/// The motor magnitude of a rumble strength: 0.0 to 1.0 give 0 to 65000, beyond them the ends.
unsigned GetRumbleMagnitude(float strength);
/// The SDL haptic bit of an effect kind 0 to 10; 0xFFFF for any other kind.
unsigned GetHapticKindBit(int kind);
/// Direction kinds 1 to 3 give SDL's direction types 0 to 2; anything else 0xFFFF.
unsigned GetHapticDirectionType(int kind);
