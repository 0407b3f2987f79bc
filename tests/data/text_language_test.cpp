// Texts per language, value tags, the display names of texts and of dialog parts.
#include "data/game/text_language.h"

#include <gtest/gtest.h>

#include "data/game/dialog_refs.h"
#include "data/game/valuetags.h"
#include "tests/data/text_fixture.h"

namespace {

class TextLanguageTest : public texttest::TextFixture {};

TEST_F(TextLanguageTest, RecordsAreFoundByLanguage) {
  TQuenvalineObject* german = db.Create(eLanguages);
  TQuenvalineObject* text = Text("Hello", "en.ogg");
  const TQelObjRef handle(text);
  wxFileName speech;
  TString words;

  SetCurrentTextLanguage(TQelObjRef(german));
  EXPECT_EQ(GetTextForCurrentLanguage(handle), L"");
  SetCurrentTextLanguage(TQelObjRef(db.Create(eValues)));  // not a language: ignored
  EXPECT_EQ(GetCurrentTextLanguage(), german->GetKey().objectId);

  GetOrAddTextEntry(handle, german->GetKey().objectId).text = TCharString("Hallo");
  EXPECT_EQ(GetTextForCurrentLanguage(handle), L"Hallo");
  std::vector<TTextRecord> records;
  EXPECT_EQ(text->GetRecordList(fTextTextLanguages, records), 2);

  // Speech in another language than the text; none when that language has no record.
  SetCurrentTextLanguage(TQelObjRef(language));
  SetCurrentSpeechLanguage(TQelObjRef(german));
  GetTextAndSpeechFile(handle, words, speech);
  EXPECT_EQ(words, L"Hello");
  EXPECT_EQ(speech, L"");
  GetOrAddTextEntry(handle, german->GetKey().objectId).speechPath = TCharString("sub\\de.ogg");
  GetTextAndSpeechFile(handle, words, speech);
  EXPECT_EQ(speech, L"sub/de.ogg");

  EXPECT_EQ(GetTextForCurrentLanguage(TQelObjRef()), L"");
  EXPECT_EQ(GetTextDisplayTime(5), 650);
}

TEST_F(TextLanguageTest, ValueTags) {
  Value("Score", 42, "forty-two");
  Value("Self", 1, "again <vs=Self>");
  Value("Outer", 2, "<vi=Score>!");
  const struct {
    const char* in;
    const char* out;
    bool ok;
  } cases[] = {
      {"<v=Score>", "42", true},
      {"<vi=Score> and <vs=Score>", "42 and forty-two", true},
      {"<vs=Outer>", "42!", true},
      {"a <v=Nobody> b", "a '?' b", true},
      {"<b>old</b> <", "<b>old</b> <", true},
      {"<v=Score> <vx=Score>", "42 <vx=Score>", false},
      {"<v=Score> <vs=Score", "42 <vs=Score", false},
      {"<v>", "<v>", false},
      {"<vs=Self>", nullptr, false},  // a value that holds its own tag stops, bounded
  };
  for (const auto& c : cases) {
    TString text = FromUTF8(c.in);
    EXPECT_EQ(ReplaceValueTags(text, &db), c.ok) << c.in;
    if (c.out) EXPECT_EQ(ToUTF8(text), c.out) << c.in;
    else EXPECT_LT(text.size(), 10000u) << c.in;
  }
}

TEST_F(TextLanguageTest, TextDisplayNamesFollowWhereTheTextSits) {
  TQuenvalineObject* ravu = Named(eCharacters, "Ravu");
  TQuenvalineObject* intro = Named(eDialogs, "Intro", ravu, 278);
  TQuenvalineObject* part = Named(eDialogParts, "Part", intro, fDialogDialogParts);
  TQuenvalineObject* more = Named(eDialogs, "More", part, 289);
  TQuenvalineObject* subPart = Named(eDialogParts, "Sub", more, fDialogDialogParts);
  TQuenvalineObject* looks = Named(eCommentSets, "Looks", ravu, 1);
  TQuenvalineObject* entry = Named(eCommentSetEntries, "Entry", looks, 1);
  TQuenvalineObject* scene = Named(eScenes, "Beach");
  TQuenvalineObject* shell = Named(eObjects, "Shell", scene, 1);
  TQuenvalineObject* holder = Named(eButtons, "Holder", shell, 1);
  TQuenvalineObject* picture = Named(eSprites, "Picture", holder, 1);
  TQuenvalineObject* item = Named(eObjects, "Key", db.Game(), fGameItems);
  TQelObjList items;
  items.PushBack(item);
  SetTextNameLabel(L"Look");

  const struct {
    TQuenvalineObject* parent;
    const char* words;
    const char* shown;
  } cases[] = {
      {part, "x", "Ravu: Intro: T"},
      {subPart, "A rather long line", "Ravu: Intro: A rather l..."},
      {subPart, "Short line!!!", "Ravu: Intro: Short line!!!"},
      {Named(eDialogParts, "Loose", Named(eDialogs, "Alone"), fDialogDialogParts), "Hi", "Hi"},
      {entry, "Nice", "Looks: Look: Nice...: T"},
      {picture, "x", "Beach: Shell: Holder"},
      {Named(eActions, "Use", shell, 1), "x", "Shell: Use"},
      {item, "x", "Key"},
  };
  for (const auto& c : cases) {
    db.Game()->SetLinkList(fGameItems, items, false);
    TQuenvalineObject* text = Text(c.words, "", c.parent, 1);
    text->SetName("T");
    EXPECT_EQ(ToUTF8(TextDisplayName(text)), "Id: " + std::to_string(text->GetKey().objectId) + " - " + c.shown);
  }
  SetTextNameShowsId(false);
  TQuenvalineObject* red = Named(eOutfits, "Red", Named(eCharacters, "Mo"), 1);
  TQuenvalineObject* said = Text("Hi", "", Named(eAnimations, "Say", red, 1), 1);
  said->SetName("Line");
  EXPECT_EQ(TextDisplayName(said), L"Mo: Red: Line");
  SetTextNameShowsId(true);
  EXPECT_EQ(TextDisplayName(nullptr), L"");
}

TEST_F(TextLanguageTest, DialogPartNamesAreNumberedAndCut) {
  TQuenvalineObject* dialog = Named(eDialogs, "Intro");
  auto addPart = [&](TQuenvalineObject* owner, const std::string& words) {
    TQuenvalineObject* part = db.Create(eDialogParts, owner, fDialogDialogParts);
    if (!words.empty()) part->SetLink(fDialogPartText, Text(words)->GetKey(), false);
    return part;
  };
  addPart(dialog, "one");
  addPart(dialog, "two");
  TQuenvalineObject* third = addPart(dialog, "three");
  TQuenvalineObject* sub = Named(eDialogs, "More", third, 289);
  addPart(sub, "3.1");
  TQuenvalineObject* nested = addPart(sub, std::string(80, 'x'));
  TQuenvalineObject* longer = addPart(sub, std::string(81, 'y'));
  TQuenvalineObject* silent = addPart(sub, "");
  TQuenvalineObject* stray = db.Create(eDialogParts);  // under the dialog but not in its list
  stray->SetParentKey(dialog->GetKey());

  EXPECT_EQ(ToUTF8(TDialogPartRef(TQelObjRef(third)).GetDisplayName()), "3. three");
  EXPECT_EQ(ToUTF8(TDialogPartRef(TQelObjRef(nested)).GetDisplayName()), "3.2. " + std::string(80, 'x'));
  EXPECT_EQ(ToUTF8(TDialogPartRef(TQelObjRef(longer)).GetDisplayName()), "3.3. " + std::string(77, 'y') + "...");
  EXPECT_EQ(ToUTF8(TDialogPartRef(TQelObjRef(silent)).GetDisplayName()), "3.4. ");
  EXPECT_EQ(ToUTF8(TDialogPartRef(TQelObjRef(stray)).GetDisplayName()), " ");
}

}  // namespace
