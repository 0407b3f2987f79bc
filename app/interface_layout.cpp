// The current character's interfaces: which are shown, which command they make active, and
// where each one docks on the screen.
#include "app/game_control.h"

#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_interfaces.h"
#include "ecs/entity_registry.h"
#include "ecs/render_components.h"
#include "scene/characters/character.h"
#include "scene/interface.h"
#include "scene/scene.h"

#include <algorithm>

namespace {

// The running interfaces of the character's interface list, in its order.
std::vector<TGInterface*> CharacterInterfaces(const TQelObjRef& character,
                                              const std::vector<std::unique_ptr<TGInterface>>& running) {
  // The list decides the order and the running interfaces only supply the objects. A listed
  // interface that is not running is left out.
  TQelObjList objects;
  character.GetSortedLinkList(fCharacterInterfaces, objects);
  std::vector<TGInterface*> result;
  for (TQuenvalineObject* object : objects)
    for (const std::unique_ptr<TGInterface>& interface : running)
      if (*interface == object) {
        // The pointer is borrowed: the running list keeps ownership, so the result must not
        // outlive it.
        result.push_back(interface.get());
        break;
      }
  return result;
}

// The position is kept in the data field, the object and the entity's transform, and all of them
// have to move together. An interface without a transform gets only the first two.
void PlaceInterface(TGInterface& interface, const TPoint& position) {
  interface.SetPoint(fInterfacePosition, position, 1);
  interface.SetPosition(position);
  if (RTransform* transform = interface.GetEntityRegistry().Get<RTransform>(interface.GetEntity())) {
    transform->matrix = TMatrix3::MakeTranslation(static_cast<float>(position.x), static_cast<float>(position.y));
    // The inverse is set by hand along with the matrix: a move by (40, 10) needs (-40, -10) here.
    transform->inverse = TMatrix3::MakeTranslation(static_cast<float>(-position.x), static_cast<float>(-position.y));
  }
}

}  // namespace

// Only interfaces missing from the new character's list are hidden, so those both characters share
// are not hidden in between. The visible list is then rebuilt in list order, which is also the
// order in which UpdateInterfaces docks them.
void TGameControl::ShowCharacterInterfaces() {
  if (!GetCurrentCharacter()) return;
  TQelObjList listed;
  GetCurrentCharacter()->GetSortedLinkList(fCharacterInterfaces, listed);
  for (TGInterface* visible : GetVisibleInterfaces())
    if (std::none_of(listed.begin(), listed.end(), [&](TQuenvalineObject* object) { return *visible == object; }))
      visible->HideAll();
  GetVisibleInterfaces().clear();
  for (TGInterface* interface : CharacterInterfaces(*GetCurrentCharacter(), GetInterfaces())) {
    interface->Restore();
    GetVisibleInterfaces().push_back(interface);
  }
}

// The first listed interface that names an active command decides, and later ones are not looked
// at. Without such an interface the commands stay as they are.
void TGameControl::ApplyInterfaceCommand() {
  if (!GetCurrentCharacter()) return;
  TQelObjList interfaces;
  GetCurrentCharacter()->GetSortedLinkList(fCharacterInterfaces, interfaces);
  for (TQuenvalineObject* interface : interfaces) {
    const TQelObjRef command = TQelObjRef(interface).GetLink(fInterfaceActiveCommand);
    if (command.IsNull()) continue;
    // When the character has this command already, setting its link would change nothing, so the
    // game's link is set instead.
    if (GetCurrentCharacter()->GetLink(fCharacterActiveCommand) == command)
      game_->GetGameObjectRef().SetLink(fGameActiveCommand, command, true);
    else
      GetCurrentCharacter()->SetLink(fCharacterActiveCommand, command, true);
    return;
  }
}

void TGameControl::ChangeCharacter(const TQelObjRef& character, int32_t option, const TQelObjRef& scene) {
  if (!GetCurrentCharacter()) return;
  if (!(character == *GetCurrentCharacter())) {
    THCharacter* next = FindRunningCharacter(character);
    // A character that is not running leaves the current one in place, yet the steps below still
    // run for it.
    if (!next) next = GetCurrentCharacter();
    GetCurrentCharacter()->ChooseRandomIdleTime();
    GetRoster().SetCurrent(next);
    GetRoster().SetFollowed(next);
    TQelObjRef game = game_->GetGameObjectRef();
    game.SetLink(fGameCurrentCharacter, *next, false);
    game.SetLink(fGameScrollCharacter, *next, false);
    next->ChooseRandomIdleTime();
    CancelInteraction();
    ShowCharacterInterfaces();
    ApplyInterfaceCommand();
  }
  // Read after the switch, so without a given scene it is the new character's scene that counts.
  const TQelObjRef target = scene.IsNull() ? GetCurrentCharacter()->GetLink(fCharacterScene) : scene;
  // In the scene already shown, a new layout and a new scroll target are enough. Only another
  // scene needs a change, and option matters only there.
  if (target == sceneControl_.GetCurrentSceneData()) {
    UpdateInterfaces(false, nullptr);
    scroller_.RetargetScroll(character);
  } else {
    sceneControl_.ChangeScene(target, option != 0, false);
  }
  if (lastCursor_ != TPoint(-1, -1)) OnMouseMove(lastCursor_);
}

void TGameControl::UpdateInterfaces(bool followCursor, TGInterface* target) {
  if (!GetCurrentCharacter()) return;
  TQelObjList items;
  GetCurrentCharacter()->GetSortedLinkList(fCharacterItems, items);
  // Items go out before the early returns, so interfaces that are hidden or not laid out in a menu
  // scene hold the current ones too.
  for (TGInterface* interface : CharacterInterfaces(*GetCurrentCharacter(), GetInterfaces())) interface->SetItems(items);
  std::vector<TGInterface*>& visible = GetVisibleInterfaces();
  // A target that is not visible ends the call without a new layout.
  if (target && std::find(visible.begin(), visible.end(), target) == visible.end()) return;
  int width = 0, height = 0;
  GetScreenSize(width, height);
  const int fullWidth = width, fullHeight = height;
  if (const TGScene* scene = sceneControl_.GetCurrentScene(); scene && scene->IsMenu()) return;
  const bool hide = game_->GetGameObjectRef().GetBool(fGameHideInterfaces);
  // top and left are where the free area starts, width and height what is left of it. Each docked
  // interface takes its share, so the order of the visible list decides who sits nearest the edge.
  int top = 0, left = 0;
  for (TGInterface* interface : visible) {
    if (interface->IsNull() || !interface->IsVisible()) continue;
    // A skipped interface takes no room and keeps its last position.
    if (hide && !interface->GetBool(fInterfaceShowAlways)) continue;
    const int size = interface->GetInt(fInterfaceSize);
    const int ownWidth = interface->GetWidth(), ownHeight = interface->GetHeight();
    TPoint position(0, 0);
    switch (interface->GetInt(fInterfaceDisplacement)) {
      case eInterfaceDisplacementTop:
        position = TPoint(0, top);
        // A size of 1 or more is the room reserved, whatever the interface's real height;
        // otherwise the height itself is reserved.
        top += size >= 1 ? size : ownHeight;
        height -= size >= 1 ? size : ownHeight;
        break;
      case eInterfaceDisplacementBottom:
        // With 600 high, top 50 and height 550, an interface 80 high lands at y 520 in both
        // branches. Size 60 leaves a height of 490, so it reaches 20 into the free area, while
        // size 0 leaves 470.
        if (size >= 1) {
          position = TPoint(0, top + height - ownHeight);
          height -= size;
        } else {
          height -= ownHeight;
          position = TPoint(0, top + height);
        }
        break;
      case eInterfaceDisplacementLeft:
        position = TPoint(left, 0);
        left += size >= 1 ? size : ownWidth;
        width -= size >= 1 ? size : ownWidth;
        break;
      case eInterfaceDisplacementRight:
        if (size >= 1) {
          position = TPoint(left + width - ownWidth, 0);
          width -= size;
        } else {
          width -= ownWidth;
          position = TPoint(left + width, 0);
        }
        break;
      case eInterfaceDisplacementAbsolute:
        // Taken as it stands, without reserving room or being kept on the screen.
        position = interface->GetPoint(fInterfaceOffset);
        break;
      case eInterfaceDisplacementRelative: {
        const TPoint offset = interface->GetPoint(fInterfaceOffset);
        // Only the target follows the cursor, with offset as the point of the interface held under
        // it. The others stay where they are.
        position = interface == target && followCursor
                       ? TPoint(cursorPosition_.x - offset.x, cursorPosition_.y - offset.y)
                       : interface->GetPosition();
        // Limited by the whole screen, not by the area the docked ones left: 200 wide at x 700 on
        // a screen of 800 moves back to 600.
        if (position.x < 0) position.x = 0;
        else if (position.x + ownWidth > fullWidth) position.x = fullWidth - ownWidth;
        if (position.y < 0) position.y = 0;
        else if (position.y + ownHeight > fullHeight) position.y = fullHeight - ownHeight;
        break;
      }
      default:
        break;
    }
    PlaceInterface(*interface, position);
  }
}
