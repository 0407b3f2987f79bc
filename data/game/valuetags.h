// Value tags in texts: "<v=name>", "<vi=name>" (a value's number) and "<vs=name>" (its text).
#pragma once

#include "base/tstring.h"

class TLinkDatabase;

/// Replaces the tags in place, each value found by its name in the database (none without
/// one), an unknown name by "'?'"; false when a malformed tag (or too many replacements, as a
/// value that holds its own tag makes) stops it, what was replaced before staying.
bool ReplaceValueTags(TString& text, TLinkDatabase* database);
