// The numbered display name of a dialog part.
#include "data/game/dialog_refs.h"

#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/game/text_language.h"

// Builds a number such as "1.2." by climbing from the part through its parents and, at each
// dialog, putting the one-based place of the branch it came from in front. A parent that is
// neither a dialog nor a dialog part ends the climb, and the part's own text follows after a
// space.
TString TDialogPartRef::GetDisplayName() const {
  TString shown;
  TQuenvalineObject* current = Get();
  // A parent loop in broken data must not hang the walk.
  int steps = 0;
  for (TQuenvalineObject* o = current ? current->GetParent() : nullptr; o && !o->IsNull() && steps < 4096;
       o = o->GetParent(), ++steps) {
    const int32_t table = o->GetKey().tableId;
    if (table == eDialogParts) {
      current = o;
    } else if (table == eDialogs) {
      TQelObjList parts;
      o->GetSortedLinkList(fDialogDialogParts, parts);
      for (int32_t i = 0; i < parts.Count(); ++i)
        if (parts.Get(i) == current) shown = TString::Format(L"%d.", i + 1) + shown;
    } else {
      break;
    }
  }
  shown += L' ';
  const TQelObjRef text = GetLink(fDialogPartText);
  if (!text.IsNull()) {
    TString words = GetTextForCurrentLanguage(text);
    // A cut text is 80 characters long, dots included.
    if (words.Len() > 80) words = words.Mid(0, 77) + L"...";
    shown += words;
  }
  return shown;
}
