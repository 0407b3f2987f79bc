// The tables of running texts and of the texts' older per-language objects.
#include "data/fieldtype.h"
#include "data/game_decls.h"
#include "data/game_fields.h"
#include "data/quenvalineobject.h"

namespace {

// id, type, link table, kind, range 1, range 2
constexpr TFieldDecl kActiveTextFields[] = {
    {624, ftLink, -2, 1, 1, -1, -1, -1},     // TextSavedObject
    {521, ftString, -2, 1, 1, -1, -1, -1},   // TextRemainingText
    {522, ftString, -2, 1, 1, -1, -1, -1},   // TextCurrentText
    {523, ftPoint, -2, 1, 1, -1, -1, -1},    // TextPosition
    {524, ftInt, -2, 1, 1, -1, -1, -1},      // TextTimeToWait
    {525, ftInt, -2, 1, 1, -1, -1, -1},      // TextTimeElapsed
    {526, ftLink, -2, 1, 1, -1, -1, -1},     // TextFont
    {527, ftBool, -2, 1, 1, -1, -1, -1},     // TextBackground
    {528, ftLink, -2, 1, -1, -1, -1, 124},   // TextSpeaker
    {529, ftBool, -2, 1, 1, -1, -1, -1},     // TextActive
    {530, ftBool, -2, 1, 1, -1, -1, -1},     // TextWaitForAudio
    {684, ftLink, -2, 1, -1, -1, 125, -1},   // TextOwner
    {744, ftInt, -2, 1, -1, -1, 155, -1},    // TextAlignment
};

constexpr TFieldDecl kTextLanguageFields[] = {
    {256, ftString, -2, 0, 1, -1, -1, -1},  // TextLanguageText
    {257, ftPath, -2, 0, 1, -1, -1, -1},    // TextLanguageSound
    {258, ftLink, -2, 0, 1, -1, -1, -1},    // TextLanguageLanguage
};

void CreateActiveText(TQuenvalineObject* o) { o->SetBool(fTextActive, false, smChangedSilent); }

}  // namespace

const TTableDef kActiveTextsDef{kActiveTextFields, CreateActiveText};
const TTableDef kTextLanguagesDef{kTextLanguageFields};
