// Actions and action parts through their handles: links, display names, renumbering.
#include "data/game/game_actions.h"
#include "data/game/game_fields.h"
#include "data/game/game_refs.h"

// Gives actions and their parts link access, readable names and numbered renaming. Names are
// composed from a part's command, links and path, then written back as the object's name.
TQelObjRef TActionRef::GetCommand() const { return GetLink(fActionCommand); }
TQelObjRef TActionRef::GetFixture() const { return GetLink(fActionFixture); }
int32_t TActionRef::GetExecutionType() const { return GetInt(fActionExecutionType); }

void TActionRef::RenumberActionParts(bool withNumbers) const {
  TQelObjList parts;
  GetSortedLinkList(fActionActionParts, parts);
  std::vector<TNumberedPart> names;
  for (TQuenvalineObject* part : parts)
    names.push_back({part->GetName().ToWide(), part->GetInt(fActionPartCommand)});
  // Changes the names in place. Entry i belongs to part i, so the list must keep its length and
  // order until the loop below has written it back.
  RenumberPartNames(names, withNumbers);
  for (int32_t i = 0; i < parts.Count(); ++i)
    parts.Get(i)->SetName(TCharString::FromWideString(names[i].name));
}

void TActionPartRef::UpdateName() {
  if (!IsNull()) SetName(TCharString::FromWideString(ActionPartDisplayName(Get())));
}

// With prefix Show, a link named Door and suffix now, the result is Show 'Door' now. A null link
// leaves the quotes empty, and an empty suffix leaves a trailing space.
TString TActionPartRef::NameWithLink(const TString& prefix, const TString& suffix) const {
  const TQelObjRef link = GetLink(fActionPartLink);
  TString name = prefix + L" '";
  if (!link.IsNull()) name += link.GetName().ToWide();
  return name + L"' " + suffix;
}

TString TActionPartRef::NameWithPath(const TString& prefix) const {
  return prefix + L" '" + GetPath(fActionPartPath).GetFullName() + L"'";
}

TString ActionPartDisplayName(TQuenvalineObject* part) {
  if (!part) return TString();
  TString names[2];
  // A null pointer means no linked object, which stays distinct from a linked object whose name is
  // empty.
  const TString* linked[2] = {nullptr, nullptr};
  const int32_t fields[2] = {fActionPartLink, fActionPartAltLink};
  for (int i = 0; i < 2; ++i) {
    if (TQuenvalineObject* object = part->GetLink(fields[i]); object && !object->IsNull()) {
      names[i] = object->GetName().ToWide();
      linked[i] = &names[i];
    }
  }
  return ComposeActionPartName(part->GetInt(fActionPartCommand), linked[0], linked[1],
                               part->GetPath(fActionPartPath).GetFullPath());
}
