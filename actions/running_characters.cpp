#include "actions/running_characters.h"

#include "actions/action_game_control.h"
#include "actions/action_services.h"
#include "ecs/animation_rect.h"
#include "scene/characters/character.h"
#include "scene/scene_host.h"

TGCharacter* FindRunningCharacter(const TActionServices& services, const TQelObjRef& character) {
  const TQelObjRef data = services.control.GetCharacterData(character);
  if (data.IsNull()) return nullptr;
  for (TGCharacter* running : services.scene.GetCharacters())
    if (static_cast<const TQelObjRef&>(*running) == data) return running;
  return nullptr;
}

TPoint GetCharacterTextPosition(const TActionServices& services, const TQelObjRef& character) {
  const TGCharacter* running = FindRunningCharacter(services, character);
  if (!running) return TPoint();
  const TRect frame = GetEntityAnimationRect(running->GetEntityRegistry(), running->GetEntity());
  return TPoint(frame.x + frame.width / 2, frame.y);
}
