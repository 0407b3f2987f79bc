// Expanding value tags with the values' current numbers and texts.
#include "data/game/valuetags.h"

#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/linkdatabase.h"
#include "data/qelobjref.h"

namespace {

// Each replacement starts the scan afresh, so a value that shows its own tag would never end.
constexpr int kMaxReplacements = 256;

}  // namespace

bool ReplaceValueTags(TString& text, TLinkDatabase* database) {
  for (int replaced = 0;; ++replaced) {
    size_t start = 0;
    while ((start = text.find(L'<', start)) != TString::npos && !(start + 1 < text.size() && text[start + 1] == L'v'))
      ++start;
    if (start == TString::npos) return true;
    if (replaced == kMaxReplacements) return false;
    const size_t end = text.find(L'>', start);
    if (end == TString::npos) return false;
    bool wantText = false;
    size_t name = start + 3;
    if (text[start + 2] != L'=') {
      if (text.size() - start < 6 || (text[start + 2] != L's' && text[start + 2] != L'i') || text[start + 3] != L'=')
        return false;
      wantText = text[start + 2] == L's';
      name = start + 4;
    }
    const TString valueName = text.substr(name, end - name);
    const TQelObjRef value(database ? database->FindObjectByName(valueName, eValues) : nullptr);
    TString shown = L"'?'";
    if (!value.IsNull()) shown = wantText ? value.GetString(fValueString) : TString::FromInt(value.GetInt(fValueInt));
    text.replace(start, end - start + 1, shown);
  }
}
