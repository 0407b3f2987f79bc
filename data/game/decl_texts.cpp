// The tables of running texts and of the texts' older per-language objects.
#include "data/fieldtype.h"
#include "data/game/game_decls.h"
#include "data/game/game_fields.h"
#include "data/quenvalineobject.h"

namespace {

// id, type, link table, kind, range 1, range 2
constexpr TFieldDecl kActiveTextFields[] = {
    {fTextSavedObject, ftLink, -2, 1, 1, -1, -1, -1},
    {fTextRemainingText, ftString, -2, 1, 1, -1, -1, -1},
    {fTextCurrentText, ftString, -2, 1, 1, -1, -1, -1},
    {fTextPosition, ftPoint, -2, 1, 1, -1, -1, -1},
    {fTextTimeToWait, ftInt, -2, 1, 1, -1, -1, -1},
    {fTextTimeElapsed, ftInt, -2, 1, 1, -1, -1, -1},
    {fTextFont, ftLink, -2, 1, 1, -1, -1, -1},
    {fTextBackground, ftBool, -2, 1, 1, -1, -1, -1},
    {fTextSpeaker, ftLink, -2, 1, -1, -1, -1, 124},
    {fTextActive, ftBool, -2, 1, 1, -1, -1, -1},
    {fTextWaitForAudio, ftBool, -2, 1, 1, -1, -1, -1},
    {fTextOwner, ftLink, -2, 1, -1, -1, 125, -1},
    {fTextAlignment, ftInt, -2, 1, -1, -1, 155, -1},
};

// Each object holds one language's version of a text: the words, the path of the sound and a link
// to the language. The language link names no table in its row.
constexpr TFieldDecl kTextLanguageFields[] = {
    {fTextLanguageText, ftString, -2, 0, 1, -1, -1, -1},
    {fTextLanguageSound, ftPath, -2, 0, 1, -1, -1, -1},
    {fTextLanguageLanguage, ftLink, -2, 0, 1, -1, -1, -1},
};

// A new running text starts inactive, so whoever fills in its text, font and times has to set
// fTextActive afterwards. The other fields get no default here.
void CreateActiveText(TQuenvalineObject* o) { o->SetBool(fTextActive, false, smChangedSilent); }

}  // namespace

// There is no start function, so the inactive state is set at creation only.
const TTableDef kActiveTextsDef{kActiveTextFields, CreateActiveText};
const TTableDef kTextLanguagesDef{kTextLanguageFields};
