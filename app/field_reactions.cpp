// The game control's reactions to the game object's fields.
#include "app/field_reactions.h"

#include "app/cursor_control.h"
#include "app/engine.h"
#include "app/game_field_services.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "ecs/entity_registry.h"
#include "ecs/render_components.h"
#include "sound/soundinterface.h"

// Only a control that has registered removes itself, so the game object is not left notifying a
// destroyed handler.
THGameControl::~THGameControl() {
  if (registered_) GetGame().GetGameObjectRef().RemoveEventHandler(this);
}

void THGameControl::RegisterGameHandler() {
  TQelObjRef game = GetGame().GetGameObjectRef();
  if (game.IsNull()) return;
  // Called again after a load, this takes the earlier entry off first, so one change is not
  // reported twice. With a null game object the method returned above and left registered_ as it
  // was.
  if (registered_) game.RemoveEventHandler(this);
  game.AddEventHandler(this, false);
  registered_ = true;
}

void THGameControl::ShowCursorUnlessBusy() {
  if (GetSceneControl()->IsInTransition()) return;
  const TQelObjRef game = GetGame().GetGameObjectRef();
  // Both conditions must hold: with a current text set the cursor stays hidden even when
  // fGameHideCursor is false. During a transition the early return leaves the flag untouched.
  GetCursorControl().shown = game.GetLink(fGameCurrentText).IsNull() && !game.GetBool(fGameHideCursor);
}

void THGameControl::ApplyActiveCommand() {
  const TQelObjRef game = GetGame().GetGameObjectRef();
  const TQelObjRef command = game.GetLink(fGameActiveCommand);
  if (!command.IsNull()) {
    TQelObjRef interface = command.GetParent();
    // The command's parent is taken to be the interface that holds it, which keeps its own record
    // of the active command.
    interface.SetLink(fInterfaceActiveCommand, command, true);
    GetCursorControl().SetCursorByState(command);
  }
  // A dragged item stays only under a command that can be dragged.
  const bool keep = game.GetBool(fGameUsedItemPicked) && command.GetBool(fButtonDraggable);
  // Picked but not draggable, or draggable but not picked, both clear the used item. An empty
  // command skips the block above but still comes through here.
  if (!keep)
    if (TGameFieldServices* services = GetSlots().fieldServices.Get()) services->ClearUsedItem();
}

// The object argument is ignored, since each case reads the current value from the game object.
// The field services may be absent, and the cases that need them then do nothing.
void THGameControl::OnFieldChanged(int fieldId, TQuenvalineObject*) {
  TQelObjRef game = GetGame().GetGameObjectRef();
  TGameFieldServices* services = GetSlots().fieldServices.Find();
  switch (fieldId) {
    case fGameScrollSpeed:
      // The field holds thousandths, so 1500 becomes a speed of 1.5.
      GetScroller().SetScrollSpeed(static_cast<float>(game.GetInt(fGameScrollSpeed) * 0.001));
      break;
    case fGameStandardLanguage:
      if (services) services->SetTextLanguage(game.GetLink(fGameStandardLanguage));
      break;
    case fGameHoldTime:
      GetEngine().holdTimeMs = game.GetInt(fGameHoldTime);
      break;
    case fGameCurrentCharacter:
      ChangeCharacter(game.GetLink(fGameCurrentCharacter), TQelObjRef());
      break;
    case fGameCurrentScene:
      GetSceneControl()->ChangeScene(game.GetLink(fGameCurrentScene), true, false);
      break;
    case fGameScrollPosition: {
      const TPoint position = game.GetPoint(fGameScrollPosition);
      GetScroller().SetScrollPosition(static_cast<float>(position.x), static_cast<float>(position.y));
      break;
    }
    case fGameScrollToPoint:
      game.SetBool(fGameScrollTo, true, smChangedSilent);
      // The running motion and edge scrolling are both switched off, so neither pulls the view
      // away from the requested point.
      GetScroller().StopMotion();
      if (RSceneScroll* scroll = GetScroller().GetSceneScroll()) scroll->scrollOnEdges = false;
      break;
    case fGameCurrentText:
    case fGameHideCursor:
      ShowCursorUnlessBusy();
      break;
    case fGameHideInterfaces:
      if (services) services->UpdateInterfaces();
      break;
    case fGameSavedObject:
      if (services) services->UpdateSavedObjectOwner(game.GetLink(fGameSavedObject));
      break;
    case fGameActiveCommand:
      ApplyActiveCommand();
      break;
    case fGameScrollCharacter: {
      const TQelObjRef followed = game.GetLink(fGameScrollCharacter);
      // An empty link makes the motion follow the current character, while RetargetScroll still
      // receives the link as it was set.
      GetScroller().GetScrollMotion().character = followed.IsNull() ? game.GetLink(fGameCurrentCharacter) : followed;
      GetScroller().RetargetScroll(followed);
      break;
    }
    case fGameQuakeForce:
      // One force is copied to both axes. The X and Y fields have no case in this switch, so their
      // own change notices end in the default.
      game.SetInt(fGameQuakeForceX, game.GetInt(fGameQuakeForce), smChanged);
      game.SetInt(fGameQuakeForceY, game.GetInt(fGameQuakeForce), smChanged);
      break;
    case fGameUsedItem:
    case fGameUsedItemPicked:
      // The item and its picked flag are passed as a pair, whichever of the two changed.
      if (services) services->SetUsedItem(game.GetLink(fGameUsedItem), game.GetBool(fGameUsedItemPicked));
      break;
    case fGameSpeechLanguage:
      if (services) services->SetSpeechLanguage(game.GetLink(fGameSpeechLanguage));
      break;
    case fGameDefaultSpeechBus:
    case fGameDefaultSoundBus:
    case fGameWalksoundBus:
    case fGameDefaultMusicBus:
      if (TSoundInterface* sound = GetSoundInterface()) sound->RebindMixers();
      break;
    case fGameWaitCursor:
      GetCursorControl().SetWaitCursor(game.GetLink(fGameWaitCursor));
      break;
    default:
      break;
  }
}
