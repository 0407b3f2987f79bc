// The inventory list operations of characters, with the scrolling of the item interface, and
// the console listing of characters.
#include "data/game/game_characters.h"

#include <cstdlib>

#include "data/game/game_fields.h"
#include "data/qelobjref.h"

namespace {

enum : int32_t { kButtonPlaceholder = 0 };

int32_t FindItem(const TQelObjList& items, const TQelObjRef& item) {
  for (int32_t i = 0; i < items.Count(); ++i)
    if (items.Get(i)->GetKey() == item.GetKey()) return i;
  return -1;
}

// The first of the character's interfaces with item slots scrolls so that the last of count
// items shows; the walk ends there, scrolled or not.
void ScrollToLastItem(const TQelObjRef& character, int32_t count) {
  TQelObjList interfaces;
  character.GetLinkList(fCharacterInterfaces, kStoredOrder, interfaces);
  for (TQuenvalineObject* interface : interfaces) {
    TQelObjList buttons;
    interface->GetLinkList(fInterfaceButtons, kStoredOrder, buttons);
    int64_t slots = 0;
    for (TQuenvalineObject* button : buttons) slots += button->GetInt(fButtonType) == kButtonPlaceholder;
    if (slots == 0) continue;
    const int64_t step = std::llabs(static_cast<int64_t>(interface->GetInt(fInterfaceScrollStepSize)));
    int64_t position = interface->GetInt(fInterfaceItemsScrollPosition);
    if (step > 0 && slots + position < count) {
      while (slots + position < count) position += step;
      interface->SetInt(fInterfaceItemsScrollPosition, static_cast<int32_t>(position), 1);
    }
    return;
  }
}

}  // namespace

int AddCharacterItem(const TQelObjRef& character, const TQelObjRef& item, bool scroll) {
  if (character.IsNull() || item.IsNull()) return 0;
  TQelObjList items;
  character.GetLinkList(fCharacterItems, kStoredOrder, items);
  if (FindItem(items, item) >= 0) return 0;
  items.PushBack(item.Get());
  character.Get()->SetLinkList(fCharacterItems, items, true);
  if (scroll) ScrollToLastItem(character, items.Count());
  return 1;
}

void AddCharacterItems(const TQelObjRef& character, const TQelObjList& add) {
  if (character.IsNull()) return;
  TQelObjList items;
  character.GetLinkList(fCharacterItems, kStoredOrder, items);
  for (TQuenvalineObject* object : add) {
    const TQelObjRef item(object);
    if (!item.IsNull() && FindItem(items, item) < 0) items.PushBack(object);
  }
  character.Get()->SetLinkList(fCharacterItems, items, true);
}

int RemoveCharacterItem(const TQelObjRef& character, const TQelObjRef& item) {
  if (character.IsNull() || item.IsNull()) return 0;
  TQelObjList items;
  character.GetLinkList(fCharacterItems, kStoredOrder, items);
  const int32_t at = FindItem(items, item);
  if (at < 0) return 0;
  items.Erase(at);
  character.Get()->SetLinkList(fCharacterItems, items, true);
  return 1;
}

bool HasCharacterItem(const TQelObjRef& character, const TQelObjRef& item) {
  return !character.IsNull() && !item.IsNull() && character.Get()->HasLinkTo(fCharacterItems, *item.Get());
}

std::vector<TString> ListCharacters(const TQelObjList& characters) {
  if (characters.IsEmpty()) return {L"This Game Has No Characters"};
  TQelObjList sorted;
  sorted.Assign(characters);
  sorted.Sort(ObjectNameLess);
  std::vector<TString> lines{L"All Characters:"};
  for (TQuenvalineObject* character : sorted) {
    if (!character) continue;
    const TQelObjRef scene(character->GetLink(fCharacterScene));
    lines.push_back(TString::Format(L"Character: \"%s\" (Id: %d), Current Scene: \"%s\" (Id: %d)",
                                    character->GetName().ToWide().c_str(), character->GetKey().objectId,
                                    scene.GetName().ToWide().c_str(), scene.IsNull() ? -1 : scene.GetKey().objectId));
    lines.push_back(TString::Format(L"Active: %s, Visibility: %d%%",
                                    character->GetBool(fCharacterActive) ? L"True" : L"False",
                                    character->GetInt(fCharacterVisibility)));
    lines.push_back(TString());
  }
  return lines;
}
