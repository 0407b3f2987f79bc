// A running character that follows the changes of its data object and outfit.
#include "scene/characters/character.h"

#include "data/game/game_fields.h"
#include "ecs/entity_helpers.h"
#include "ecs/entity_registry.h"
#include "ecs/render_components.h"
#include "scene/characters/character_host.h"
#include "scene/scene_host.h"
#include "sound/soundinterface.h"

// The character registers itself as event handler on two objects, its own data object and its
// current outfit, and OnFieldChanged turns each handled field into a call that applies the new
// value. observedOutfit_ remembers which outfit carries the handler, so that it can be taken off
// again when the link changes or the character is destroyed.
THCharacter::THCharacter(const TCharacterContext& context, const TQelObjRef& character, const TQelObjRef& scene)
    : TGCharacter(context, character, scene) {
  AddEventHandler(this, false);
  observedOutfit_ = GetLink(fCharacterCurrentOutfit);
  observedOutfit_.AddEventHandler(this, false);
}

THCharacter::~THCharacter() {
  RemoveEventHandler(this);
  observedOutfit_.RemoveEventHandler(this);
}

void THCharacter::OnFieldChanged(int fieldId, TQuenvalineObject* object) {
  switch (fieldId) {
    case fCharacterCurrentOutfit: {
      // The handler leaves the old outfit before the member is overwritten; afterwards nothing
      // here would name that outfit, and the destructor takes the handler off the last one only.
      observedOutfit_.RemoveEventHandler(this);
      observedOutfit_ = GetLink(fCharacterCurrentOutfit);
      observedOutfit_.AddEventHandler(this, false);
      SetOutfit(observedOutfit_);
      break;
    }
    case fCharacterWalkingSound:
      SetWalkingSound(GetPath(fCharacterWalkingSound));
      break;
    case fCharacterCurrentCommentSet:
      SetCommentSet(GetLink(fCharacterCurrentCommentSet));
      break;
    case fCharacterScene:
      ReactToScene(object);
      break;
    case fCharacterActiveCommand:
      if (TSceneGameControl* control = context_.scene; control && control->GetGameObject())
        TQelObjRef(control->GetGameObject()).SetLink(fGameActiveCommand, GetLink(fCharacterActiveCommand), true);
      break;
    case fCharacterInterfaces:
      ReactToInterfaces();
      break;
    case fCharacterItems:
      if (IsCurrentCharacter()) ApplyItems();
      break;
    case fCharacterActive:
      ApplyActive(GetBool(fCharacterActive));
      break;
    case fCharacterFollowCharacter:
      ReactToFollow();
      break;
    case fCharacterState:
      // Other states change nothing here; only standing ends a walk.
      if (GetInt(fCharacterState) == csStanding) StopWalking();
      break;
    case fCharacterPosition:
      ReactToPosition();
      if (IsScrollCharacter())
        if (TCharacterGameControl* control = context_.control) control->ScrollToCharacter(this);
      break;
    case fCharacterDestination:
      SnapPositionToGround();
      WalkTo(GetPoint(fCharacterDestination), false, false, false);
      break;
    case fCharacterDestinationObject: {
      const TQelObjRef object = GetLink(fCharacterDestinationObject);
      // A cleared link starts no walk and leaves the stored destination as it was.
      if (object.IsNull()) break;
      SnapPositionToGround();
      // The target is the object's position shifted by its offset: (300, 200) with offset (-20,
      // 35) gives (280, 235).
      const TPoint destination = object.GetPoint(fObjectPosition) + object.GetPoint(fObjectOffset);
      SetPoint(fCharacterDestination, destination, smChangedSilent);
      // The first flag is true for a walk to an object and false for a plain destination.
      WalkTo(destination, true, false, false);
      break;
    }
    case fCharacterVisibility:
      // The time is 0 here, whereas fCharacterDestVisibility passes its own time along with the
      // value.
      SetEntityAlpha(registry_, GetEntity(), GetInt(fCharacterVisibility), 0);
      break;
    case fCharacterDestVisibility:
      SetEntityAlpha(registry_, GetEntity(), GetInt(fCharacterDestVisibility), GetInt(fCharacterTimeToDestVisibility));
      break;
    case fCharacterDirection:
      SetDirection(GetInt(fCharacterDirection));
      break;
    case fCharacterTint:
      if (RColor* color = registry_.Get<RColor>(GetEntity())) {
        // The lowest byte goes to c0, the next to c1 and the third to c2, each scaled to 0 to 1;
        // the top byte is ignored. 0x0080FF gives 1.0, about 0.502 and 0.
        const uint32_t tint = static_cast<uint32_t>(GetInt(fCharacterTint));
        color->c0 = static_cast<float>(tint & 0xff) / 255.0f;
        color->c1 = static_cast<float>((tint >> 8) & 0xff) / 255.0f;
        color->c2 = static_cast<float>((tint >> 16) & 0xff) / 255.0f;
      }
      break;
    case fCharacterShaderSet:
      ApplyShader();
      break;
    case fCharacterAudioBus:
      if (TSceneGameControl* control = context_.scene)
        if (TSoundInterface* sound = control->GetSoundInterface()) sound->RebindMixers();
      break;
    default:
      break;
  }
}
