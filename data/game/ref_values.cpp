// Values through their handle: random start values and the console listing.
#include <cstdlib>

#include "data/game/game_fields.h"
#include "data/game/game_refs.h"
#include "data/game/game_values.h"

// Writes a random number within given bounds into a value, and prints a list of values, sorted by
// name, for the console.
void TValueRef::SetRandom(int32_t min, int32_t max) {
  if (IsNull()) return;
  SetInt(fValueInt, RandomValueInRange(std::rand(), min, max), smChanged);
}

void ListAllValues(const TQelObjList& values, wxArrayString& out) {
  if (values.IsEmpty()) {
    out.Add(L"This Game Has No Values");
    return;
  }
  out.Add(L"All Values:");
  // Sorting a copy leaves the caller's list in its own order.
  TQelObjList sorted = values;
  sorted.Sort(ObjectNameLess);
  for (TQuenvalineObject* v : sorted)
    out.Add(TString::Format(L"Value: \"%s\" (Id: %d), Value: %d", v->GetName().ToWide().c_str(),
                            v->GetKey().objectId, v->GetInt(fValueInt)));
}
