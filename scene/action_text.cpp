// The action text under the cursor: "<command> <item> <conjunction> <target>", or what the
// registered Lua hook gives.
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/game/text_language.h"
#include "scene/interaction_access.h"
#include "scene/interaction_services.h"
#include "scene/interaction_state.h"

using namespace interaction;

namespace {

// Builds the action text from the game's active command, its used item and the target entity, in
// the current language. A registered Lua hook replaces the whole text, and a failed hook call
// gives an empty one. Each part brings its own trailing space, so a part left out leaves no gap.
TString TextOf(const TQelObjRef& owner, int32_t field) { return GetTextForCurrentLanguage(owner.GetLink(field)); }

TString TargetName(const TQelObjRef& target) {
  switch (target.GetKey().tableId) {
    case eCharacters: return TextOf(target, fCharacterName);
    case eObjects: return TextOf(target, fObjectName);
    default: return TString();
  }
}

}  // namespace

TString TInteractionState::GetActionText() const {
  TInteractionHost* host = context_.host;
  // Tested before the menu check, so a hook supplies the text in menu scenes too.
  if (!actionTextHook_.IsEmpty()) {
    TString text;
    return host && host->CallActionTextHook(actionTextHook_, host->GetCursorPosition(), text) ? text : TString();
  }
  if (IsMenuScene(host)) return TString();
  const TQelObjRef game = Game(host);
  const TQelObjRef command = game.GetLink(fGameActiveCommand);
  TString text;
  if (!command.IsNull()) {
    const TString name = TextOf(command, fButtonName);
    if (!name.IsEmpty()) text.Append(name).Append(L" ");
  }
  const TQelObjRef item = game.GetLink(fGameUsedItem);
  const TString conjunction = command.IsNull() ? TString() : TextOf(command, fButtonConjunction);
  // Command "Use", item "key", conjunction "with" and target "door" give "Use key with door";
  // without a conjunction the item is dropped: "Use door".
  if (!item.IsNull() && !conjunction.IsEmpty()) {
    TString itemName = TextOf(item, fObjectName);
    if (itemName.IsEmpty()) itemName = item.GetName().ToWide();
    text.Append(itemName).Append(L" ").Append(conjunction).Append(L" ");
  }
  // A saved entity takes precedence over the hovered one.
  return text.Append(TargetName(EntityData(context_.registry, savedEntity_ != kNoEntity ? savedEntity_ : hoverEntity_)));
}
