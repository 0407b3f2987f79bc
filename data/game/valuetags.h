// Value tags in texts: "<v=name>", "<vi=name>" (a value's number) and "<vs=name>" (its text).
#pragma once

#include <cstdint>

#include "base/service.h"
#include "base/tstring.h"
#include "data/qelobjref.h"

class TLinkDatabase;

class TObjectByNameLookup {
public:
  /// The object of a table with that name in the database; a null handle when there is none.
  virtual TQelObjRef Find(TLinkDatabase* database, const TString& name, int32_t tableId) = 0;

protected:
  ~TObjectByNameLookup() = default;
};
/// The start-up installs DatabaseNameLookup; empty is the same lookup.
extern TServiceSlot<TObjectByNameLookup> gObjectByNameLookup;

/// The database root's own name lookup.
TObjectByNameLookup& DatabaseNameLookup();

/// Replaces the tags in place, an unknown name by "'?'"; false when a malformed tag (or too
/// many replacements, as a value that holds its own tag makes) stops it, what was replaced
/// before staying.
bool ReplaceValueTags(TString& text, TLinkDatabase* database);
