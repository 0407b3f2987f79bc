// Button tests and texts, and the selection of an interface's next command button.
#include "data/game/game_interfaces.h"

#include "data/game/game_fields.h"
#include "data/game/game_refs.h"
#include "data/game/text_language.h"

namespace {

bool IsUsableCommand(TQuenvalineObject* button) {
  const TButtonRef ref(button);
  return ref.IsCommandButton() && ref.IsConditionMet();
}

}  // namespace

bool TButtonRef::IsConditionMet() const {
  return TConditionRef(GetLink(fButtonCondition)).Evaluate() != GetBool(fButtonConditionNegate);
}

bool TButtonRef::IsStandardCommand() const {
  if (IsNull()) return false;
  const TQelObjRef standard = GetParent().GetLink(fInterfaceStandardCommand);
  return !standard.IsNull() && standard.GetKey() == GetKey();
}

bool TButtonRef::IsCommandButton() const {
  const int32_t type = GetInt(fButtonType);
  return type == eButtonCommand || type == eButtonCommandInGroup;
}

TString TButtonRef::GetNameText() const {
  return IsNull() ? TString() : GetTextForCurrentLanguage(GetLink(fButtonName));
}

TString TButtonRef::GetConjunctionText() const {
  return IsNull() ? TString() : GetTextForCurrentLanguage(GetLink(fButtonConjunction));
}

void SelectNextCommandButton(const TQelObjRef& interface) {
  const TQelObjRef current = interface.GetLink(fInterfaceActiveCommand);
  TQelObjList buttons;
  if (current.IsNull() || !interface.GetLinkList(fInterfaceButtons, kByObjectOrder, buttons)) return;
  int32_t at = -1;
  for (int32_t i = 0; i < buttons.Count() && at < 0; ++i)
    if (buttons.Get(i)->GetKey() == current.GetKey()) at = i;
  if (at < 0) return;
  const int32_t n = buttons.Count();
  for (int32_t k = 1; k < n; ++k) {
    TQuenvalineObject* button = buttons.Get((at + k) % n);
    if (button->GetKey() == current.GetKey() || !IsUsableCommand(button)) continue;
    interface.Get()->SetLink(fInterfaceActiveCommand, button->GetKey(), true);
    return;
  }
}
