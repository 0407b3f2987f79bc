// Value tags in texts: "<v=name>", "<vi=name>" (a value's number) and "<vs=name>" (its text).
#pragma once

#include <cstdint>

#include "base/tstring.h"
#include "data/qelobjref.h"

class TLinkDatabase;

/// The object of a table with that name in the database; a null handle when there is none.
using TObjectByNameLookup = TQelObjRef (*)(TLinkDatabase* database, const TString& name, int32_t tableId);
/// By default the database root's name lookup; null puts that back.
void SetObjectByNameLookup(TObjectByNameLookup lookup);

/// Replaces the tags in place, an unknown name by "'?'"; false when a malformed tag (or too
/// many replacements, as a value that holds its own tag makes) stops it, what was replaced
/// before staying.
bool ReplaceValueTags(TString& text, TLinkDatabase* database);
