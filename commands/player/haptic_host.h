// What the haptic commands ask of the game controllers: the rumble and the effects they create
// on every controller's haptic device. The game hands its controllers to its state
// (TPlayerCommandHosts).
#pragma once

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

class THapticHost {
public:
  /// Strengths 0.0 to 1.0; length -1 rumbles until stopped. True when a controller rumbles.
  virtual bool StartRumble(int lengthMs, float large, float small) = 0;
  virtual bool StopRumble() = 0;
  /// By the effect id the creators return.
  virtual bool StartEffect(int handle) = 0;
  virtual bool StopEffect(int handle) = 0;
  virtual bool StopAllEffects() = 0;
  /// Each gives the new effect id, or -1 when no controller made the effect.
  virtual int CreateConstantEffect(const THapticConstantArgs& args) = 0;
  virtual int CreatePeriodicEffect(const THapticPeriodicArgs& args) = 0;
  virtual int CreateConditionEffect(const THapticConditionArgs& args) = 0;
  virtual int CreateRampEffect(const THapticRampArgs& args) = 0;
  virtual int CreateLeftRightEffect(const THapticLeftRightArgs& args) = 0;

protected:
  ~THapticHost() = default;
};
