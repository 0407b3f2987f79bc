// A text's record for the current text and speech language, and the display name of a text.
#pragma once

#include <cstdint>

#include "base/filename.h"
#include "base/tstring.h"
#include "data/qelobjref.h"
#include "data/textrecord.h"

/// Only a language object (table eLanguages) changes the setting; -1 at start.
void SetCurrentTextLanguage(const TQelObjRef& language);
int32_t GetCurrentTextLanguage();
/// -1, the start value, makes speech follow the text language.
void SetCurrentSpeechLanguage(const TQelObjRef& language);
int32_t GetCurrentSpeechLanguage();

/// The first record of the language, or the shared empty record.
const TTextRecord& GetTextEntryForLanguage(const TQelObjRef& text, int32_t language);
const TTextRecord& GetTextEntryForCurrentLanguage(const TQelObjRef& text);
/// Appends an empty record of the language when there is none, in place and silently.
TTextRecord& GetOrAddTextEntry(const TQelObjRef& text, int32_t language);
TString GetTextForCurrentLanguage(const TQelObjRef& text);
/// The speech comes from the speech language's record when one is set.
void GetTextAndSpeechFile(const TQelObjRef& text, TString& outText, wxFileName& outSpeech);
/// 130 ms per character.
int32_t GetTextDisplayTime(int64_t characters);

/// The name lists show for a text object, built from the objects it sits under.
TString TextDisplayName(TQuenvalineObject* text);
void SetTextNameLabel(const TString& label);
void SetTextNameShowsId(bool on);
