// Per-language records of texts and the display name of a text object.
#include "data/game/text_language.h"

#include <vector>

#include "base/process_registries.h"
#include "data/fieldtype.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"

namespace {

// Finds the record of a text for the current language and composes readable names for texts from
// their parents. The two language ids and the name settings are shared by the whole process and
// read at each call, so a change shows in the next lookup or name. Lookups reach the list inside
// the text object through Records and fall back on one shared empty record, so callers get a
// usable reference even for a null text.
int32_t gTextLanguage = -1;
int32_t gSpeechLanguage = -1;
TString gNameLabel;
bool gNameShowsId = true;
// The callback restores the name settings; the two languages are left out of it.
const TProcessRegistry kTextNameRegistry(L"text name label", [] {
  gNameLabel.clear();
  gNameShowsId = true;
});

// One object serves each failed lookup and is emptied every time, so nothing written to it lasts
// beyond the next miss.
TTextRecord& EmptyRecord() {
  static TTextRecord empty;
  empty = TTextRecord();  // a caller may have written to it
  return empty;
}

int32_t LanguageId(const TQelObjRef& language) {
  return !language.IsNull() && language.GetKey().tableId == eLanguages ? language.GetKey().objectId : -1;
}

// Returns the list inside the object, not a copy: what a caller adds or writes changes the text
// itself.
std::vector<TTextRecord>* Records(const TQelObjRef& text) {
  if (text.IsNull()) return nullptr;
  return static_cast<std::vector<TTextRecord>*>(text.Get()->GetValue(fTextTextLanguages, ftRecordList));
}

int32_t TableOf(const TQuenvalineObject* o) { return o && !o->IsNull() ? o->GetKey().tableId : -1; }
TQuenvalineObject* ParentOf(const TQuenvalineObject* o) { return o && !o->IsNull() ? o->GetParent() : nullptr; }
TString NameOf(const TQuenvalineObject* o) { return o ? o->GetName().ToWide() : TString(); }

// With a minimum of 14, a text of 13 characters stays whole, since ten characters and three dots
// would be no shorter.
TString Shortened(const TString& text, int minimum) {
  return text.Len() >= minimum ? TString(text.Mid(0, 10) + L"...") : text;
}

bool HeldInGameItems(TQuenvalineObject* object) {
  TQuenvalineObject* parent = ParentOf(object);
  // The type is checked first because the cast below is right for a link list alone.
  if (!parent || parent->GetFieldType(fGameItems) != ftLinkList) return false;
  const auto* items = static_cast<const std::vector<TLink>*>(parent->GetValue(fGameItems, ftLinkList));
  if (!items) return false;
  for (const TLink& link : *items)
    if (link.GetKey() == object->GetKey()) return true;
  return false;
}

}  // namespace

void SetCurrentTextLanguage(const TQelObjRef& language) {
  if (const int32_t id = LanguageId(language); id != -1) gTextLanguage = id;
}
int32_t GetCurrentTextLanguage() { return gTextLanguage; }
void SetCurrentSpeechLanguage(const TQelObjRef& language) {
  if (const int32_t id = LanguageId(language); id != -1) gSpeechLanguage = id;
}
int32_t GetCurrentSpeechLanguage() { return gSpeechLanguage; }

const TTextRecord& GetTextEntryForLanguage(const TQelObjRef& text, int32_t language) {
  if (std::vector<TTextRecord>* records = Records(text))
    for (const TTextRecord& record : *records)
      if (record.language == language) return record;
  return EmptyRecord();
}

const TTextRecord& GetTextEntryForCurrentLanguage(const TQelObjRef& text) {
  return GetTextEntryForLanguage(text, gTextLanguage);
}

TTextRecord& GetOrAddTextEntry(const TQelObjRef& text, int32_t language) {
  std::vector<TTextRecord>* records = Records(text);
  if (!records) return EmptyRecord();
  for (TTextRecord& record : *records)
    if (record.language == language) return record;
  // Growing the vector can move its records, so references obtained earlier for this text become
  // invalid.
  records->emplace_back().language = language;
  return records->back();
}

TString GetTextForCurrentLanguage(const TQelObjRef& text) {
  return GetTextEntryForCurrentLanguage(text).text.ToWide();
}

void GetTextAndSpeechFile(const TQelObjRef& text, TString& outText, wxFileName& outSpeech) {
  const TTextRecord& record = GetTextEntryForCurrentLanguage(text);
  outText = record.text.ToWide();
  // With a speech language set, a text that lacks its record gets an empty path, not the speech of
  // the text language.
  const TTextRecord& spoken = gSpeechLanguage == -1 ? record : GetTextEntryForLanguage(text, gSpeechLanguage);
  outSpeech = wxFileName(spoken.speechPath.ToWide());
}

int32_t GetTextDisplayTime(int64_t characters) {
  return static_cast<int32_t>(static_cast<float>(characters) * 130.0f);
}

// The first case that fits wins, so a text whose third parent is a character is named there even
// if it sits in a dialog part. The helpers accept null, so a short parent chain just fails the
// tests.
TString TextDisplayName(TQuenvalineObject* text) {
  if (!text || text->IsNull()) return TString();
  TQuenvalineObject* p1 = ParentOf(text);
  TQuenvalineObject* p2 = ParentOf(p1);
  TQuenvalineObject* p3 = ParentOf(p2);
  TQuenvalineObject* p4 = ParentOf(p3);
  const TQelObjRef handle(text);
  TString shown;
  if (TableOf(p2) == eCommentSets) {
    shown = NameOf(p2) + L": " + gNameLabel + L": " + GetTextForCurrentLanguage(handle).Mid(0, 10) + L"...: " +
            NameOf(text);
  } else if (TableOf(p3) == eCharacters) {
    shown = NameOf(p3) + L": " + NameOf(p2) + L": " + NameOf(text);
  } else if (TableOf(p1) == eDialogParts) {
    TString dialog;
    TQuenvalineObject* o = p1;
    // Parents can form a loop in broken data; a tree is never deeper than the table count.
    for (int guard = 0; o && !o->IsNull() && TableOf(o) != eCharacters && guard < 4096; ++guard) {
      // Each dialog on the way up replaces the one before, so the outermost one below the
      // character gives the name.
      if (TableOf(o) == eDialogs) dialog = NameOf(o);
      o = ParentOf(o);
    }
    if (TableOf(o) == eCharacters) shown = NameOf(o) + L": " + dialog + L": ";
    shown += Shortened(GetTextForCurrentLanguage(handle), 14);
  } else if (TableOf(p3) == eObjects) {
    shown = TableOf(p4) == eScenes ? NameOf(p4) + L": " + NameOf(p3) + L": " + NameOf(p2)
                                   : NameOf(p3) + L": " + NameOf(p2);
  } else if (TableOf(p1) == eObjects && HeldInGameItems(p1)) {
    // An object in its parent's item list is named alone, without that parent.
    shown = NameOf(p1);
  } else {
    shown = NameOf(p2) + L": " + NameOf(p1);
  }
  if (gNameShowsId) shown = TString::Format(L"Id: %d - %s", text->GetKey().objectId, shown.c_str());
  return shown;
}

void SetTextNameLabel(const TString& label) { gNameLabel = label; }
void SetTextNameShowsId(bool on) { gNameShowsId = on; }
