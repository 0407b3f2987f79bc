// Which implementation serves which slot while a game runs, and the order they come and go in.
#include "app/player_services.h"

#include "actions/animation/animation_slots.h"
#include "actions/animation/frame_sounds.h"
#include "app/frame_pump.h"
#include "app/game_control.h"
#include "app/game_frame_client.h"
#include "ecs/draw_services.h"
#include "scene/characters/character_services.h"
#include "scene/objects/object_host.h"
#include "scene/scene_drawing.h"
#include "scene/texts/text_services.h"

struct TPlayerServices::TParts {
  explicit TParts(TGameControl& control) : frameClient(control) {}

  TGameFrameClient frameClient;
  std::unique_ptr<TFrameSoundsOnInterface> frameSounds;
};

TPlayerServices::TPlayerServices(TGameControl& control) : parts_(std::make_unique<TParts>(control)) {
  InstallAnimationServices();
  InstallCharacterServices();
  InstallTextServices();
  gSceneDrawing.Install(&GetSceneDrawer());
  gObjectInteraction.Install(&control.GetInteraction());
  if (TSoundInterface* sound = control.GetSoundInterface()) {
    parts_->frameSounds = std::make_unique<TFrameSoundsOnInterface>(*sound);
    gAnimationSounds.Install(parts_->frameSounds.get());
  }
  SetFrameClient(&parts_->frameClient);
}

TPlayerServices::~TPlayerServices() {
  SetFrameClient(nullptr);
  gAnimationSounds.Install(nullptr);
  gObjectInteraction.Install(nullptr);
  gSceneDrawing.Install(nullptr);
  UninstallTextServices();
  UninstallCharacterServices();
  UninstallAnimationServices();
}
