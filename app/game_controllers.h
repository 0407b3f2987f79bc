// TGameController: the open game controllers, their haptic devices and rumble, the haptic
// effects the Lua commands create, and the stick state that moves the cursor and the character.
#pragma once

#include "base/geometry.h"
#include "app/haptic_device.h"
#include "commands/player/haptic_host.h"

#include <memory>
#include <string>

#include <vector>

union SDL_HapticEffect;
typedef struct _SDL_GameController SDL_GameController;

class TGameController final : public THapticHost {
public:
  TGameController();
  ~TGameController();
  TGameController(const TGameController&) = delete;
  TGameController& operator=(const TGameController&) = delete;

  /// The joystick instance id of the opened controller, or -1; a device opened already keeps
  /// its one record.
  int AddController(int deviceIndex);
  /// A controller known only by its force-feedback device, as tests stand in for one; its id
  /// is negative, never a joystick's.
  int AttachHapticDevice(const std::string& name, std::unique_ptr<THapticDevice> device);
  void RemoveController(int instanceId);
  int GetControllerCount() const { return static_cast<int>(controllers_.size()); }
  /// In the order they were opened.
  std::vector<SDL_GameController*> GetOpenedControllers() const;

  /// Strengths 0.0 to 1.0. True when at least one controller received it.
  bool StartRumble(int lengthMs, float large, float small) override;
  bool StopRumble() override;

  /// The new effect handle, or -1 when no controller accepted it.
  int CreateEffect(int kind, SDL_HapticEffect& effect);
  bool StartEffect(int handle) override;
  bool StopEffect(int handle) override;
  bool StopAllEffects() override;
  int GetEffectRecordCount() const { return static_cast<int>(effects_.size()); }

  int CreateConstantEffect(const THapticConstantArgs& args) override;
  int CreatePeriodicEffect(const THapticPeriodicArgs& args) override;
  int CreateConditionEffect(const THapticConditionArgs& args) override;
  int CreateRampEffect(const THapticRampArgs& args) override;
  int CreateLeftRightEffect(const THapticLeftRightArgs& args) override;

  /// Sets the cursor velocity that the frame pump adds each frame.
  void SetCursorVelocityFromAxes(int x, int y, int threshold, int second);
  void SetWalkVectorFromAxes(int x, int y, int threshold);
  TPoint GetWalkVector() const { return walk_; }
  bool IsWalkChanged() const { return walkChanged_; }
  /// The cursor's move per frame that the sticks ask for.
  TPoint GetCursorVelocity() const { return cursorVelocity_; }
  void ClearWalkChanged() { walkChanged_ = false; }

private:
  struct TControllerRecord {
    SDL_GameController* controller;  // null for an attached device
    int instanceId;
    std::string name;
    std::unique_ptr<THapticDevice> haptic;  // null without haptics
    int rumbleId;                           // -1 when the device refused the rumble effect
  };
  struct TEffectRecord {
    int handle;
    int effectId;    // the device's own
    int instanceId;  // of the controller whose device made it
  };

  /// The most axes of any haptic device, at most SDL's three.
  int ConditionAxes() const;
  void AddRecord(TControllerRecord record);
  /// The device that made the effect when it is recorded under the handle; else null.
  THapticDevice* DeviceOf(const TEffectRecord& effect, int handle) const;

  std::vector<TControllerRecord> controllers_;
  std::vector<TEffectRecord> effects_;
  TPoint walk_;
  TPoint cursorVelocity_;
  bool walkChanged_ = false;
  int nextAttachedId_ = -2;
};

/// The motor magnitude of a rumble strength: 0.0 to 1.0 give 0 to 65000, beyond them the ends.
unsigned GetRumbleMagnitude(float strength);
/// The SDL haptic bit of an effect kind 0 to 10; 0xFFFF for any other kind.
unsigned GetHapticKindBit(int kind);
/// Direction kinds 1 to 3 give SDL's direction types 0 to 2; anything else 0xFFFF.
unsigned GetHapticDirectionType(int kind);
